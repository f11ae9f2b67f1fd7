#!/usr/bin/env bash
# Terminals that pty_play.py plays on a pseudo-terminal, each as some real
# terminal behaves: answers of any length, a window that grows when asked,
# the wheel and the mouse. The cases run side by side.
source "$(dirname "$0")/lib.sh"

e2e_fixture
e2e_play_cases "$E2E_LIB/pty_play.py" xterm-escape grow-quit grow-term grow-hup grow-stop \
    grow-readers mouse mouse-x10 no-mouse
