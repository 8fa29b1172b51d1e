"""The least a terminal needs: the fewest bytes that bring it from one screen
(bench/vt.py's snapshot) to the next, written with the terminal's own
sequences from its terminfo entry.

The model knows what a careful painter can use: every cursor move terminfo
offers (cup, hpa, vpa, cuf, cub1, cuu1, cud1, cr, home) and the move a
written character makes itself (also the wrap after the last column),
save and restore cursor (sc, rc; the place saved wherever the cursor first
stands where it ends), erase to the end of the line (el) and of the screen
(ed), clearing the screen, inserting and deleting characters (ich, dch), one
scroll of a region (csr, ind, ri, indn, rin), and one combined SGR sequence
per change of colours. Rows are written top to bottom, or the cursor's row
first; unchanged cells between changes, or before the cell a move goes to,
are written again when that is shorter than moving over them. What the model cannot know is
left out, so the figure is a floor no painter goes below by much, not one it
can always reach."""

import curses
import sys

NAMES = ("cup", "hpa", "vpa", "cuf", "cuf1", "cub1", "cuu1", "cud1", "cr", "home", "sc", "rc", "el", "ed",
         "clear", "ind", "ri", "indn", "rin", "csr", "ich", "ich1", "dch", "dch1", "civis", "cnorm")
# Rows shifted sideways by more columns than this are not tried.
LONGEST_SHIFT = 8
# A move never costs more than a cup of this many bytes, nor does writing cells
# again in place of it.
LONGEST_REWRITE = 8


def background(pen):
    """The colour a blank drawn with `pen` shows."""
    return pen[0] if pen[4] else pen[1]


def same_look(ch_a, pen_a, ch_b, pen_b):
    if ch_a == " " and ch_b == " ":
        return background(pen_a) == background(pen_b)
    return ch_a == ch_b and pen_a == pen_b


def colour_parameter(value, base):
    if value is None:
        return "%d9" % base
    if value < 8:
        return "%d%d" % (base, value)
    if value < 16:
        return "%d%d" % (base + 60, value - 8)
    return "%d8;5;%d" % (base, value)


class Terminal:
    """The sequences of one terminal type and what they cost."""

    def __init__(self, term="xterm-256color"):
        fd = sys.__stdout__.fileno() if sys.__stdout__ else -1
        curses.setupterm(term, fd)
        self.caps = {}
        for name in NAMES:
            value = curses.tigetstr(name)
            self.caps[name] = value if value else None
        self.rows, self.cols = 25, 80
        self._formatted = {}

    def cap(self, name, *args):
        key = (name,) + args
        if key not in self._formatted:
            value = self.caps[name]
            self._formatted[key] = None if value is None else (curses.tparm(value, *args) if args else value)
        return self._formatted[key]

    def size(self, name, *args):
        value = self.cap(name, *args)
        return None if value is None else len(value)

    # --- cursor moves -------------------------------------------------------

    def horizontal(self, frm, to):
        if frm == to:
            return 0
        options = [self.size("hpa", to)]
        if to == 0:
            options.append(self.size("cr"))
        elif self.caps["cr"] and self.caps["cuf"]:
            options.append(self.size("cr") + min(filter(None, [self.size("cuf", to), (self.size("cuf1") or 99) * to])))
        if to > frm:
            options.append(self.size("cuf", to - frm))
            if self.caps["cuf1"]:
                options.append(self.size("cuf1") * (to - frm))
        elif self.caps["cub1"]:
            options.append(self.size("cub1") * (frm - to))
        return min(o for o in options if o is not None)

    def move(self, state, row, col):
        """Bytes from the cursor of `state` to (row, col), both from 0."""
        best = self.size("cup", row, col)
        if row == 0 and col == 0 and self.caps["home"]:
            best = min(best, self.size("home"))
        if state.wrap_pending:
            # Only absolute moves and cr are sure from the wrap position.
            if row == state.row + 1 and col == 0 and state.row != state.bottom and row < self.rows:
                return 0
            if row == state.row:
                return min(best, self.horizontal(self.cols - 1, col) if col == 0 else best)
            return best
        if row == state.row:
            return min(best, self.horizontal(state.col, col))
        vertical = [self.size("vpa", row)]
        if row > state.row and self.caps["cud1"] and not (state.row <= state.bottom < row):
            vertical.append(self.size("cud1") * (row - state.row))
        if row < state.row and self.caps["cuu1"] and not (row < state.top <= state.row <= state.bottom):
            vertical.append(self.size("cuu1") * (state.row - row))
        vertical = [v for v in vertical if v is not None]
        if vertical:
            best = min(best, min(vertical) + self.horizontal(state.col, col))
        return best

    # --- colours --------------------------------------------------------------

    def sgr(self, have, want):
        """One combined SGR from pen `have` to pen `want`; 0 when they agree."""
        if have == want:
            return 0
        fg, bg, bold, blink, reverse = want

        def parameters(start):
            out = []
            if bold and not start[2]:
                out.append("1")
            if blink and not start[3]:
                out.append("5")
            if reverse and not start[4]:
                out.append("7")
            if fg != start[0]:
                out.append(colour_parameter(fg, 3))
            if bg != start[1]:
                out.append(colour_parameter(bg, 4))
            return out

        offs = [code for on, was, code in ((bold, have[2], "22"), (blink, have[3], "25"),
                                           (reverse, have[4], "27")) if was and not on]
        options = [offs + parameters(have), ["0"] + parameters((None, None, False, False, False))]
        return min(3 + len(";".join(p)) for p in options)


