"""A small xterm-like screen: enough of the VT100/xterm control sequences to
follow what a full-screen editor draws, so that the benchmark can tell when a
screen shows what it should and how far a window scrolled, and what the least
a terminal needs to get from one screen to the next would be (bench/limit.py).
Each cell keeps the pen it was drawn with: (foreground, background, bold,
blink, reverse), colours as SGR colour numbers, None for the default."""

import codecs

DEFAULT_PEN = (None, None, False, False, False)
DEC_GRAPHICS = dict(zip("`afgjklmnopqrstuvwxyz{|}~",
                        "◆▒°±┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"))


class Screen:
    def __init__(self, rows=25, cols=80):
        self.rows = rows
        self.cols = cols
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self._state = "ground"
        self._seq = ""
        self.responses = []  # replies to queries, to be written back to the program
        self.reset()

    def reset(self):
        self.pen = DEFAULT_PEN
        self.main = self._blank_lines()
        self.alternate = self._blank_lines()
        self.lines = self.main
        self.main_pens = self._blank_pens()
        self.alternate_pens = self._blank_pens()
        self.pens = self.main_pens
        self.cursor_visible = True
        self.row = 0
        self.col = 0
        self.wrap_pending = False
        self.top = 0
        self.bottom = self.rows - 1
        self.app_cursor = False
        self.autowrap = True
        self.insert_mode = False
        self.saved = (0, 0)
        self.charsets = ["B", "B"]
        self.shift = 0
        self.last_char = " "

    def _blank_lines(self):
        return [[" "] * self.cols for _ in range(self.rows)]

    def _blank_pens(self):
        return [[DEFAULT_PEN] * self.cols for _ in range(self.rows)]

    def _erased(self):
        """The pen of an erased cell: the current background (bce)."""
        return (None, self.pen[1], False, False, False)

    def _erase(self, row, first, last):
        self.lines[row][first:last] = [" "] * (last - first)
        self.pens[row][first:last] = [self._erased()] * (last - first)

    # --- reading the screen ------------------------------------------------

    def text(self, row):
        return "".join(self.lines[row])

    def dump(self):
        return [self.text(r) for r in range(self.rows)]

    def contains(self, needle):
        return any(needle in self.text(r) for r in range(self.rows))

    # --- input ---------------------------------------------------------------

    def feed(self, data):
        for ch in self._decoder.decode(data):
            self._char(ch)

    def _char(self, ch):
        state = self._state
        if state == "ground":
            if ch == "\x1b":
                self._state = "esc"
            elif ord(ch) < 32 or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif state == "esc":
            self._escape(ch)
        elif state == "csi":
            if "\x40" <= ch <= "\x7e":
                self._state = "ground"
                self._csi(self._seq, ch)
            elif ch == "\x1b":
                self._state = "esc"
            else:
                self._seq += ch
        elif state == "charset":
            self.charsets[self._seq_index] = ch
            self._state = "ground"
        elif state in ("osc", "string"):
            if ch == "\x07" and state == "osc":
                self._state = "ground"
            elif ch == "\x1b":
                self._state = state + "-esc"
        elif state in ("osc-esc", "string-esc"):
            self._state = "ground" if ch == "\\" else state[:-4]
        elif state == "hash":
            if ch == "8":  # DECALN
                for line, pens in zip(self.lines, self.pens):
                    line[:] = ["E"] * self.cols
                    pens[:] = [DEFAULT_PEN] * self.cols
            self._state = "ground"
        elif state == "skip":
            self._state = "ground"

    def _control(self, ch):
        if ch == "\r":
            self.col = 0
            self.wrap_pending = False
        elif ch in "\n\x0b\x0c":
            self._linefeed()
        elif ch == "\b":
            if self.col > 0:
                self.col -= 1
            self.wrap_pending = False
        elif ch == "\t":
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)
        elif ch == "\x0e":
            self.shift = 1
        elif ch == "\x0f":
            self.shift = 0

    def _print(self, ch):
        if self.charsets[self.shift] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.wrap_pending and self.autowrap:
            self.col = 0
            self._linefeed()
        self.wrap_pending = False
        line = self.lines[self.row]
        pens = self.pens[self.row]
        if self.insert_mode:
            line.insert(self.col, ch)
            line.pop()
            pens.insert(self.col, self.pen)
            pens.pop()
        else:
            line[self.col] = ch
            pens[self.col] = self.pen
        self.last_char = ch
        if self.col == self.cols - 1:
            self.wrap_pending = self.autowrap
        else:
            self.col += 1

    def _linefeed(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _reverse_index(self):
        self.wrap_pending = False
        if self.row == self.top:
            self._scroll_down(1)
        elif self.row > 0:
            self.row -= 1

    def _scroll_up(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(min(n, self.bottom - top + 1)):
            del self.lines[top]
            self.lines.insert(self.bottom, [" "] * self.cols)
            del self.pens[top]
            self.pens.insert(self.bottom, [self._erased()] * self.cols)

    def _scroll_down(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(min(n, self.bottom - top + 1)):
            del self.lines[self.bottom]
            self.lines.insert(top, [" "] * self.cols)
            del self.pens[self.bottom]
            self.pens.insert(top, [self._erased()] * self.cols)

    def _escape(self, ch):
        self._state = "ground"
        if ch == "[":
            self._state = "csi"
            self._seq = ""
        elif ch == "]":
            self._state = "osc"
        elif ch in "P_^X":
            self._state = "string"
        elif ch in "()*+":
            self._state = "charset"
            self._seq_index = 0 if ch == "(" else 1
        elif ch == "#":
            self._state = "hash"
        elif ch in " %":
            self._state = "skip"
        elif ch == "7":
            self.saved = (self.row, self.col)
        elif ch == "8":
            self.row, self.col = self.saved
            self.wrap_pending = False
        elif ch == "D":
            self._linefeed()
        elif ch == "E":
            self.col = 0
            self._linefeed()
        elif ch == "M":
            self._reverse_index()
        elif ch == "c":
            self.reset()

    def _move(self, row, col):
        self.row = max(0, min(self.rows - 1, row))
        self.col = max(0, min(self.cols - 1, col))
        self.wrap_pending = False

    def _csi(self, seq, final):
        private = ""
        while seq and seq[0] in "<=>?":
            private += seq[0]
            seq = seq[1:]
        intermediate = ""
        while seq and seq[-1] in " !\"#$%&'()*+,-./":
            intermediate = seq[-1] + intermediate
            seq = seq[:-1]
        params = []
        for part in seq.split(";") if seq else []:
            part = part.split(":")[0]
            params.append(int(part) if part.isdigit() else 0)

        def p(i, default=1):
            value = params[i] if i < len(params) else 0
            return value if value else default

        if intermediate:
            return
        if not private and final == "m":
            self._sgr(params)
            return
        if private == "?" and final in "hl":
            self._private_modes(params, final == "h")
            return
        if private:
            if private == ">" and final == "c":
                self.responses.append(b"\x1b[>0;95;0c")
            elif private == "?" and final == "n" and p(0) == 6:
                self.responses.append(b"\x1b[?%d;%dR" % (self.row + 1, self.col + 1))
            return
        line = self.lines[self.row]
        pens = self.pens[self.row]
        if final == "A":
            self._move(max(self.row - p(0), self.top if self.row >= self.top else 0), self.col)
        elif final in "Be":
            self._move(min(self.row + p(0), self.bottom if self.row <= self.bottom else self.rows - 1), self.col)
        elif final in "Ca":
            self._move(self.row, self.col + p(0))
        elif final == "D":
            self._move(self.row, self.col - p(0))
        elif final == "E":
            self._move(self.row + p(0), 0)
        elif final == "F":
            self._move(self.row - p(0), 0)
        elif final in "G`":
            self._move(self.row, p(0) - 1)
        elif final in "Hf":
            self._move(p(0) - 1, p(1) - 1)
        elif final == "d":
            self._move(p(0) - 1, self.col)
        elif final == "J":
            mode = p(0, 0)
            rows = {0: range(self.row + 1, self.rows), 1: range(0, self.row), 2: range(self.rows), 3: range(self.rows)}
            for r in rows.get(mode, ()):
                self._erase(r, 0, self.cols)
            if mode == 0:
                self._erase(self.row, self.col, self.cols)
            elif mode == 1:
                self._erase(self.row, 0, self.col + 1)
        elif final == "K":
            mode = p(0, 0)
            if mode == 0:
                self._erase(self.row, self.col, self.cols)
            elif mode == 1:
                self._erase(self.row, 0, self.col + 1)
            elif mode == 2:
                self._erase(self.row, 0, self.cols)
        elif final == "X":
            n = min(p(0), self.cols - self.col)
            self._erase(self.row, self.col, self.col + n)
        elif final == "@":
            for _ in range(min(p(0), self.cols - self.col)):
                line.insert(self.col, " ")
                line.pop()
                pens.insert(self.col, self._erased())
                pens.pop()
        elif final == "P":
            for _ in range(min(p(0), self.cols - self.col)):
                del line[self.col]
                line.append(" ")
                del pens[self.col]
                pens.append(self._erased())
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                self._scroll_down(p(0), self.row)
                self.col = 0
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                self._scroll_up(p(0), self.row)
                self.col = 0
        elif final == "S":
            self._scroll_up(p(0))
        elif final == "T":
            self._scroll_down(p(0))
        elif final == "b":
            for _ in range(p(0)):
                self._print(self.last_char)
        elif final == "r":
            top, bottom = p(0) - 1, p(1, self.rows) - 1
            if top < bottom < self.rows:
                self.top, self.bottom = top, bottom
                self._move(0, 0)
        elif final == "h" or final == "l":
            if 4 in params:
                self.insert_mode = final == "h"
        elif final == "s":
            self.saved = (self.row, self.col)
        elif final == "u":
            self.row, self.col = self.saved
        elif final == "n":
            if p(0) == 6:
                self.responses.append(b"\x1b[%d;%dR" % (self.row + 1, self.col + 1))
            elif p(0) == 5:
                self.responses.append(b"\x1b[0n")
        elif final == "c":
            self.responses.append(b"\x1b[?62;22c")

    def _private_modes(self, params, on):
        for mode in params:
            if mode == 1:
                self.app_cursor = on
            elif mode == 7:
                self.autowrap = on
            elif mode == 25:
                self.cursor_visible = on
            elif mode in (47, 1047, 1049):
                if mode == 1049 and on:
                    self.saved = (self.row, self.col)
                if on and self.lines is not self.alternate:
                    self.alternate = self._blank_lines()
                    self.lines = self.alternate
                    self.alternate_pens = self._blank_pens()
                    self.pens = self.alternate_pens
                elif not on:
                    self.lines = self.main
                    self.pens = self.main_pens
                if mode == 1049 and not on:
                    self.row, self.col = self.saved
            elif mode == 1048:
                if on:
                    self.saved = (self.row, self.col)
                else:
                    self.row, self.col = self.saved

    def _sgr(self, params):
        fg, bg, bold, blink, reverse = self.pen
        params = params or [0]
        i = 0
        while i < len(params):
            n = params[i]
            if n == 0:
                fg, bg, bold, blink, reverse = DEFAULT_PEN
            elif n == 1:
                bold = True
            elif n == 5:
                blink = True
            elif n == 7:
                reverse = True
            elif n == 22:
                bold = False
            elif n == 25:
                blink = False
            elif n == 27:
                reverse = False
            elif 30 <= n <= 37:
                fg = n - 30
            elif 40 <= n <= 47:
                bg = n - 40
            elif 90 <= n <= 97:
                fg = n - 90 + 8
            elif 100 <= n <= 107:
                bg = n - 100 + 8
            elif n == 39:
                fg = None
            elif n == 49:
                bg = None
            elif n in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                if n == 38:
                    fg = params[i + 2]
                else:
                    bg = params[i + 2]
                i += 2
            i += 1
        self.pen = (fg, bg, bold, blink, reverse)

    # --- the state a limit is worked out from ---------------------------------

    def snapshot(self):
        return Snapshot(self)


class Snapshot:
    """What the terminal shows and the state its next bytes start from."""

    def __init__(self, screen):
        self.lines = [list(line) for line in screen.lines]
        self.pens = [list(pens) for pens in screen.pens]
        self.row, self.col = screen.row, screen.col
        self.wrap_pending = screen.wrap_pending
        self.pen = screen.pen
        self.top, self.bottom = screen.top, screen.bottom
        self.cursor_visible = screen.cursor_visible
