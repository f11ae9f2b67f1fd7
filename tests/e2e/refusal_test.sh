#!/usr/bin/env bash
# Where eqls cannot run it says why in one line on standard error, exits
# with status 1 and leaves the terminal alone.
source "$(dirname "$0")/lib.sh"

e2e_fixture
cd "$E2E_DATA" || exit 1

# Standard input is not a terminal.
"$EQLS" 98 </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
[ "$status" = 1 ] || e2e_fail "status $status without a terminal, expected 1"
[ "$(cat "$E2E_DIR/err")" = "eqls: standard input and output must be a terminal" ] ||
    e2e_fail "unexpected standard error: $(cat -v "$E2E_DIR/err")"
[ -s "$E2E_DIR/out" ] && e2e_fail "wrote to standard output: $(cat -v "$E2E_DIR/out")"

# In a terminal: the message is row 1, the shell goes on at row 2, and the
# terminal is as it was.
expect_refusal() {
    e2e_wait_exit 1
    e2e_expect_text 1 1 "$1"
    e2e_expect_text 1 2 "exit=1"
    e2e_expect_terminal_restored
}

# Standard output is a file.
# shellcheck disable=SC2016  # expanded by that shell
e2e_start_command 80 25 sh -c 'exec "$0" 98 >"$1"' "$EQLS" "$E2E_DIR/out"
expect_refusal "eqls: standard input and output must be a terminal"
[ -s "$E2E_DIR/out" ] && e2e_fail "wrote to standard output: $(cat -v "$E2E_DIR/out")"

# Terminal types the library does not know or cannot draw on.
E2E_TERM=nosuch-term e2e_start 80 25 98
expect_refusal "eqls: unknown terminal type 'nosuch-term'; try TERM=xterm-256color"

E2E_TERM=dumb e2e_start 80 25 98
expect_refusal "eqls: terminal type 'dumb' cannot place the cursor; try TERM=xterm-256color"

E2E_TERM='' e2e_start 80 25 98
expect_refusal "eqls: TERM is not set; set it to your terminal's type, e.g. TERM=xterm-256color"
