# shellcheck shell=bash
# Shared by the end-to-end tests: runs the real eqls in a detached tmux
# session on a tmux server of its own, sends keys, waits for the screen and
# reads it back (text, colours, cursor), and removes everything on exit.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_fixture                       # mas98.rec and sub98.rec in $E2E_DATA
#   e2e_start 80 25 98                # eqls 98 in an 80 x 25 terminal
#   e2e_expect_text 16 11 "Q U O R V A L E N T"
#   e2e_keys Enter
#   e2e_expect_style 1 1 "fg=11 bg=4"
#   e2e_wait_exit 0
#
# Rows and columns are 1-based, as on the system's screen. Every expectation
# polls until it holds or E2E_WAIT seconds pass; then the test fails with
# the pane dumped. The environment names the programs: EQLS (the reader)
# and EQLS_FIXTURE (the fixture writer).

set -u -o pipefail

E2E_TERM=${E2E_TERM:-tmux-256color}  # the terminal type inside the pane
E2E_LOCALE=${E2E_LOCALE:-C.UTF-8}    # the pane's LC_ALL
E2E_WAIT=${E2E_WAIT:-20}             # seconds one wait may take

: "${EQLS:?EQLS must name the eqls program}"

E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/eqls-e2e.XXXXXX")
E2E_DATA=$E2E_DIR/data
mkdir "$E2E_DATA"
E2E_TARGET=e2e
unset TMUX
export LC_ALL=C.UTF-8
export PYTHONDONTWRITEBYTECODE=1  # the Python helpers leave no cache in the tree

cat >"$E2E_DIR/tmux.conf" <<'EOF'
set -g status off
set -g remain-on-exit on
set -g history-limit 100
EOF

e2e_cleanup() {
    local sock
    for sock in "$E2E_DIR"/tmux.*.sock; do
        [ -S "$sock" ] && tmux -S "$sock" kill-server 2>/dev/null
    done
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# Each start gets a server of its own: a server that was just told to end may
# still answer on its socket for a moment.
E2E_RUN=0
e2e_tmux() { tmux -S "$E2E_DIR/tmux.$E2E_RUN.sock" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_dump >&2
    exit 1
}

# The pane as text with row numbers, the cursor, and how the run ended.
e2e_dump() {
    echo "--- pane (cursor x,y visible: $(e2e_tmux display -p -t "$E2E_TARGET" \
        '#{cursor_x},#{cursor_y} #{cursor_flag}' 2>/dev/null)) ---"
    e2e_tmux capture-pane -p -t "$E2E_TARGET" 2>/dev/null | cat -n
    [ -f "$E2E_DIR/status" ] && echo "--- exit status: $(cat "$E2E_DIR/status")"
    [ -f "$E2E_DIR/tty" ] && echo "--- tty after the run: $(cat "$E2E_DIR/tty")"
    echo "---"
}

# Polls a command until it succeeds (status 0) or E2E_WAIT seconds pass (1).
e2e_poll() {
    local deadline=$((${EPOCHREALTIME/./} + E2E_WAIT * 1000000))
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -gt "$deadline" ] && return 1
        sleep 0.05
    done
}

# Polls a command until it succeeds; fails the test with WHAT otherwise.
e2e_until() {
    local what=$1
    shift
    e2e_poll "$@" || e2e_fail "$what"
}

# Writes the fixture directory into $E2E_DATA (year code YY, default 98).
# shellcheck disable=SC2120  # the year code is optional
e2e_fixture() { "$EQLS_FIXTURE" "$E2E_DATA" "$@" || e2e_fail "fixture writer failed"; }

# Starts `eqls ARGS...` in $E2E_DATA in a COLS x ROWS terminal. A small shell
# runs it as a foreground job, so that Ctrl-Z stops it as in a login shell,
# and afterwards records the exit status and whether the tty modes came back
# as they were, then prints "exit=STATUS" where the cursor was left.
e2e_start() {
    local cols=$1 rows=$2
    shift 2
    e2e_start_command "$cols" "$rows" "$EQLS" "$@"
}

# The same for any command (say, eqls behind a redirection).
e2e_start_command() {
    local cols=$1 rows=$2
    shift 2
    command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
    e2e_tmux kill-server 2>/dev/null
    E2E_RUN=$((E2E_RUN + 1))
    rm -f "$E2E_DIR/pid" "$E2E_DIR/status" "$E2E_DIR/tty"
    cat >"$E2E_DIR/run.sh" <<'EOF'
dir=$1
shift
cd "$dir/data" || exit 1
before=$(stty -g)
trap : INT QUIT  # outlive a job that these end
set -m
bash -c 'echo $$ >"$0"; exec "$@"' "$dir/pid" "$@"
rc=$?
while [ "$rc" -eq 148 ]; do  # stopped: Enter continues it in the foreground
    printf '[stopped]'
    read -r _
    fg >/dev/null
    rc=$?
done
after=$(stty -g)
if [ "$before" = "$after" ]; then echo same; else echo "changed: $after (was $before)"; fi >"$dir/tty"
echo "$rc" >"$dir/status"
printf 'exit=%s' "$rc"
exec sleep infinity
EOF
    e2e_tmux new-session -d -s "$E2E_TARGET" -x "$cols" -y "$rows" \
        env -u LINES -u COLUMNS TERM="$E2E_TERM" LC_ALL="$E2E_LOCALE" \
        bash "$E2E_DIR/run.sh" "$E2E_DIR" "$@" ||
        e2e_fail "tmux did not start"
    e2e_until "eqls did not start" test -s "$E2E_DIR/pid"
}

e2e_pid() { cat "$E2E_DIR/pid"; }
e2e_signal() { kill -s "$1" "$(e2e_pid)"; }

