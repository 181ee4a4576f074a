#!/usr/bin/env python3
"""Draws the sample art of data/: the letter tiles a.ans to z.ans, title.ans
and scramble.ans. CP437 bytes, ANSI colour, LF line ends, byte budgets of
199 / 739 / 2660 kept by changing colour only where it changes and skipping
blank runs with cursor moves."""
import os
import sys

ESC = "\x1b"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

# 5 x 7 capitals, '#' a lit pixel.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
}

UPPER, LOWER, FULL = "\xdf", "\xdc", "\xdb"  # CP437 half and full blocks
YELLOW = ESC + "[1;33m"  # the door's default colour, restored after each picture


def half_block_rows(pixels):
    """Pairs of pixel rows (lists of booleans) as rows of CP437 cells."""
    rows = []
    for top, bottom in zip(pixels[0::2], pixels[1::2]):
        row = ""
        for t, b in zip(top, bottom):
            row += FULL if t and b else UPPER if t else LOWER if b else " "
        rows.append(row)
    return rows


def letter_pixels(letter, width=7, margin=1, top=1, height=10):
    """The letter inside a tile of `width` columns and `height` pixel rows."""
    blank = [False] * width
    grid = [list(blank) for _ in range(height)]
    for y, line in enumerate(FONT[letter]):
        for x, ch in enumerate(line):
            grid[top + y][margin + x] = ch == "#"
    return grid


def glyph(letter):
    # A tile: bright yellow letter on red over four rows, then a bottom row
    # whose upper halves finish the tile and whose lower halves stay black,
    # so tiles stacked five rows apart keep a thin gap between them.
    rows = half_block_rows(letter_pixels(letter)[:8])
    text = ESC + "[0;1;33;41m" + "\n".join(rows) + "\n"
    text += ESC + "[0;31m" + UPPER * 7 + YELLOW
    return text


class Painter:
    """Writes cells left to right, row by row, sending a colour sequence only
    where the colour changes and skipping blank runs with cursor moves."""

    def __init__(self):
        self.out = ESC + "[0m" + ESC + "[2J" + ESC + "[H"
        self.attr = "0"
        self.row = 1

    def colour(self, attr):
        if attr != self.attr:
            self.out += ESC + "[" + attr + "m"
            self.attr = attr

    def line(self, row, cells):
        """cells: list of (char, attr) for columns 1..n of this row."""
        while self.row < row:
            self.out += "\n"
            self.row += 1
        # No trailing blanks on black.
        while cells and cells[-1][0] == " " and self.bg(cells[-1][1]) == "40":
            cells = cells[:-1]
        col = 1
        i = 0
        while i < len(cells):
            ch, attr = cells[i]
            if ch == " " and self.bg(attr) == "40":
                j = i
                while j < len(cells) and cells[j][0] == " " and self.bg(cells[j][1]) == "40":
                    j += 1
                run = j - i
                if run >= 4 or self.bg(self.attr) != "40":
                    self.out += ESC + "[" + (str(run) if run > 1 else "") + "C"
                else:
                    self.out += " " * run
                i = j
                col += run
                continue
            self.colour(attr)
            self.out += ch
            i += 1
            col += 1

    @staticmethod
    def bg(attr):
        for part in attr.split(";"):
            if part.startswith("4") and len(part) == 2:
                return part
        return "40"


def text_cells(text, attr):
    return [(c, attr) for c in text]


NEW_BOARD = [
    "500200050002005", "040003000300040", "004000202000400", "200400020004002",
    "000040000040000", "030000000000030", "002000202000200", "500200040002005",
    "002000202000200", "030000000000030", "000040000040000", "200400020004002",
    "004000202000400", "040003000300040", "500200050002005",
]

