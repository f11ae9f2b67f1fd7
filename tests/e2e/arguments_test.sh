#!/usr/bin/env bash
# Command lines that do not lead to the main menu: without a year code of
# two characters the listing-order screen comes and then the closing
# screen; with a year whose person file is missing, the error box. Every
# one ends with status 0 and the terminal as it was.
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

# The year code names the files: there is no mas97.rec.
e2e_start 80 25 97
title_then_key
e2e_expect_screen_has "Cannot open Q.I.D record file!"
e2e_keys Enter
closing_screen
