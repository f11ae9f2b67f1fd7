#!/usr/bin/env bash
# The cursor's own style, on a terminal that fake_terminal.py plays: it
# answers the style request with each of the six styles, at once or only
# once a field is open, or never answers. The style is given back on the
# suspend and on the exit, and no answer ever reaches the keys.
source "$(dirname "$0")/lib.sh"

e2e_fixture
e2e_play_cases "$E2E_LIB/fake_terminal.py" 1 2 3 4 5 6 late:3 never
