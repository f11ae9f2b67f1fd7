#!/usr/bin/env bash
# Start-up through quit in an 80 x 25 terminal: the title screen, the main
# screen with its colours, the quit dialog and the closing screen that stays
# on the terminal with the shell going on at row 18.
source "$(dirname "$0")/lib.sh"

e2e_fixture
e2e_start 80 25 98

# Title screen: colour 10 (the terminal's bright green) on black, no cursor.
e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_expect_text 25 5 "▓▓▓▓▓▓    ▓▓▓▓▓    ▓▓       ▓▓▓▓▓"
e2e_expect_text 26 15 "This Software Is Designed By:"
e2e_expect_text 18 21 "─────────────────────────────────────────────"
e2e_expect_style 16 11 "fg=83 bg=16"
e2e_expect_style 25 5 "fg=83 bg=16"
e2e_expect_cursor_hidden

# Main screen: a yellow frame on blue, texts in white and light cyan.
e2e_keys Enter
e2e_expect_text 1 1 "╔══════"
e2e_expect_text 80 24 "╝"
e2e_expect_text 11 3 "E A S Y   Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_expect_text 3 23 "Easy Quorvalent Library System"
e2e_expect_text 67 23 "Version 3.01"
e2e_expect_text 25 12 "ENTER  Continue      ESC  Return"
e2e_expect_style 1 1 "fg=227 bg=19"
e2e_expect_style 40 24 "fg=227 bg=19"
e2e_expect_style 3 23 "fg=231 bg=19"
e2e_expect_style 11 3 "fg=87 bg=19"
e2e_expect_style 25 12 "fg=227 bg=19"

# Quit, answered with its hot key.
e2e_keys 4
e2e_expect_screen_has "QUIT"
e2e_keys Y
e2e_wait_exit 0
e2e_expect_text 16 8 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_expect_text 34 12 "Version 3.01"
e2e_expect_text 1 14 "────────────────────────────────────────────────────────────────────────────────"
e2e_expect_text 1 17 "────────────────────────────────────────────────────────────────────────────────"
e2e_expect_style 16 8 "fg=83 bg=16"
# The shell's output begins where the closing screen left the cursor.
e2e_expect_text 1 18 "exit=0"
e2e_expect_no_text 1 19 "exit"
e2e_expect_terminal_restored
