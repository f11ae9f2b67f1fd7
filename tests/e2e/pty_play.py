#!/usr/bin/env python3
"""Terminals of our own for eqls, played by this script on a pseudo-terminal
(fake_terminal.py's), each case a way real terminals behave:

  pty_play.py EQLS DATA_DIR CASE

  xterm-escape   answers the requests as xterm does, its device attributes
                 35 bytes long: the first Escape at the main menu opens the
                 quit question.
  grow-quit, grow-term, grow-hup, grow-stop, grow-readers
                 an 80 x 24 window that takes the size it is asked for: the
                 listing grows it to 50 rows, and the old size is asked back
                 after the listing, on SIGTERM, on SIGHUP and on Ctrl-Z (the
                 listing grows it again when continued); a size the reader
                 gives it during the listing is never asked back.

A case fails (status 1, with the bytes received) when eqls does not do what
it says."""

import os
import re
import signal
import sys

from fake_terminal import REQUEST, Terminal, fail, set_size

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


class GrowingTerminal(Terminal):
    """Takes every window size asked for (CSI 8 ; rows ; cols t) at once."""

    SIZE_REQUEST = re.compile(rb"\x1b\[8;(\d+);(\d+)t")

    def __init__(self, argv, cwd, rows, cols):
        super().__init__(argv, cwd, rows, cols)
        self.scanned = 0

    def read(self, seconds):
        super().read(seconds)
        for m in self.SIZE_REQUEST.finditer(self.out, self.scanned):
            set_size(self.fd, int(m.group(1)), int(m.group(2)))
            self.scanned = m.end()

    def signal(self, sig):
        """Sends sig to eqls, the terminal's foreground job."""
        os.kill(os.tcgetpgrp(self.fd), sig)


GROW = b"\x1b[8;50;80t"
BACK = b"\x1b[8;24;80t"
LISTING = b"QUORVALENT  INFORMATION  LISTING"


def to_grown_listing(eqls, data):
    term = GrowingTerminal([eqls, "98"], data, 24, 80)
    at = to_main_menu(term)
    term.send(b"2")
    at = term.wait_for(b"Search Directory :", at)
    term.send(b"VESTMARK\r")
    at = term.wait_for(GROW, at)
    return term, term.wait_for(LISTING, at)


def through_listing(term, at):
    """Any key until the main menu is back."""
    while term.out.find(MAIN_MENU, at) < 0:
        term.send(b" ")
        term.settle(0.2)
        if len(term.out) - at > 2000000:
            fail("the listing never ended", term)
    return term.out.find(MAIN_MENU, at)


def grow_quit(eqls, data):
    term, at = to_grown_listing(eqls, data)
    at = through_listing(term, at)
    if term.out.rfind(BACK) < 0 or term.out.rfind(BACK) < term.out.find(GROW):
        fail("the old size was not asked back after the listing", term)
    end = quit_from_main_menu(term, at)
    if GROW in term.out[at:end] or BACK in term.out[at:end]:
        fail("the exit asked for a size, the listing long over", term)


def grow_signal(sig):
    def run(eqls, data):
        term, at = to_grown_listing(eqls, data)
        term.settle(0.2)
        term.signal(sig)
        end = term.wait_for(b"[exit=%d]" % -sig, at)  # ended by the signal
        if BACK not in term.out[at:end]:
            fail("signal %d did not ask for the old size" % sig, term)
    return run


def grow_stop(eqls, data):
    term, at = to_grown_listing(eqls, data)
    term.settle(0.2)
    term.send(b"\x1a")
    stopped = term.wait_for(b"[stopped]", at)
    if BACK not in term.out[at:stopped]:
        fail("Ctrl-Z did not ask for the old size before stopping", term)
    at = term.wait_for(GROW, stopped)  # continued: the listing grows it again
    at = through_listing(term, at)
    quit_from_main_menu(term, at)


def grow_readers(eqls, data):
    term, at = to_grown_listing(eqls, data)
    term.settle(0.2)
    set_size(term.fd, 40, 100)  # the reader's own size
    term.settle(0.3)
    resized = len(term.out)
    at = through_listing(term, resized)
    end = quit_from_main_menu(term, at)
    if BACK in term.out[resized:end]:
        fail("the size the reader chose was asked back", term)


CASES = {
    "xterm-escape": xterm_escape,
    "grow-quit": grow_quit,
    "grow-term": grow_signal(signal.SIGTERM),
    "grow-hup": grow_signal(signal.SIGHUP),
    "grow-stop": grow_stop,
    "grow-readers": grow_readers,
}


def main():
    eqls, data, case = sys.argv[1:4]
    CASES[case](eqls, data)


if __name__ == "__main__":
    main()
