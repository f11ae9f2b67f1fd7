#!/usr/bin/env python3
"""Reads a pane captured with escape sequences (tmux capture-pane -p -e -N)
on standard input and prints the style of every cell as a picture, one
letter a cell: screen_styles.py LETTER=STYLE ... where STYLE is
"fg=N bg=N" as cell_style.pl writes it; a style not named prints as '?',
and the cells past a row's last one in the capture (left as the terminal
had them) as '-', up to column 80.
The capture carries its state from row to row, so it is read from the top."""

import re
import sys


def main():
    legend = {}
    for arg in sys.argv[1:]:
        letter, style = arg.split("=", 1)
        legend[style] = letter
    fg, bg = "default", "default"
    for line in sys.stdin.read().split("\n")[:-1]:
        row = ""
        for m in re.finditer(r"\x1b\[([0-9;:]*)m|\x1b\[[0-9;:?]*[A-Za-z]|\x1b[()][0-9B]|\x1b.|([^\x0e\x0f])", line):
            if m.group(1) is not None:
                p = [int(x) if x else 0 for x in re.split("[;:]", m.group(1))]
                while p:
                    n = p.pop(0)
                    if n == 0:
                        fg, bg = "default", "default"
                    elif n in (38, 48) and len(p) >= 2 and p[0] == 5:
                        if n == 38:
                            fg = str(p[1])
                        else:
                            bg = str(p[1])
                        p = p[2:]
                    elif 30 <= n <= 37:
                        fg = str(n - 30)
                    elif 90 <= n <= 97:
                        fg = str(n - 82)
                    elif n == 39:
                        fg = "default"
                    elif 40 <= n <= 47:
                        bg = str(n - 40)
                    elif 100 <= n <= 107:
                        bg = str(n - 92)
                    elif n == 49:
                        bg = "default"
            elif m.group(2) is not None:
                row += legend.get("fg=%s bg=%s" % (fg, bg), "?")
        print(row.ljust(80, "-"))


if __name__ == "__main__":
    main()
