#!/usr/bin/env bash
# Terminals that pty_play.py plays on a pseudo-terminal, each as some real
# terminal behaves: answers of any length, a window that grows when asked,
# the wheel and the mouse. The cases run side by side.
source "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
e2e_fixture
cases=(xterm-escape grow-quit grow-term grow-hup grow-stop grow-readers mouse mouse-x10 no-mouse)
for case in "${cases[@]}"; do
    python3 "$E2E_LIB/pty_play.py" "$EQLS" "$E2E_DATA" "$case" 2>"$E2E_DIR/$case.err" &
done
failed=0
for case in "${cases[@]}"; do
    wait -n || failed=1
done
for case in "${cases[@]}"; do
    [ -s "$E2E_DIR/$case.err" ] && { echo "--- the terminal playing '$case':"; cat "$E2E_DIR/$case.err"; } >&2
done
[ "$failed" = 0 ] || { echo "FAIL: see above" >&2; exit 1; }
