#!/usr/bin/env bash
# Right after a build killed at each of its steps, eqls answers from one
# whole pair or refuses clearly: where the build left its journal pending,
# the error box of a person file that cannot be opened, the closing screen,
# one line on standard error naming the journal and the command that settles
# it, and status 1; where it left none, the main menu of the old pair.
source "$(dirname "$0")/lib.sh"

: "${EQLS_REC:?EQLS_REC must name the eqls-rec program}"

printf 'idno,name,city\n980001,ANA,LIMA\n' >"$E2E_DIR/old.csv"
printf 'idno,name,city\n980001,CY,LIMA\n980002,DI,CUSCO\n' >"$E2E_DIR/new.csv"
data=$(cd "$E2E_DATA" && pwd -P)
refusal="eqls: $data/.eqls-rec.journal: a build left replacing mas98.rec and sub98.rec cut short;\
 run \"eqls-rec check $data 98\" as someone who may write there"

# STEP ANSWER: the build's step where it is killed, and what eqls does then.
while read -r step answer; do
    find "$E2E_DATA" -mindepth 1 -delete
    "$EQLS_REC" build "$E2E_DIR/old.csv" --year 98 --out "$E2E_DATA" >/dev/null ||
        e2e_fail "the old pair was not built"
    # The braces keep the shell's own "Killed" note off the test's output.
    { EQLS_REC_TEST_FAULT=$step:KILL "$EQLS_REC" build "$E2E_DIR/new.csv" --year 98 \
        --out "$E2E_DATA" >/dev/null 2>&1; } 2>/dev/null
    status=$?
    [ "$status" = 137 ] || e2e_fail "$step: the build ended with status $status, not killed"

    # shellcheck disable=SC2016  # expanded by that shell
    e2e_start_command 80 25 sh -c 'exec "$0" 98 2>"$1"' "$EQLS" "$E2E_DIR/err"
    e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_keys Enter
    case $answer in
    refused)
        e2e_expect_text 21 11 "╔═══════════════!ERROR!════════════════╗"
        e2e_expect_text 22 12 "Cannot open Q.I.D record file!"
        e2e_keys Enter
        e2e_wait_exit 1
        e2e_expect_text 16 8 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
        e2e_expect_text 1 18 "exit=1"
        e2e_expect_terminal_restored
        [ "$(cat "$E2E_DIR/err")" = "$refusal" ] ||
            e2e_fail "$step: standard error was: $(cat -v "$E2E_DIR/err")"
        ;;
    menu)
        e2e_expect_text 26 7 "1. Search person record"
        e2e_quit
        [ -s "$E2E_DIR/err" ] && e2e_fail "$step: standard error was: $(cat -v "$E2E_DIR/err")"
        ;;
    esac
    [ -e "$E2E_DATA/.eqls-rec.journal" ] && [ "$answer" = menu ] &&
        e2e_fail "$step: a journal is left, yet eqls answered"
done <<'EOF'
before-write menu
during-write menu
before-renames refused
between-renames refused
after-renames refused
EOF
exit 0
