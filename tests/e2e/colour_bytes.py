#!/usr/bin/env python3
"""The colour sequences a terminal receives for each of the system's 16
colours, for each terminal description, --colors option and NO_COLOR: runs
the colour chart (eqls_e2e_colour_chart) on a pseudo-terminal, follows the
attribute sequences in the bytes it sends and checks the colours each
character is drawn in against the table below.

  colour_bytes.py CHART"""

import os
import pty
import shutil
import subprocess
import sys
import tempfile

import sgr

# Text-mode colour d as the terminal's colour number.
ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
FIXED = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]


def fixed(d):
    return (FIXED[d], None)


def ansi(d):
    return (ANSI[d], None)


def eight(d):  # a bright colour is the colour in bold
    return (ANSI[d % 8], d >= 8)


def mono(d):
    return ("default", None)


# (TERM, arguments, NO_COLOR or None) -> how a foreground is sent; the
# backgrounds 0-7 follow the same map, and without colours a background
# other than black is reverse video.
CASES = [
    ("xterm-256color", [], None, fixed),
    ("xterm-256color", [], "", fixed),
    ("tmux-256color", [], None, fixed),
    ("xterm-256color", ["--colors=terminal"], None, ansi),
    ("xterm-256color", [], "1", mono),
    ("xterm-256color", ["--colors=terminal"], "1", mono),
    ("eqls-16color", [], None, ansi),
    ("eqls-16color", ["--colors=terminal"], None, ansi),
    ("xterm", [], None, eight),
    ("xterm", [], "1", mono),
    ("xterm-mono", [], None, mono),
]

# A terminal of 16 colours, as xterm-16color describes one; Debian ships
# that description only in ncurses-term, so the test compiles its own.
SIXTEEN = r"""eqls-16color|xterm with 16 colours,
    colors#16, pairs#256,
    setab=\E[%?%p1%{8}%<%t%p1%{40}%+%e%p1%{92}%+%;%dm,
    setaf=\E[%?%p1%{8}%<%t%p1%{30}%+%e%p1%{82}%+%;%dm,
    use=xterm-256color,
"""

FOREGROUNDS = "0123456789ABCDEF"
BACKGROUNDS = "abcdefgh"


def run(chart, term, args, no_color, terminfo):
    env = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "LINES", "COLUMNS")}
    env.update(TERM=term, LC_ALL="C.UTF-8", TERMINFO=terminfo)
    if no_color is not None:
        env["NO_COLOR"] = no_color
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.execve(chart, [chart] + args, env)
        finally:
            os._exit(99)
    out = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    _, status = os.waitpid(pid, 0)
    return out, os.waitstatus_to_exitcode(status)


def styles(out):
    """Each chart character and the style it is drawn in: (fg, bg, bold, reverse)."""
    state = sgr.reset()
    seen = {}
    for m in sgr.TOKEN.finditer(out):
        if m.group(1) is not None:
            sgr.apply(state, m.group(1))
        elif m.group(2) is not None:
            c = m.group(2).decode("latin-1")
            if c in FOREGROUNDS + BACKGROUNDS and c not in seen:
                seen[c] = (state["fg"], state["bg"], state["bold"], state["reverse"])
    return seen


def expected(how):
    black = how(0)[0]
    want = {}
    for d, c in enumerate(FOREGROUNDS):
        fg, bold = how(d)
        want[c] = (fg, black, bool(bold), False)
    white, white_bold = how(15)
    for b, c in enumerate(BACKGROUNDS):
        if how is mono:
            want[c] = ("default", "default", False, b != 0)
        else:
            want[c] = (white, how(b)[0], bool(white_bold), False)
    return want


def main():
    chart = sys.argv[1]
    terminfo = tempfile.mkdtemp()
    with open(os.path.join(terminfo, "eqls-16color.src"), "w") as f:
        f.write(SIXTEEN)
    subprocess.run(["tic", "-x", "-o", terminfo, f.name], check=True)
    failed = False
    for term, args, no_color, how in CASES:
        name = "TERM=%s %s NO_COLOR=%r" % (term, " ".join(args) or "-", no_color)
        out, status = run(chart, term, args, no_color, terminfo)
        got = styles(out)
        want = expected(how)
        if status != 0 or got != want:
            failed = True
            print("FAIL: %s (status %d)" % (name, status))
            for c in FOREGROUNDS + BACKGROUNDS:
                if got.get(c) != want[c]:
                    print("  %s: sent %s, expected %s" % (c, got.get(c), want[c]))
        if how is fixed and b"\x1b[38;5;" not in out:
            failed = True
            print("FAIL: %s: no 256-colour foreground sent" % name)
    shutil.rmtree(terminfo)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
