#!/usr/bin/env bash
# --help and --version print to standard output and exit 0 without a
# terminal; nothing else is an option.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DATA" || exit 1

"$EQLS" --help </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
[ "$status" = 0 ] || e2e_fail "--help: status $status"
head -1 "$E2E_DIR/out" | grep -qx "usage: eqls YY" || e2e_fail "--help: $(cat "$E2E_DIR/out")"
[ -s "$E2E_DIR/err" ] && e2e_fail "--help wrote to standard error: $(cat "$E2E_DIR/err")"

"$EQLS" --version </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
[ "$status" = 0 ] || e2e_fail "--version: status $status"
[ "$(cat "$E2E_DIR/out")" = "eqls 3.01" ] || e2e_fail "--version: $(cat "$E2E_DIR/out")"

# Any other option is an argument like any other, for which the reader
# takes the terminal.
"$EQLS" --verbose </dev/null >/dev/null 2>"$E2E_DIR/err"
status=$?
if [ "$status" != 1 ] || [ "$(cat "$E2E_DIR/err")" != "eqls: standard input and output must be a terminal" ]; then
    e2e_fail "--verbose: status $status, $(cat "$E2E_DIR/err")"
fi
