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
  mouse, mouse-x10, no-mouse
                 a terminal with a mouse, which turns a wheel notch into
                 three arrow keys while its translation (1007) is set, and
                 otherwise sends mouse reports where they are asked for
                 (SGR, or X10 with 1000 alone): a notch moves the pick
                 list's bar one row and turns one listing page, a notch up
                 there nothing; a click on "3. Registration" opens it and one
                 on a pick-list row takes that entry; the card and the entry
                 fields ask for no reports; the translation is given back at
                 the exit. --no-mouse asks for no reports anywhere.

A case fails (status 1, with the bytes received) when eqls does not do what
it says."""

import os
import re
import signal
import sys
import time

from fake_terminal import REQUEST, Terminal, fail, set_size, visible

XTERM_STYLE = b"\x1bP1$r2 q\x1b\\"
XTERM_ATTRIBUTES = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
MAIN_MENU = b"1. Search person record"


def wait_shown(term, text, at):
    """Waits for text drawn after byte at, escape sequences aside."""
    deadline = time.monotonic() + 10
    while text not in visible(term.out[at:]):
        if time.monotonic() > deadline:
            fail("no %r drawn after byte %d" % (text, at), term)
        term.read(0.05)
    return len(term.out)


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
        if REPORTS_OFF not in term.out[at:end]:
            fail("signal %d left the mouse reports on" % sig, term)
    return run


def grow_stop(eqls, data):
    term, at = to_grown_listing(eqls, data)
    term.settle(0.2)
    term.send(b"\x1a")
    stopped = term.wait_for(b"[stopped]", at)
    if BACK not in term.out[at:stopped]:
        fail("Ctrl-Z did not ask for the old size before stopping", term)
    if REPORTS_OFF not in term.out[at:stopped]:
        fail("Ctrl-Z left the mouse reports on", term)
    at = term.wait_for(GROW, stopped)  # continued: the listing grows it again
    term.wait_for(REPORTS_ON, stopped)  # and takes the mouse again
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


class MouseTerminal(Terminal):
    """A terminal with a mouse, its modes as the program sets them."""

    MODE = re.compile(rb"\x1b\[\?(\d+)(h|l|\$p)")

    def __init__(self, argv, cwd, rows, cols, sgr=True):
        super().__init__(argv, cwd, rows, cols)
        self.scanned = 0
        self.modes = {1007: True}  # the translation is on, as on VTE
        self.sgr = sgr  # knows SGR reports (1006)

    def read(self, seconds):
        super().read(seconds)
        for m in self.MODE.finditer(self.out, self.scanned):
            mode = int(m.group(1))
            if m.group(2) == b"$p":
                self.send(b"\x1b[?%d;%d$y" % (mode, 1 if self.modes.get(mode) else 2))
            elif mode != 1006 or self.sgr:
                self.modes[mode] = m.group(2) == b"h"
            self.scanned = m.end()

    def report(self, button, col, row, press=True):
        if self.modes.get(1006):
            self.send(b"\x1b[<%d;%d;%d%s" % (button, col, row, b"M" if press else b"m"))
        elif self.modes.get(1000):
            self.send(b"\x1b[M" + bytes([32 + (button if press else 3), 32 + col, 32 + row]))

    def wheel(self, down):
        if self.modes.get(1000):
            self.report(65 if down else 64, 10, 10)
        elif self.modes.get(1007):
            self.send((b"\x1b[B" if down else b"\x1b[A") * 3)

    def click(self, col, row):
        self.report(0, col, row)
        self.report(0, col, row, press=False)


REPORTS_ON = b"\x1b[?1000h\x1b[?1006h"
REPORTS_OFF = b"\x1b[?1006l\x1b[?1000l"


def last_reports(term, end):
    """Whether the mouse reports were on (True), off or never asked (False) at byte end."""
    return term.out.rfind(REPORTS_ON, 0, end) > term.out.rfind(REPORTS_OFF, 0, end)


def card_of(term, at, name):
    at = wait_shown(term, b"NAME :" + name, at)
    term.settle(0.2)
    if last_reports(term, at):
        fail("the card waits with mouse reports on", term)
    term.wheel(down=True)  # neither arrows nor reports: nothing
    term.settle(0.3)
    if b"Search record" in term.out[at:]:
        fail("the wheel closed the card", term)
    return at


def pick_list(term, at):
    """From the lookup menu to the name field and its pick list."""
    term.send(b"N")
    at = term.wait_for(b"Enter Name:", at)
    term.settle(0.2)
    if last_reports(term, len(term.out)):
        fail("the name field waits with mouse reports on", term)
    term.send(b"\x1b[6~")
    at = term.wait_for(b"ABERNATHY, COLM", at)
    term.settle(0.2)
    return at


def wheel_and_enter(term):
    term.wheel(down=True)
    term.settle(0.3)
    term.send(b"\r")


def picked_card(term, at, pick, name):
    """From the lookup menu: the pick list, where pick(term) takes name into
    the field; its card, and the lookup menu again."""
    at = pick_list(term, at)
    pick(term)
    at = wait_shown(term, b"Enter Name:" + name, at)
    term.send(b"\r")
    at = card_of(term, at, name)
    term.send(b" ")
    return term.wait_for(b"Search record", at)


def mouse_case(sgr=True):
    def run(eqls, data):
        term = MouseTerminal([eqls, "98"], data, 50, 80, sgr)
        at = to_main_menu(term)
        if b"\x1b[?1007l" not in term.out:
            fail("the translation was not switched off", term)
        term.settle(0.2)
        term.click(30, 9)
        at = term.wait_for(b"<< REGISTRATION >>", at)
        term.send(b"\r")
        at = term.wait_for(b"README : (Not more than 50 words)", at)
        term.send(b"\r")
        at = term.wait_for(MAIN_MENU, at)
        term.send(b"1")
        at = term.wait_for(b"Search record", at)
        at = picked_card(term, at, wheel_and_enter, b"ADAMS, NORA")
        at = picked_card(term, at, lambda t: t.click(10, 5), b"BIRKELAND, ODA")  # list row 3
        term.send(b"\x1b")
        at = term.wait_for(MAIN_MENU, at)
        term.send(b"2")
        at = term.wait_for(b"Search Directory :", at)
        term.send(b"VESTMARK\r")
        at = term.wait_for(b"ABERNATHY, COLM", at)
        term.wheel(down=False)
        term.settle(0.3)
        if b"ZAMORA, IVO" in term.out[at:]:
            fail("a notch up turned the listing's page", term)
        term.wheel(down=True)
        at = term.wait_for(b"ZAMORA, IVO", at)  # page 2, the closing line
        term.settle(0.3)
        if MAIN_MENU in term.out[at:]:
            fail("one notch turned more than one page", term)
        term.wheel(down=True)
        at = term.wait_for(MAIN_MENU, at)
        end = quit_from_main_menu(term, at)
        if b"\x1b[?1007h" not in term.out[at:end]:
            fail("the exit did not switch the translation back on", term)
        if last_reports(term, end):
            fail("the exit left mouse reports on", term)
    return run


def no_mouse(eqls, data):
    term = MouseTerminal([eqls, "--no-mouse", "98"], data, 25, 80)
    at = to_main_menu(term)
    term.settle(0.2)
    term.click(30, 9)  # no reports: the click sends nothing
    term.send(b"1")
    at = term.wait_for(b"Search record", at)
    at = pick_list(term, at)
    term.wheel(down=True)  # the translation off, no reports: nothing
    term.settle(0.3)
    term.send(b"\r")
    at = wait_shown(term, b"Enter Name:ABERNATHY, COLM", at)
    for key in (b"\x1b", b"\x1b"):
        term.settle(0.1)
        term.send(key)
    term.settle(0.2)
    end = quit_from_main_menu(term, at)
    if b"\x1b[?1000h" in term.out[:end]:
        fail("--no-mouse asked for mouse reports", term)


CASES = {
    "xterm-escape": xterm_escape,
    "grow-quit": grow_quit,
    "grow-term": grow_signal(signal.SIGTERM),
    "grow-hup": grow_signal(signal.SIGHUP),
    "grow-stop": grow_stop,
    "grow-readers": grow_readers,
    "mouse": mouse_case(),
    "mouse-x10": mouse_case(sgr=False),
    "no-mouse": no_mouse,
}


def main():
    eqls, data, case = sys.argv[1:4]
    CASES[case](eqls, data)


if __name__ == "__main__":
    main()
