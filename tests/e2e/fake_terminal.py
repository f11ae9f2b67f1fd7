#!/usr/bin/env python3
"""A terminal of our own for eqls: a pseudo-terminal whose far end this
script plays, answering (or not) the cursor-style request, with a small
job-control shell between so that Ctrl-Z stops eqls and continues it.

  fake_terminal.py EQLS DATA_DIR ANSWER

ANSWER is a cursor style 1-6 answered at once, "late:N" for style N
answered only once an entry field is open, or "never". The script walks
eqls into the name field, where Insert sets the block cursor, suspends it
with Ctrl-Z, lets it continue and quits; it fails (status 1, with the
bytes received) unless the request went out once, the answers were never
taken as keys, and the suspend and the exit each gave back the reported
style (0, the terminal's default, without an answer)."""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time

import sgr

REQUEST = b"\x1bP$q q\x1b\\\x1b[c"
ATTRIBUTES = b"\x1b[?62;22c"
WAIT = 10.0


def answer(style):
    return b"\x1bP1$r%d q\x1b\\" % style + ATTRIBUTES


def shell(argv, cwd, rows, cols):
    """The child of the pseudo-terminal: runs eqls as a job of its own in
    the foreground; a stop prints [stopped] and continues it after a moment."""
    os.chdir(cwd)
    set_size(0, rows, cols)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
    env.pop("LINES", None)
    env.pop("COLUMNS", None)
    child = os.fork()
    if child == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpgrp())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execve(argv[0], argv, env)
    try:
        os.setpgid(child, child)
    except OSError:
        pass
    while True:
        _, status = os.waitpid(child, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.tcsetpgrp(0, os.getpgrp())
            os.write(1, b"[stopped]")
            time.sleep(0.1)
            os.tcsetpgrp(0, child)
            os.kill(-child, signal.SIGCONT)
            continue
        os.write(1, b"[exit=%d]" % os.waitstatus_to_exitcode(status))
        time.sleep(0.2)
        os._exit(0)


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


class Terminal:
    def __init__(self, argv, cwd, rows=25, cols=80):
        pid, self.fd = pty.fork()
        if pid == 0:
            try:
                shell(argv, cwd, rows, cols)
            finally:
                os._exit(99)
        self.out = b""

    def read(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return
        try:
            self.out += os.read(self.fd, 65536)
        except OSError:
            time.sleep(seconds)

    def wait_for(self, text, after=0):
        deadline = time.monotonic() + WAIT
        while self.out.find(text, after) < 0:
            if time.monotonic() > deadline:
                fail("no %r after byte %d" % (text, after), self)
            self.read(0.05)
        return self.out.find(text, after) + len(text)

    def settle(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.read(0.05)

    def send(self, data):
        os.write(self.fd, data)


def fail(why, term):
    sys.stderr.write("FAIL: %s\n--- bytes received (ESC as E) ---\n%s\n" %
                     (why, term.out[-3000:].replace(b"\x1b", b"E").decode("utf-8", "replace")))
    sys.exit(1)


def visible(data):
    """What the bytes draw, without their escape sequences."""
    return b"".join(m.group(2) for m in sgr.TOKEN.finditer(data) if m.group(2) is not None)


def last_style(data):
    styles = re.findall(rb"\x1b\[(\d*) q", data)
    return int(styles[-1] or b"0") if styles else None


def main():
    eqls, data, how = sys.argv[1:4]
    late = how.startswith("late:")
    style = None if how == "never" else int(how.split(":")[-1])
    given = style if style is not None else 0

    term = Terminal([eqls, "98"], data)
    at = term.wait_for(REQUEST)
    at = term.wait_for(b"Q U O R V A L E N T   L I B R A R Y")
    if style is not None and not late:
        term.send(answer(style))
        # Had the answer been read as keys, its first would have left the title.
        term.settle(0.15)
        if b"1. Search person record" in term.out:
            fail("the answer was taken as a key at the title screen", term)
    term.send(b"\r")
    at = term.wait_for(b"1. Search person record", at)
    term.send(b"1")
    at = term.wait_for(b"Search record", at)
    term.send(b"N")
    at = term.wait_for(b"Enter Name:", at)
    if late:
        term.send(answer(style))
        term.settle(0.2)
    term.send(b"AB\x1b[2~")  # two letters, then Insert: the block cursor
    field = term.wait_for(b"\x1b[4 q", at)  # the field's underline cursor
    at = term.wait_for(b"\x1b[2 q", field)
    typed = visible(term.out[field:at - 5])
    if typed != b"AB":
        fail("the field got %r, not the two letters typed" % typed, term)

    term.send(b"\x1a")
    stopped = term.wait_for(b"[stopped]", at)
    if last_style(term.out[at:stopped]) != given:
        fail("Ctrl-Z gave back style %s, not %d" % (last_style(term.out[at:stopped]), given), term)
    at = term.wait_for(b"\x1b[2 q", stopped)  # continued: the field's block again

    for key in (b"\x1b", b"\x1b", b"4"):  # Escape alone, twice: the main menu; quit
        term.settle(0.1)
        term.send(key)
    at = term.wait_for(b"QUIT", at)
    term.send(b"Y")
    end = term.wait_for(b"[exit=0]", at)
    if last_style(term.out[at:end]) != given:
        fail("the exit gave back style %s, not %d" % (last_style(term.out[at:end]), given), term)
    if term.out.count(REQUEST) != 1:
        fail("the request went out %d times" % term.out.count(REQUEST), term)


if __name__ == "__main__":
    main()
