#!/usr/bin/env bash
# The cursor's own style, on a terminal that fake_terminal.py plays: it
# answers the style request with each of the six styles, at once or only
# once a field is open, or never answers. The style is given back on the
# suspend and on the exit, and no answer ever reaches the keys.
source "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
e2e_fixture
# The cases run side by side, each on a terminal of its own.
answers=(1 2 3 4 5 6 late:3 never)
for answer in "${answers[@]}"; do
    python3 "$E2E_LIB/fake_terminal.py" "$EQLS" "$E2E_DATA" "$answer" 2>"$E2E_DIR/$answer.err" &
done
failed=0
for answer in "${answers[@]}"; do
    wait -n || failed=1
done
for answer in "${answers[@]}"; do
    [ -s "$E2E_DIR/$answer.err" ] && { echo "--- the terminal answering '$answer':"; cat "$E2E_DIR/$answer.err"; } >&2
done
[ "$failed" = 0 ] || { echo "FAIL: the cursor's style (see above)" >&2; exit 1; }
