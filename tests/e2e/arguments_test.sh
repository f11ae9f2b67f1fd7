#!/usr/bin/env bash
# Command lines that do not lead to the main menu: without a year code of
# two characters the listing-order screen comes and then the closing
# screen, status 0; with a year whose person file is missing, the error box,
# the closing screen, the file and the reason on standard error, status 1.
# With -C DIR the files are DIR's wherever eqls starts. Every run leaves the
# terminal as it was.
source "$(dirname "$0")/lib.sh"

e2e_fixture

title_then_key() {
    e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_keys Enter
}

closing_screen() {
    e2e_wait_exit 0
    e2e_expect_text 16 8 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_expect_text 1 18 "exit=0"
    e2e_expect_terminal_restored
}

# No argument, one of one character, one of three, two arguments.
for args in "" "9" "981" "98 x"; do
    # shellcheck disable=SC2086  # the words are the arguments
    e2e_start 80 25 $args
    title_then_key
    e2e_expect_screen_has "<< REGISTRATION >>"
    e2e_expect_screen_has "E A S Y  Q U O R V A L E N T  L I B R A R Y  S Y S T E M"
    e2e_keys Enter
    e2e_expect_screen_has "README : (Not more than 50 words)"
    e2e_keys Enter
    closing_screen
done

# A failed start: the closing screen, under it the line on standard error,
# then the shell's line with status 1.
failed_start() {
    e2e_expect_screen_has "Cannot open Q.I.D record file!"
    e2e_keys Enter
    e2e_wait_exit 1
    e2e_expect_text 16 8 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_expect_text 1 18 "eqls: $1"
    e2e_expect_text 1 19 "exit=1"
    e2e_expect_terminal_restored
}
data=$(cd "$E2E_DATA" && pwd -P)
mkdir "$E2E_DIR/elsewhere"
elsewhere=$(cd "$E2E_DIR/elsewhere" && pwd -P)

# The year code names the files: there is no mas97.rec.
e2e_start 80 25 97
title_then_key
failed_start "$data/mas97.rec: No such file or directory"

# -C names the folder of the files, here relative to where eqls starts, in
# a folder without them: a card and a listing from the folder's pair.
e2e_start_command 80 50 env --chdir="$elsewhere" "$EQLS" -C ../data 98
e2e_to_main_menu
e2e_keys 1
e2e_expect_text 57 7 "║Name              ║"
e2e_keys Enter
e2e_expect_text 21 14 "Enter Name:"
e2e_type "ADAMS, NORA"
e2e_keys Enter
e2e_expect_text 4 5 "NAME :ADAMS, NORA"
e2e_expect_text 7 11 "CITY/TOWN :PORT ELWEN"
e2e_keys Enter
e2e_expect_text 57 7 "║Name              ║"
e2e_keys Escape
e2e_expect_text 26 7 "1. Search person record"
e2e_keys 2
e2e_expect_text 21 14 "Search Directory :"
e2e_type "NEW VALDER"
e2e_keys Enter
e2e_expect_text 1 1 "SEARCH: NEW VALDER"
e2e_expect_screen_has "ADAMS, NORA"
e2e_expect_screen_has "BRENNAN, TOMAS"
e2e_expect_text 1 50 "End of list."
e2e_keys Enter
e2e_expect_text 26 7 "1. Search person record"
e2e_quit

# A folder without the pair: the failed start names the file in it.
e2e_start_command 80 25 "$EQLS" -C "$elsewhere" 98
title_then_key
failed_start "$elsewhere/mas98.rec: No such file or directory"
