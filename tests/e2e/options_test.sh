#!/usr/bin/env bash
# --help and --version print to standard output and exit 0 without a
# terminal; a usage error of -C, --directory or --colors is one line and
# status 2, a folder that cannot be entered one line and status 1, both
# before the terminal is looked at; nothing else is an option.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DATA" || exit 1

"$EQLS" --help </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
[ "$status" = 0 ] || e2e_fail "--help: status $status"
head -1 "$E2E_DIR/out" | grep -qx "usage: eqls \[-C DIR\] \[--colors=terminal\] YY" || e2e_fail "--help: $(cat "$E2E_DIR/out")"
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

# Standard input is no terminal: had eqls gone on to start, it would say so.
# Each case: the status, then the whole of standard error, then the words.
file=$E2E_DIR/plain-file
: >"$file"
cases=(
    "2|eqls: -C needs a directory|-C"
    "2|eqls: --directory needs a directory|--directory= 98"
    "2|eqls: --colors takes the value 'terminal', not 'auto'|--colors=auto 98"
    "2|eqls: --colors takes the value 'terminal', not ''|-C . --colors 98"
    "1|eqls: cannot enter /nonexistent/dir: No such file or directory|-C /nonexistent/dir 98"
    "1|eqls: cannot enter $file: Not a directory|--directory=$file 98"
)
for case in "${cases[@]}"; do
    IFS='|' read -r want_status want_err words <<<"$case"
    # shellcheck disable=SC2086  # the words are the arguments
    "$EQLS" $words </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    status=$?
    [ "$status" = "$want_status" ] || e2e_fail "$words: status $status, expected $want_status"
    [ "$(cat "$E2E_DIR/err")" = "$want_err" ] || e2e_fail "$words: standard error '$(cat "$E2E_DIR/err")'"
    [ ! -s "$E2E_DIR/out" ] || e2e_fail "$words wrote to standard output: $(cat "$E2E_DIR/out")"
done