# Each premium kind: the two characters on its square and their colour.
SQUARE = {
    "0": (" \xfa", "0;34"),     # plain square: a small blue dot
    "2": ("DL", "0;30;46"),     # letter counts twice: black on cyan
    "3": ("TL", "1;37;44"),     # letter counts three times: white on blue
    "4": ("DW", "1;37;45"),     # word counts twice: white on magenta
    "5": ("TW", "0;30;43"),     # word counts three times: black on brown
}
CENTRE = ("**", "1;37;45")      # the centre, a double-word square

LEGEND = {
    5: [("Squares", "1;33")],
    6: [("DL", SQUARE["2"][1]), (" 2x letter", "0;36")],
    7: [("TL", SQUARE["3"][1]), (" 3x letter", "0;36")],
    8: [("DW", SQUARE["4"][1]), (" 2x word", "0;36")],
    9: [("TW", SQUARE["5"][1]), (" 3x word", "0;36")],
    10: [("**", CENTRE[1]), (" centre", "0;36")],
    11: [("   (2x word)", "0;36")],
    13: [("7 tiles: +50", "0;32")],
}
LEGEND_COLUMN = 37


def scramble():
    p = Painter()
    p.line(2, [(" ", "0")] + text_cells("V O R M E L I N", "1;33"))
    letters = [(" ", "0")]
    for c in range(15):
        letters += [(" ", "0"), (chr(ord("A") + c), "0;36")]
    p.line(3, list(letters))
    for r in range(15):
        cells = [(" ", "0")]
        for c in range(15):
            kind = NEW_BOARD[r][c]
            text, attr = CENTRE if (r, c) == (7, 7) else SQUARE[kind]
            cells += [(text[0], attr), (text[1], attr)]
        cells += [(" ", "0")] + text_cells("%2d" % (r + 1), "0;36")
        row = 4 + r
        if row in LEGEND:
            cells += [(" ", "0")] * (LEGEND_COLUMN - 1 - len(cells))
            for text, attr in LEGEND[row]:
                cells += text_cells(text, attr)
        p.line(row, cells)
    p.line(19, list(letters))
    p.colour("0")
    p.out += YELLOW
    return p.out


def title():
    p = Painter()
    word = "VORMELIN"
    # The name in big half-block letters, bright yellow.
    pixels = [[False] * (len(word) * 6) for _ in range(8)]
    for i, letter in enumerate(word):
        for y, line in enumerate(FONT[letter]):
            for x, ch in enumerate(line):
                pixels[y][i * 6 + x] = ch == "#"
    rows = half_block_rows(pixels)
    left = (80 - len(rows[0])) // 2
    for k, row in enumerate(rows):
        p.line(4 + k, [(" ", "0")] * left + text_cells(row, "1;33"))
    # A rack of tiles under it.
    tiles = " W O R D S "
    p.line(9, [(" ", "0")] * ((80 - len(tiles)) // 2) + text_cells(tiles, "1;33;41"))
    lines = {
        12: ("A crossword tile game for two to four players", "0;36"),
        13: ("on a board of fifteen by fifteen squares", "0;36"),
        15: ("Every player makes one move a day in each game.", "0;35"),
        16: ("Come back tomorrow for your next turn!", "0;35"),
    }
    for row, (text, attr) in lines.items():
        p.line(row, [(" ", "0")] * ((80 - len(text)) // 2) + text_cells(text, attr))
    p.colour("0")
    p.out += YELLOW
    return p.out


def write(name, text, limit):
    data = text.encode("latin-1")
    if len(data) > limit:
        sys.exit("%s is %d bytes, over %d" % (name, len(data), limit))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
    return len(data)


def main():
    sizes = [write(l.lower() + ".ans", glyph(l), 199) for l in FONT]
    print("glyphs: %d to %d bytes" % (min(sizes), max(sizes)))
    print("title.ans: %d bytes" % write("title.ans", title(), 739))
    print("scramble.ans: %d bytes" % write("scramble.ans", scramble(), 2660))


if __name__ == "__main__":
    main()
