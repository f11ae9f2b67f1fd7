#!/usr/bin/env bash
# How the screen looks on terminals with fewer colours and without a UTF-8
# locale: bright colours in bold with 8 colours, reverse video for coloured
# backgrounds without colours, the line-drawing set for frames and shades.
source "$(dirname "$0")/lib.sh"

e2e_fixture

main_screen() {
    e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_keys Enter
    e2e_expect_text 3 23 "Easy Quorvalent Library System"
}

# 8 colours: yellow is brown in bold, light grey on blue stays plain.
E2E_TERM=xterm e2e_start 80 25 98
e2e_expect_style 16 11 "fg=2 bg=0 bold"
main_screen
e2e_expect_style 1 1 "fg=3 bg=4 bold"
e2e_expect_style 3 23 "fg=7 bg=4 bold"

# No colours: reverse video where the background is not black.
E2E_TERM=xterm-mono e2e_start 80 25 98
e2e_expect_style 16 11 "fg=default bg=default"
main_screen
e2e_expect_style 1 1 "fg=default bg=default reverse"

# No UTF-8 locale: double frames as single lines of the line-drawing set,
# the shaded logo as its checkerboard.
E2E_LOCALE=C e2e_start 80 25 98
e2e_expect_text 25 5 "aaaaaa    aaaaa"
e2e_expect_style 25 5 "fg=83 bg=16 acs"
e2e_expect_style 16 11 "fg=83 bg=16"
main_screen
e2e_expect_text 1 1 "lqqqqq"
e2e_expect_text 80 1 "k"
e2e_expect_text 1 24 "mqqqqq"
e2e_expect_style 1 1 "fg=227 bg=19 acs"
e2e_expect_style 3 23 "fg=231 bg=19"
e2e_keys 4 Y
e2e_wait_exit 0
e2e_expect_terminal_restored
