#!/usr/bin/env python3
"""Reads a pane captured with escape sequences (tmux capture-pane -p -e -N)
on standard input and prints the style of every cell as a picture, one
letter a cell: screen_styles.py LETTER=STYLE ... where STYLE is
"fg=N bg=N" as cell_style.pl writes it; a style not named prints as '?',
and the cells past a row's last one in the capture (left as the terminal
had them) as '-', up to column 80.
The capture carries its state from row to row, so it is read from the top."""

import sys

import sgr


def main():
    legend = {}
    for arg in sys.argv[1:]:
        letter, style = arg.split("=", 1)
        legend[style] = letter
    state = sgr.reset()
    for line in sys.stdin.buffer.read().split(b"\n")[:-1]:
        row = ""
        for m in sgr.TOKEN.finditer(line):
            if m.group(1) is not None:
                sgr.apply(state, m.group(1))
            elif m.group(2) is not None and m.group(2) not in b"\x0e\x0f" and not 0x80 <= m.group(2)[0] < 0xC0:
                row += legend.get("fg=%s bg=%s" % (state["fg"], state["bg"]), "?")
        print(row.ljust(80, "-"))


if __name__ == "__main__":
    main()
