#!/usr/bin/env bash
# The screen sits in the terminal's top-left corner. An 80 x 24 terminal
# holds the 80 x 25 screens that leave row 25 blank; a smaller one shows
# what fits and a notice of the size needed; every resize redraws.
source "$(dirname "$0")/lib.sh"

e2e_fixture
notice="eqls needs a terminal of 80 x 25"

main_screen_whole() {
    e2e_expect_text 1 1 "╔══════"
    e2e_expect_text 3 23 "Easy Quorvalent Library System"
    e2e_expect_text 1 24 "╚══════"
    e2e_expect_text 80 24 "╝"
}

e2e_start 80 24 98
e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_keys Enter
main_screen_whole
e2e_expect_no_text 1 24 "eqls"

# Too few rows: the top rows and the notice on the last row.
e2e_resize 80 20
e2e_expect_text 1 20 "$notice (this one is 80 x 20)"
e2e_expect_style 1 20 "fg=7 bg=0 reverse"
e2e_expect_text 1 1 "╔══════"
e2e_expect_text 1 19 "║                               M A R V E S S A"

# Too few columns.
e2e_resize 60 25
e2e_expect_text 1 25 "$notice (this one is 60 x 25)"
e2e_expect_text 1 24 "╚══════"
e2e_expect_text 60 1 "═"

# Back to a size that holds it: everything redrawn, no notice.
e2e_resize 80 25
main_screen_whole
e2e_expect_no_text 1 25 "eqls"
e2e_expect_no_text 1 20 "eqls"
e2e_expect_style 1 20 "fg=227 bg=19"

# Larger: blank beside and below the screen.
e2e_resize 100 30
main_screen_whole
e2e_expect_text 81 1 "                    "
e2e_expect_text 1 26 "                    "

# It still takes keys, and ends as always.
e2e_keys 4 Y
e2e_wait_exit 0
e2e_expect_text 1 18 "exit=0"
e2e_expect_terminal_restored
