"""The attribute sequences (SGR) a terminal receives, followed as a
terminal does, for the tests that read its bytes: the colours as the
terminal's numbers (0-255, or "default"), bold and reverse."""

import re

# One escape sequence, or one character (group 2); group 1 holds an SGR's
# parameters.
TOKEN = re.compile(rb"\x1b\[([0-9;:]*)m|\x1b\[[0-9;:?]*[ -/]*[@-~]|\x1b[()][0-9A-B]|\x1b.|(.)", re.S)

FLAGS = {1: ("bold", True), 22: ("bold", False), 7: ("reverse", True), 27: ("reverse", False)}


def reset():
    return {"fg": "default", "bg": "default", "bold": False, "reverse": False}


def apply(state, parameters):
    """Changes state as an SGR with these parameters (bytes, "1;38;5;16") does."""
    p = [int(x) if x else 0 for x in re.split(rb"[;:]", parameters)]
    while p:
        n = p.pop(0)
        if n == 0:
            state.update(reset())
        elif n in FLAGS:
            state[FLAGS[n][0]] = FLAGS[n][1]
        elif n in (38, 48) and len(p) >= 2 and p[0] == 5:
            state["fg" if n == 38 else "bg"] = p[1]
            del p[:2]
        for base, which in ((30, "fg"), (40, "bg")):
            if base <= n <= base + 7:
                state[which] = n - base
            elif base + 60 <= n <= base + 67:
                state[which] = n - base - 60 + 8
            elif n == base + 9:
                state[which] = "default"