class State:
    """The terminal while the bytes go out: cursor, pen, region, cells."""

    def __init__(self, snap):
        self.row, self.col = snap.row, snap.col
        self.wrap_pending = snap.wrap_pending
        self.pen = snap.pen
        self.top, self.bottom = snap.top, snap.bottom
        self.lines = [list(line) for line in snap.lines]
        self.pens = [list(p) for p in snap.pens]
        self.save_at = None  # (row, col) where the cursor's place is to be saved in passing
        self.saved = False

    def copy(self):
        other = State.__new__(State)
        other.row, other.col, other.wrap_pending = self.row, self.col, self.wrap_pending
        other.pen, other.top, other.bottom = self.pen, self.top, self.bottom
        other.save_at, other.saved = self.save_at, self.saved
        other.lines = [list(line) for line in self.lines]
        other.pens = [list(p) for p in self.pens]
        return other


class Limit:
    def __init__(self, terminal):
        self.t = terminal

    def bytes(self, before, after):
        """The fewest bytes from snapshot `before` to snapshot `after`."""
        t = self.t
        best = None
        for start in self._starts(before, after):
            state, cost = start
            for cursor_first in (False, True):
                for passing in (False, True):
                    total = cost + self._rows(state.copy(), after, cursor_first, passing)
                    best = total if best is None else min(best, total)
        if before.cursor_visible != after.cursor_visible:
            best += t.size("cnorm" if after.cursor_visible else "civis") or 0
        return best

    # Where the rows can start from: the screen as it is, scrolled, or cleared.
    def _starts(self, before, after):
        t = self.t
        plain = State(before)
        yield plain, 0
        scrolled = self._scrolled(plain, after)
        if scrolled:
            yield scrolled
        if t.caps["clear"]:
            cleared = plain.copy()
            counts = {}
            for r in range(t.rows):
                for c in range(t.cols):
                    b = background(after.pens[r][c])
                    counts[b] = counts.get(b, 0) + 1
            bg = max(counts, key=counts.get)
            pen = (cleared.pen[0], bg, False, False, False)
            cost = t.sgr(cleared.pen, pen) + t.size("clear")
            cleared.pen = pen
            for r in range(t.rows):
                cleared.lines[r] = [" "] * t.cols
                cleared.pens[r] = [(None, bg, False, False, False)] * t.cols
            cleared.row = cleared.col = 0
            cleared.wrap_pending = False
            yield cleared, cost
        if t.caps["ed"]:
            # Everything from a row on is blank in one colour: erase it at once.
            r = t.rows
            while r > 0 and all(ch == " " for ch in after.lines[r - 1]) and \
                    len({background(p) for p in after.pens[r - 1]}) == 1 and \
                    (r == t.rows or background(after.pens[r - 1][0]) == background(after.pens[r][0])):
                r -= 1
            if r < t.rows and any(not same_look(plain.lines[k][c], plain.pens[k][c], " ", after.pens[k][c])
                                  for k in range(r, t.rows) for c in range(t.cols)):
                erased = plain.copy()
                bg = background(after.pens[r][0])
                pen = erased.pen if background(erased.pen) == bg else (erased.pen[0], bg, False, False, False)
                cost = t.move(erased, r, 0) + t.sgr(erased.pen, pen) + t.size("ed")
                erased.pen = pen
                for k in range(r, t.rows):
                    erased.lines[k] = [" "] * t.cols
                    erased.pens[k] = [(None, bg, False, False, False)] * t.cols
                erased.row, erased.col, erased.wrap_pending = r, 0, False
                yield erased, cost

    def _scrolled(self, state, after):
        """The best single scroll of a region, as (state, bytes), or None."""
        t = self.t
        if not t.caps["csr"]:
            return None
        rows = t.rows
        have = [(tuple(state.lines[r]), tuple(map(background, state.pens[r])) if all(ch == " " for ch in state.lines[r])
                 else tuple(state.pens[r])) for r in range(rows)]
        want = [(tuple(after.lines[r]), tuple(map(background, after.pens[r])) if all(ch == " " for ch in after.lines[r])
                 else tuple(after.pens[r])) for r in range(rows)]
        changed = [have[r] != want[r] for r in range(rows)]
        if sum(changed) < 2:
            return None
        best = None
        for k in range(1 - rows, rows):
            if k == 0:
                continue
            r = max(0, -k)
            last = min(rows, rows - k)
            while r < last:
                start = r
                gain = 0
                while r < last and want[r] == have[r + k]:
                    if changed[r]:
                        gain += 1
                    r += 1
                if gain > 0:
                    top = start if k > 0 else start + k
                    bottom = r - 1 + k if k > 0 else r - 1
                    if best is None or gain > best[0]:
                        best = (gain, top, bottom, k)
                if r == start:
                    r += 1
        if best is None:
            return None
        _, top, bottom, k = best
        s = state.copy()
        cost = 0
        if (s.top, s.bottom) != (top, bottom):
            cost += t.size("csr", top, bottom)
            s.top, s.bottom = top, bottom
            s.row, s.col, s.wrap_pending = 0, 0, False
        n = abs(k)
        # The rows that come in take the background of the row that will show there.
        incoming = after.pens[bottom if k > 0 else top][t.cols - 1]
        pen = s.pen if background(s.pen) == background(incoming) else (s.pen[0], background(incoming), False, False, False)
        cost += t.sgr(s.pen, pen)
        s.pen = pen
        one, many = ("ind", "indn") if k > 0 else ("ri", "rin")
        options = []
        if t.caps[one]:
            options.append(t.move(s, bottom if k > 0 else top, 0) + t.size(one) * n)
        if t.caps[many]:
            options.append(t.size(many, n))
        if not options:
            return None
        cost += min(options)
        s.row, s.col, s.wrap_pending = (bottom if k > 0 else top), 0, False
        blank = [" "] * t.cols
        blank_pens = [(None, background(pen), False, False, False)] * t.cols
        if k > 0:
            s.lines[top:bottom + 1] = s.lines[top + n:bottom + 1] + [list(blank) for _ in range(n)]
            s.pens[top:bottom + 1] = s.pens[top + n:bottom + 1] + [list(blank_pens) for _ in range(n)]
        else:
            s.lines[top:bottom + 1] = [list(blank) for _ in range(n)] + s.lines[top:bottom + 1 - n]
            s.pens[top:bottom + 1] = [list(blank_pens) for _ in range(n)] + s.pens[top:bottom + 1 - n]
        return s, cost

    # --- rows -------------------------------------------------------------------

    def _pass(self, state):
        """Saves the cursor's place if it is to be saved where the cursor stands; its bytes."""
        if state.save_at is None or state.saved or state.wrap_pending or (state.row, state.col) != state.save_at:
            return 0
        state.saved = True
        return self.t.size("sc")

    def _move_over(self, state, r, c):
        """Bytes to (r, c): a move, or a move to a cell before it and the
        unchanged cells up to it, drawn the same by the pen, written again."""
        t = self.t
        best = t.move(state, r, c)
        rewrite = 0
        for k in range(c - 1, max(-1, c - 1 - LONGEST_REWRITE), -1):
            ch, pen = state.lines[r][k], state.pens[r][k]
            if ch is None or pen is None or t.sgr(state.pen, self._pen_for(state, ch, pen)) != 0:
                break
            rewrite += len(ch.encode("utf-8"))
            if rewrite >= best:
                break
            best = min(best, t.move(state, r, k) + rewrite)
        return best

    def _rows(self, state, after, cursor_first, passing=False):
        t = self.t
        order = [r for r in range(t.rows) if any(not same_look(state.lines[r][c], state.pens[r][c],
                                                               after.lines[r][c], after.pens[r][c])
                                                 for c in range(t.cols))]
        saved = False
        cost = 0
        if passing and t.caps["sc"] and t.caps["rc"] and after.cursor_visible:
            state.save_at = (after.row, after.col)
            cost += self._pass(state)
        if cursor_first and after.row in order:
            order.remove(after.row)
            order.insert(0, after.row)
        elif cursor_first:
            # Nothing to write on the cursor's row: save it where it is, if it is already there.
            if state.row == after.row and state.col == after.col and not state.wrap_pending and t.caps["sc"]:
                cost += t.size("sc")
                saved = True
        for i, r in enumerate(order):
            cost += self._row(state, r, after)
            if cursor_first and i == 0 and r == after.row and not state.wrap_pending and \
                    state.col == after.col and len(order) > 1 and t.caps["sc"]:
                cost += t.size("sc")
                saved = True
        if saved or state.saved:
            return cost + t.size("rc")
        return cost + self._move_over(state, after.row, after.col)

    def _row(self, state, r, after):
        """Writes row r the cheapest way; `state` follows."""
        t = self.t
        want_ch, want_pen = after.lines[r], after.pens[r]
        best = None
        for shifted, shift_cost in self._shifts(state, r, after):
            for erase_at in self._erase_points(shifted, r, after):
                trial = shifted.copy() if erase_at is not None else shifted
                cost = shift_cost + self._write(trial, r, want_ch, want_pen, erase_at)
                if best is None or cost < best[0]:
                    best = (cost, trial)
        cost, final = best
        state.__dict__.update(final.__dict__)
        return cost

    def _shifts(self, state, r, after):
        t = self.t
        yield state.copy(), 0
        have_ch, have_pen = state.lines[r], state.pens[r]
        want_ch, want_pen = after.lines[r], after.pens[r]
        diff = [c for c in range(t.cols) if not same_look(have_ch[c], have_pen[c], want_ch[c], want_pen[c])]
        if len(diff) < 3:
            return
        first, last = diff[0], diff[-1]
        for n in range(1, min(LONGEST_SHIFT, last - first) + 1):
            for insert in (True, False):
                many, one = ("ich", "ich1") if insert else ("dch", "dch1")
                options = [x for x in ((t.size(many, n) if t.caps[many] else None),
                                       ((t.size(one) * n) if t.caps[one] else None)) if x is not None]
                if not options:
                    continue
                if insert:
                    fits = all(same_look(want_ch[c + n], want_pen[c + n], have_ch[c], have_pen[c])
                               for c in range(first, last + 1 - n))
                else:
                    fits = all(same_look(want_ch[c], want_pen[c], have_ch[c + n], have_pen[c + n])
                               for c in range(first, last + 1 - n))
                if not fits:
                    continue
                s = state.copy()
                cost = t.move(s, r, first)
                s.row, s.col, s.wrap_pending = r, first, False
                cost += self._pass(s) + min(options)
                blank = (None, background(s.pen), False, False, False)
                if insert:
                    s.lines[r] = s.lines[r][:first] + [" "] * n + s.lines[r][first:t.cols - n]
                    s.pens[r] = s.pens[r][:first] + [blank] * n + s.pens[r][first:t.cols - n]
                else:
                    s.lines[r] = s.lines[r][:first] + s.lines[r][first + n:] + [" "] * n
                    s.pens[r] = s.pens[r][:first] + s.pens[r][first + n:] + [blank] * n
                yield s, cost

    def _erase_points(self, state, r, after):
        """None (no erase), and the column from which el could erase the rest."""
        t = self.t
        yield None
        if not t.caps["el"]:
            return
        want_ch, want_pen = after.lines[r], after.pens[r]
        c = t.cols
        bg = background(want_pen[-1])
        while c > 0 and want_ch[c - 1] == " " and background(want_pen[c - 1]) == bg:
            c -= 1
        have_ch, have_pen = state.lines[r], state.pens[r]
        while c < t.cols and same_look(have_ch[c], have_pen[c], want_ch[c], want_pen[c]):
            c += 1
        if c < t.cols:
            yield c

    def _write(self, state, r, want_ch, want_pen, erase_at):
        t = self.t
        cost = 0
        have_ch, have_pen = state.lines[r], state.pens[r]
        end = t.cols if erase_at is None else erase_at
        c = 0
        while True:
            while c < end and same_look(have_ch[c], have_pen[c], want_ch[c], want_pen[c]):
                c += 1
            if c >= end:
                break
            cost += self._move_over(state, r, c)
            state.row, state.col, state.wrap_pending = r, c, False
            cost += self._pass(state)
            while c < end:
                if not same_look(have_ch[c], have_pen[c], want_ch[c], want_pen[c]):
                    cost += self._put(state, r, c, want_ch[c], want_pen[c])
                    c += 1
                    continue
                gap = c
                while gap < end and same_look(have_ch[gap], have_pen[gap], want_ch[gap], want_pen[gap]):
                    gap += 1
                if gap >= end:
                    break
                rewrite = sum(len(want_ch[k].encode("utf-8")) + t.sgr(state.pen, self._pen_for(state, want_ch[k], want_pen[k]))
                              for k in range(c, gap))
                if rewrite > t.move(state, r, gap):
                    break
                for k in range(c, gap):
                    cost += self._put(state, r, k, want_ch[k], want_pen[k])
                c = gap
        if erase_at is not None:
            cost += t.move(state, r, erase_at)
            bg = background(want_pen[erase_at])
            if background(state.pen) != bg:
                pen = (state.pen[0], bg, False, False, False)
                cost += t.sgr(state.pen, pen)
                state.pen = pen
            state.row, state.col, state.wrap_pending = r, erase_at, False
            cost += self._pass(state) + t.size("el")
            for k in range(erase_at, t.cols):
                have_ch[k] = " "
                have_pen[k] = (None, bg, False, False, False)
        return cost

    def _pen_for(self, state, ch, pen):
        if ch == " " and background(state.pen) == background(pen):
            return state.pen
        return pen

    def _put(self, state, r, c, ch, pen):
        t = self.t
        pen = self._pen_for(state, ch, pen)
        cost = t.sgr(state.pen, pen) + len(ch.encode("utf-8"))
        state.pen = pen
        state.lines[r][c] = ch
        state.pens[r][c] = pen
        if c == t.cols - 1:
            state.col, state.wrap_pending = c, True
        else:
            state.col = c + 1
        state.row = r
        return cost + self._pass(state)
