#!/usr/bin/env python3
"""Terminals of our own for eqls, played by this script on a pseudo-terminal
(fake_terminal.py's), each case a way real terminals behave:

  pty_play.py EQLS DATA_DIR CASE

  xterm-escape   answers the requests as xterm does, its device attributes
                 35 bytes long: the first Escape at the main menu opens the
                 quit question.

A case fails (status 1, with the bytes received) when eqls does not do what
it says."""

import sys

from fake_terminal import REQUEST, Terminal, fail

XTERM_STYLE = b"\x1bP1$r2 q\x1b\\"
XTERM_ATTRIBUTES = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
MAIN_MENU = b"1. Search person record"


def to_main_menu(term):
    at = term.wait_for(b"Q U O R V A L E N T   L I B R A R Y")
    term.send(b"\r")
    return term.wait_for(MAIN_MENU, at)


def quit_from_main_menu(term, at):
    term.send(b"4")
    at = term.wait_for(b"QUIT", at)
    term.send(b"Y")
    return term.wait_for(b"[exit=0]", at)


def xterm_escape(eqls, data):
    term = Terminal([eqls, "98"], data)
    term.wait_for(REQUEST)
    assert len(XTERM_ATTRIBUTES) == 35
    term.send(XTERM_STYLE + XTERM_ATTRIBUTES)
    at = to_main_menu(term)
    term.settle(0.1)
    term.send(b"\x1b")
    at = term.wait_for(b"QUIT", at)
    term.send(b"Y")
    term.wait_for(b"[exit=0]", at)


CASES = {
    "xterm-escape": xterm_escape,
}


def main():
    eqls, data, case = sys.argv[1:4]
    CASES[case](eqls, data)


if __name__ == "__main__":
    main()
