#!/usr/bin/env bash
# The command line. Each case: the words, the status, the whole of standard
# error, and whether eqls goes on to take the terminal for its screens. Run
# without a terminal, a case that would draw a screen ends with the line that
# says so; --help, --version and every usage error end before the terminal
# is looked at. Two of the cases that draw are then run in a terminal.
source "$(dirname "$0")/lib.sh"

e2e_fixture
cd "$E2E_DATA" || exit 1
usage="usage: eqls [-C DIR] [--colors=terminal] [--no-mouse] YY"
no_terminal="eqls: standard input and output must be a terminal"
file=$E2E_DIR/plain-file
: >"$file"
mkdir "$E2E_DIR/elsewhere"

for words in "--help" "-h" "--help 98" "98 -h" "-C . --help"; do
    # shellcheck disable=SC2086  # the words are the arguments
    "$EQLS" $words </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    status=$?
    [ "$status" = 0 ] || e2e_fail "$words: status $status"
    head -1 "$E2E_DIR/out" | grep -qxF "$usage" || e2e_fail "$words: $(cat "$E2E_DIR/out")"
    [ -s "$E2E_DIR/err" ] && e2e_fail "$words wrote to standard error: $(cat "$E2E_DIR/err")"
done

"$EQLS" --version </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
[ "$status" = 0 ] || e2e_fail "--version: status $status"
[ "$(cat "$E2E_DIR/out")" = "eqls 3.01" ] || e2e_fail "--version: $(cat "$E2E_DIR/out")"

# status|standard error|screen (yes: it takes the terminal)|words
cases=(
    "2|eqls: unknown option '--verbose'; $usage|no|--verbose"
    "2|eqls: unknown option '--colorsx'; $usage|no|--colorsx 98"
    "2|eqls: unknown option '--bogus'; $usage|no|--bogus 98"
    "2|eqls: unknown option '-x'; $usage|no|98 -x --help"
    "2|eqls: -C needs a directory; $usage|no|-C"
    "2|eqls: --directory needs a directory; $usage|no|--directory= 98"
    "2|eqls: --colors takes the value 'terminal', not 'auto'; $usage|no|--colors=auto 98"
    "2|eqls: --colors takes the value 'terminal', not ''; $usage|no|-C . --colors 98"
    "1|eqls: cannot enter /nonexistent/dir: No such file or directory|no|-C /nonexistent/dir 98"
    "1|eqls: cannot enter $file: Not a directory|no|--directory=$file 98"
    "1|eqls: cannot enter /nonexistent/dir: No such file or directory|no|98 -C /nonexistent/dir"
    "1|$no_terminal|yes|98"
    "1|$no_terminal|yes|98 -C $E2E_DATA"
    "1|$no_terminal|yes|-- -h"
    "1|$no_terminal|yes|-"
    "1|$no_terminal|yes|98 --no-mouse"
    "1|$no_terminal|yes|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r want_status want_err screen words <<<"$case"
    # shellcheck disable=SC2086  # the words are the arguments
    "$EQLS" $words </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    status=$?
    [ "$status" = "$want_status" ] || e2e_fail "$words: status $status, expected $want_status"
    [ "$(cat "$E2E_DIR/err")" = "$want_err" ] || e2e_fail "$words: standard error '$(cat "$E2E_DIR/err")'"
    [ ! -s "$E2E_DIR/out" ] || e2e_fail "$words wrote to standard output: $(cat "$E2E_DIR/out")"
    took_terminal=no
    [ "$want_err" = "$no_terminal" ] && took_terminal=yes
    [ "$took_terminal" = "$screen" ] || e2e_fail "$words: screen '$took_terminal', expected '$screen'"
done

# In a terminal: an option after the year code is taken, from elsewhere too;
# after "--", "-h" is a year code whose person file is missing.
cd "$E2E_DIR/elsewhere" || exit 1
e2e_start_command 80 25 sh -c 'cd "$1" && exec "$2" 98 -C "$3"' sh "$E2E_DIR/elsewhere" "$EQLS" "$E2E_DATA"
e2e_to_main_menu
e2e_quit

e2e_start 80 25 -- -h
e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_keys Enter
e2e_expect_screen_has "Cannot open Q.I.D record file!"
e2e_keys Enter
e2e_wait_exit 1
e2e_expect_screen_has "mas-h.rec: No such file or directory"
