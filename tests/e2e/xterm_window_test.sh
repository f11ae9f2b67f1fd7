#!/usr/bin/env bash
# The report's window-size request in a real xterm on a virtual X server:
# with its window operations allowed, the 80 x 24 window grows to 80 x 50
# for the report, which is then shown whole, and shrinks back to 80 x 24
# after it; with them refused (xterm's default) the window stays 80 x 24
# and the report is shown in parts. The size is the pseudo-terminal's, as
# the kernel holds it; the screen is xterm's own dump of its text (bound to
# Ctrl-F12 here). Exits 77 only when the X server cannot start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listing_rows.sh"

for tool in xterm Xvfb xdotool; do
    command -v "$tool" >/dev/null ||
        { echo "FAIL: $tool is not installed (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done

X_DIR=$E2E_DIR/x
mkdir -p "$X_DIR/dumps"
x_pids=()
x_cleanup() {
    local pid
    for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null; done
    e2e_cleanup
}
trap x_cleanup EXIT

x_fail() {
    echo "FAIL: $*" >&2
    echo "--- xterm's screen ---" >&2
    x_screen | cat -n >&2
    echo "--- size: $(x_size), exit status: $(cat "$X_DIR/status" 2>/dev/null)" >&2
    exit 1
}
x_until() {
    local what=$1
    shift
    e2e_poll "$@" || x_fail "$what"
}

# A server of its own, on the first free display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$X_DIR/display" 2>"$X_DIR/xvfb.log" &
x_pids+=($!)
E2E_WAIT=10 e2e_poll test -s "$X_DIR/display" || {
    echo "SKIP: the X server did not start: $(tail -3 "$X_DIR/xvfb.log")"
    exit 77
}
DISPLAY=":$(cat "$X_DIR/display")"
export DISPLAY

e2e_fixture

# Starts eqls 98 in an 80 x 24 xterm whose window operations are allowed
# (true) or not (false), and gives it the keyboard.
x_start() {
    rm -f "$X_DIR/tty" "$X_DIR/status" "$X_DIR/pid"
    cat >"$X_DIR/run.sh" <<RUN
tty >"$X_DIR/tty"
cd "$E2E_DATA" || exit 1
bash -c 'echo \$\$ >"$X_DIR/pid"; exec "$EQLS" 98'
echo \$? >"$X_DIR/status"
exec sleep infinity
RUN
    LC_ALL=C.UTF-8 xterm -geometry 80x24+0+0 -xrm "XTerm*allowWindowOps: $1" \
        -xrm "XTerm*printFileImmediate: $X_DIR/dumps/screen" \
        -xrm 'XTerm*VT100.translations: #override Ctrl<Key>F12: print-immediate()' \
        -e bash "$X_DIR/run.sh" 2>"$X_DIR/xterm.log" &
    x_pids+=($!)
    e2e_poll test -s "$X_DIR/tty" || x_fail "xterm did not start: $(cat "$X_DIR/xterm.log")"
    local window
    window=$(xdotool search --sync --pid "${x_pids[-1]}" | head -1)
    xdotool windowfocus --sync "$window"
}
x_stop() { kill "${x_pids[-1]}"; }

x_keys() { xdotool key --delay 20 "$@"; }
x_type() { xdotool type --delay 20 "$1"; }
# "ROWS COLS" of the pseudo-terminal.
x_size() { stty -F "$(cat "$X_DIR/tty")" size; }
_x_size_is() { [ "$(x_size)" = "$1" ]; }
x_expect_size() { x_until "expected the size '$1', found '$(x_size)'" _x_size_is "$1"; }

# xterm's screen, each row padded to 80 columns.
x_screen() {
    local dump
    xdotool key ctrl+F12
    e2e_poll compgen -G "$X_DIR/dumps/screen*" >/dev/null || return 1
    dump=$(compgen -G "$X_DIR/dumps/screen*" | head -1)
    sleep 0.05
    while IFS= read -r line; do printf '%-80s\n' "$line"; done <"$dump"
    rm -f "$dump"
}
_x_screen_has() { [[ "$(x_screen)" == *"$1"* ]]; }
x_expect_screen_has() { x_until "expected '$1' on the screen" _x_screen_has "$1"; }
x_expect_part() {
    x_until "page $(($1 + 1)): rows $2-$3 with '$5' on row $4" part_shown x_screen "$@"
}

to_report() {
    x_expect_screen_has "Q U O R V A L E N T"
    x_keys Return
    x_expect_screen_has "1. Search person record"
    x_keys 2
    x_expect_screen_has "Search Directory :"
    x_type VESTMARK
    x_keys Return
}

quit() {
    x_expect_screen_has "1. Search person record"
    x_keys 4 y
    x_until "eqls did not end" test -s "$X_DIR/status"
    [ "$(cat "$X_DIR/status")" = 0 ] || x_fail "exit status $(cat "$X_DIR/status")"
    x_stop
}

build_report VESTMARK "${vestmark[@]}"

# Allowed: 50 rows for the report, each page whole, and 24 again after it.
x_start true
x_expect_size "24 80"
to_report
x_expect_size "50 80"
x_expect_part 0 1 50 50 ""
x_keys space
x_expect_part 1 1 50 50 ""
x_keys space
x_expect_size "24 80"
quit

# Terminated during the report: the old size asked back on the way out.
x_start true
to_report
x_expect_size "50 80"
x_expect_part 0 1 50 50 ""
kill -TERM "$(cat "$X_DIR/pid")"
x_until "eqls did not end" test -s "$X_DIR/status"
[ "$(cat "$X_DIR/status")" = 143 ] || x_fail "exit status $(cat "$X_DIR/status") after SIGTERM"
x_expect_size "24 80"
x_stop

# Refused: the window stays 80 x 24 and shows the parts.
x_start false
to_report
x_expect_part 0 1 23 24 "rows 1-23 of 50 - any key: the rest"
x_expect_size "24 80"
x_keys space
x_expect_part 0 24 46 24 "rows 24-46 of 50 - any key: the rest"
x_keys space
x_expect_part 0 28 50 24 "rows 28-50 of 50"
x_keys space
x_expect_part 1 1 23 24 "rows 1-23 of 50 - any key: the rest"
x_keys space space space
x_expect_size "24 80"
quit
