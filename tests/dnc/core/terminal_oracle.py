#!/usr/bin/python3
"""The independent screen for the terminal tests: pyte.

  terminal_oracle.py feed COLS ROWS FILE
      feeds the bytes of FILE to a pyte screen and prints it;
  terminal_oracle.py random ansi|vt100 SEED SIZE COLS ROWS OUT
      writes a random stream of about SIZE bytes of text and the sequences on
      which both emulators agree to OUT, and prints pyte's screen after it.

The screen is printed as "cursor ROW COL" and then one line per cell:
"ROW COL CHAR FG BG BOLD UNDERLINE", colours as the effective palette
indices (bold brightens the foreground, reverse swaps the two).
"""
import random
import sys

import pyte

NAMES = {"black": 0, "red": 1, "green": 2, "brown": 3, "blue": 4, "magenta": 5, "cyan": 6, "white": 7}


def dump(screen):
    out = ["cursor %d %d" % (screen.cursor.y, min(screen.cursor.x, screen.columns - 1))]
    for y in range(screen.lines):
        line = screen.buffer[y]
        for x in range(screen.columns):
            ch = line[x]
            fg = 7 if ch.fg == "default" else NAMES.get(ch.fg, 7)
            bg = 0 if ch.bg == "default" else NAMES.get(ch.bg, 0)
            if ch.bold and fg < 8:
                fg += 8
            if ch.reverse:
                fg, bg = bg, fg
            data = ch.data or " "
            out.append("%d %d %d %d %d %d %d" % (y, x, ord(data[0]), fg, bg, int(ch.bold), int(ch.underscore)))
    sys.stdout.write("\n".join(out) + "\n")


def feed(cols, rows, path):
    screen = pyte.Screen(cols, rows)
    stream = pyte.ByteStream(screen)
    with open(path, "rb") as f:
        stream.feed(f.read())
    dump(screen)


class Generator:
    def __init__(self, kind, seed, cols, rows):
        self.vt100 = kind == "vt100"
        self.rng = random.Random(seed)
        self.cols, self.rows = cols, rows
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.out = bytearray()
        self.saved = False
        self.stops = list(range(8, cols, 8))

    def emit(self, b):
        self.stream.feed(b)
        self.out += b

    def pending(self):
        return self.screen.cursor.x >= self.cols

    def margins(self):
        m = self.screen.margins
        return (m.top, m.bottom) if m else (0, self.rows - 1)

    def text(self, below):
        n = self.rng.randint(1, 24)
        if below:
            # Below the region pyte sends a wrapping cursor to the region's
            # bottom: text stops short of the last column there.
            n = min(n, self.cols - 1 - self.screen.cursor.x)
        self.emit(bytes(self.rng.choice(range(32, 127)) for _ in range(n)))

    def sgr(self):
        pool = [0, 1, 4, 7, 22, 24, 27, 39, 49] + list(range(30, 38)) + list(range(40, 48))
        params = [self.rng.choice(pool) for _ in range(self.rng.randint(1, 4))]
        # The VT100 emulation starts every colour sequence from no attributes.
        if self.vt100:
            params[0] = 0
        self.emit(b"\x1b[" + ";".join(map(str, params)).encode() + b"m")

    def position(self):
        r, c = self.rng.randint(1, self.rows), self.rng.randint(1, self.cols)
        form = self.rng.randint(0, 3)
        if form == 0:
            self.emit(b"\x1b[H")
        elif form == 1:
            self.emit(b"\x1b[%dH" % r)
        else:
            self.emit(b"\x1b[%d;%d%s" % (r, c, b"H" if form == 2 else b"f"))

    def step(self):
        rng, cur = self.rng, self.screen.cursor
        if self.pending():
            # Our cursor wraps at once, pyte's at the next character: only a
            # character keeps the two in step.
            self.emit(bytes([rng.choice(range(33, 127))]))
            return
        top, bottom = self.margins()
        k = rng.randint(0, 99)
        n = rng.randint(1, 9)
        # pyte moves a cursor below the region to the region's bottom on a
        # line feed (a VT100 moves it one row down).
        below = cur.y > bottom
        if k < 30:
            self.text(below)
        elif k < 36:
            self.emit(rng.choice([b"\r", b"\n", b"\r\n", b"\n\n"]) if not below else b"\r")
        elif k < 38:
            self.emit(b"\x08" + bytes([rng.choice(range(33, 127))]))
        elif k < 41:
            if cur.x < self.stops[-1]:
                self.emit(b"\t")
        elif k < 47:
            self.position()
        elif k < 50:
            if cur.y >= top:
                self.emit(b"\x1b[%dA" % n)
        elif k < 53:
            if cur.y <= bottom:
                self.emit(b"\x1b[%dB" % n)
        elif k < 56:
            if cur.x + n < self.cols:
                self.emit(b"\x1b[%dC" % n)
        elif k < 59:
            self.emit(b"\x1b[%dD" % n)
        elif k < 63:
            self.emit(rng.choice([b"\x1b[K", b"\x1b[0K", b"\x1b[1K", b"\x1b[2K"]))
        elif k < 66:
            self.emit(rng.choice([b"\x1b[J", b"\x1b[0J", b"\x1b[1J"]))
        elif k < 67:
            # A new page homes our cursor, pyte's stays: a position follows.
            self.emit(b"\x1b[2J")
            self.position()
        elif k < 75:
            self.sgr()
        elif k < 78:
            if cur.y < bottom:
                self.emit(b"\x1bD")
        elif k < 81:
            # Lines inserted or deleted inside the region; the column the
            # cursor keeps afterwards differs, so a position follows.
            if top <= cur.y <= bottom:
                self.emit(b"\x1b[%d%s" % (rng.randint(1, 4), rng.choice([b"L", b"M"])))
                self.position()
        elif self.vt100:
            if k < 86:
                t = rng.randint(1, self.rows - 1)
                b = rng.randint(t + 1, self.rows)
                # pyte keeps the old bottom margin on ESC [ r: the full
                # screen is asked for with both margins.
                self.emit(rng.choice([b"\x1b[%d;%dr" % (t, b), b"\x1b[1;%dr" % self.rows]))
            elif k < 89:
                if not self.saved:
                    self.emit(b"\x1b7")
                    self.saved = True
                elif top <= self.screen.savepoints[-1].cursor.y <= bottom:
                    # pyte puts a restored cursor inside the margins.
                    self.emit(b"\x1b8")
                    self.saved = False
            elif k < 92:
                self.emit(rng.choice([b"\x1b[?25l", b"\x1b[?25h", b"\x1b(B", b"\x1b[4l"]))
        else:
            if k < 84:
                self.emit(b"\x1b[%d%s" % (n, rng.choice([b"@", b"P", b"X"])))
            elif k < 87:
                self.emit(b"\x1b[%dG" % rng.randint(1, self.cols))
            elif k < 90:
                self.emit(b"\x1b[%dd" % rng.randint(1, self.rows))
            elif k < 93:
                if cur.y + n < self.rows:
                    self.emit(b"\x1b[%dE" % n)
            elif k < 96:
                self.emit(b"\x1b[%dF" % n)

    def run(self, size):
        while len(self.out) < size:
            self.step()
        while self.pending():
            self.emit(b"x")


def main():
    if sys.argv[1] == "feed":
        feed(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    else:
        kind, seed, size, cols, rows, path = sys.argv[2:8]
        g = Generator(kind, int(seed), int(cols), int(rows))
        g.run(int(size))
        with open(path, "wb") as f:
            f.write(g.out)
        dump(g.screen)


if __name__ == "__main__":
    main()
