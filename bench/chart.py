"""The bench figures as an SVG chart: per figure one bar per editor, smaller
is better. Bars are drawn to three times the smallest value of the figure;
longer ones are cut (and end in a notch), so that close figures stay apart.
A dashed line marks the least the terminal needs, where the bench knows it."""

from xml.sax.saxutils import escape

COLOURS = {"okupad": "#1f5fbf", "nano": "#8c8c8c", "vim": "#3c9a3c", "joe": "#c08a1e", "micro": "#b0413e",
           "before": "#9fb7df"}
LABEL_WIDTH = 290
BAR_WIDTH = 470
VALUE_WIDTH = 90
BAR = 11
GAP = 2
BLOCK_GAP = 9


def write(path, summary, editors, figures, title=""):
    rows = []
    for key, label, fmt, _ in figures:
        values = {e: summary["median"][e].get(key) for e in editors}
        if not any(v for v in values.values()):
            continue
        rows.append((key, label.strip(), fmt, values, summary["limit"].get(key)))
    height_of = lambda n: n * (BAR + GAP) + BLOCK_GAP  # noqa: E731
    legend = 34
    height = legend + sum(height_of(len(editors)) for _ in rows) + 10
    width = LABEL_WIDTH + BAR_WIDTH + VALUE_WIDTH
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="DejaVu Sans, Arial, sans-serif" font-size="11">' % (width, height, width, height),
           '<rect width="100%" height="100%" fill="white"/>',
           '<text x="4" y="14" font-weight="bold">okupad and its peers, smaller is better %s</text>'
           % escape("(" + title + ")" if title else "")]
    x = 4
    for e in editors:
        out.append('<rect x="%d" y="21" width="10" height="10" fill="%s"/>' % (x, COLOURS.get(e, "#555")))
        out.append('<text x="%d" y="30">%s</text>' % (x + 14, escape(e)))
        x += 24 + 7 * len(e)
    out.append('<line x1="%d" y1="26" x2="%d" y2="26" stroke="black" stroke-dasharray="3,2"/>' % (x, x + 18))
    out.append('<text x="%d" y="30">the least the terminal needs</text>' % (x + 22))
    y = legend
    for key, label, fmt, values, limit in rows:
        positive = [v for v in list(values.values()) + [limit] if v]
        scale = 3 * min(positive) if positive else 1.0
        block = height_of(len(editors)) - BLOCK_GAP
        out.append('<text x="4" y="%d">%s</text>' % (y + block / 2 + 4, escape(label)))
        for i, e in enumerate(editors):
            v = values[e]
            top = y + i * (BAR + GAP)
            if v is None:
                out.append('<text x="%d" y="%d" fill="#777">n/a</text>' % (LABEL_WIDTH, top + BAR - 2))
                continue
            length = BAR_WIDTH * min(v, scale) / scale if scale else 0
            out.append('<rect x="%d" y="%d" width="%.1f" height="%d" fill="%s"><title>%s %s: %s</title></rect>'
                       % (LABEL_WIDTH, top, max(length, 1), BAR, COLOURS.get(e, "#555"), escape(e), escape(label),
                          fmt % v))
            if v > scale:
                out.append('<polygon points="%.1f,%d %.1f,%d %.1f,%d" fill="white"/>'
                           % (LABEL_WIDTH + length - 6, top, LABEL_WIDTH + length, top + BAR / 2,
                              LABEL_WIDTH + length - 6, top + BAR))
            out.append('<text x="%d" y="%d">%s</text>' % (LABEL_WIDTH + BAR_WIDTH + 6, top + BAR - 2, escape(fmt % v)))
        if limit:
            lx = LABEL_WIDTH + BAR_WIDTH * min(limit, scale) / scale
            out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="black" stroke-dasharray="3,2"/>'
                       % (lx, y - 1, lx, y + block + 1))
        y += height_of(len(editors))
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