# tmux key names (Enter, Escape, Up, NPage, F1, C-c, ...) or literal text.
e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }
e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l "$1"; }

e2e_resize() { e2e_tmux resize-window -t "$E2E_TARGET" -x "$1" -y "$2"; }

# What the pane receives from now on goes to FILE, until e2e_stop_recording.
e2e_record() { e2e_tmux pipe-pane -t "$E2E_TARGET" "cat >>'$1'"; }
e2e_stop_recording() { e2e_tmux pipe-pane -t "$E2E_TARGET"; }

# The pane's text, one line per row, trailing blanks kept.
e2e_screen() { e2e_tmux capture-pane -p -N -t "$E2E_TARGET"; }
e2e_row() { e2e_screen | sed -n "${1}p"; }

_e2e_text_at() {
    local col=$1 row=$2 text=$3 line
    line=$(e2e_row "$row")
    [ "${line:col-1:${#text}}" = "$text" ]
}
_e2e_not_text_at() { ! _e2e_text_at "$@"; }
_e2e_row_has() { [[ "$(e2e_row "$2")" == *"$1"* ]]; }
_e2e_screen_has() { [[ "$(e2e_screen)" == *"$1"* ]]; }

# The text at column COL of row ROW.
e2e_expect_text() {
    e2e_until "expected '$3' at column $1 of row $2" _e2e_text_at "$@"
}
e2e_expect_no_text() {
    e2e_until "expected no '$3' at column $1 of row $2" _e2e_not_text_at "$@"
}
e2e_expect_row_has() { e2e_until "expected '$2' in row $1" _e2e_row_has "$2" "$1"; }
e2e_expect_screen_has() { e2e_until "expected '$1' on the screen" _e2e_screen_has "$1"; }

# Cell style at COL ROW: "fg=N bg=N" with the terminal's colour numbers (or
# "default"; in the default 256-colour pane the system's colours 0-15 are
# 16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231), then " bold", " blink", " reverse" and " acs" (a character of
# the line-drawing set) when set.
e2e_style() {
    e2e_tmux capture-pane -p -e -N -t "$E2E_TARGET" | perl "$E2E_LIB/cell_style.pl" "$1" "$2"
}
_e2e_style_is() { [ "$(e2e_style "$1" "$2")" = "$3" ]; }
e2e_expect_style() {
    e2e_poll _e2e_style_is "$@" ||
        e2e_fail "expected style '$3' at column $1 of row $2, found '$(e2e_style "$1" "$2")'"
}

# "COL ROW VISIBLE" of the terminal's cursor, 1-based; VISIBLE is 1 or 0.
e2e_cursor() {
    e2e_tmux display -p -t "$E2E_TARGET" '#{e|+:#{cursor_x},1} #{e|+:#{cursor_y},1} #{cursor_flag}'
}
_e2e_cursor_is() { [ "$(e2e_cursor)" = "$1" ]; }
e2e_expect_cursor() {
    e2e_poll _e2e_cursor_is "$1" ||
        e2e_fail "expected the cursor (col row visible) at '$1', found '$(e2e_cursor)'"
}
_e2e_cursor_hidden() { [[ "$(e2e_cursor)" == *" 0" ]]; }
e2e_expect_cursor_hidden() { e2e_until "expected the cursor hidden" _e2e_cursor_hidden; }

# Runs `python3 SCRIPT "$EQLS" "$E2E_DATA" CASE` for every CASE side by
# side, each a terminal of its own that the script plays; fails, with what
# each failing case wrote, unless all of them pass.
e2e_play_cases() {
    local script=$1 case failed=0
    shift
    command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
    for case in "$@"; do
        python3 "$script" "$EQLS" "$E2E_DATA" "$case" 2>"$E2E_DIR/$case.err" &
    done
    for case in "$@"; do
        wait -n || failed=1
    done
    for case in "$@"; do
        [ -s "$E2E_DIR/$case.err" ] && { echo "--- the terminal playing '$case':"; cat "$E2E_DIR/$case.err"; } >&2
    done
    [ "$failed" = 0 ] || { echo "FAIL: $(basename "$script") (see above)" >&2; exit 1; }
}

# Waits for eqls to end and checks its exit status.
e2e_wait_exit() {
    e2e_until "eqls did not end" test -s "$E2E_DIR/status"
    local status
    status=$(cat "$E2E_DIR/status")
    [ "$status" = "$1" ] || e2e_fail "exit status $status, expected $1"
}

# From the title screen to the main menu (Enter at the title).
e2e_to_main_menu() {
    e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_keys Enter
    e2e_expect_text 26 7 "1. Search person record"
}

# Quits from the main menu (4, then Y at the dialog): status 0, the shell's
# line after it, the terminal as before.
e2e_quit() {
    e2e_keys 4
    e2e_expect_screen_has "QUIT"
    e2e_keys Y
    e2e_wait_exit 0
    e2e_expect_text 1 18 "exit=0"
    e2e_expect_terminal_restored
}

# After the run: tty modes as before it, cursor shown, the shell's screen
# (not the alternate one) and the cursor keys in their normal mode.
e2e_expect_terminal_restored() {
    e2e_until "eqls did not end" test -s "$E2E_DIR/tty"
    [ "$(cat "$E2E_DIR/tty")" = same ] || e2e_fail "tty modes not restored"
    local flags
    flags=$(e2e_tmux display -p -t "$E2E_TARGET" \
        'cursor=#{cursor_flag} alternate=#{alternate_on} keypad=#{keypad_cursor_flag}')
    [ "$flags" = "cursor=1 alternate=0 keypad=0" ] || e2e_fail "terminal left with $flags"
}
