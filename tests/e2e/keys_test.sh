#!/usr/bin/env bash
# Keys as the terminal sends them reach the menus, under the terminal types
# a tmux pane is commonly given: arrows move the main menu's bar, Enter
# chooses, Escape asks to quit.
source "$(dirname "$0")/lib.sh"

e2e_fixture

for term in tmux-256color xterm-256color screen-256color xterm; do
    E2E_TERM=$term e2e_start 80 25 98
    e2e_to_main_menu
    # Down, Down, Up, Down: the bar on entry 3, which Enter opens.
    e2e_keys Down Down Up Down Enter
    e2e_expect_screen_has "<< REGISTRATION >>"
    e2e_keys Enter Enter
    e2e_expect_text 26 9 "3. Registration"
    e2e_keys Escape
    e2e_expect_screen_has "QUIT"
    e2e_keys Y
    e2e_wait_exit 0
    e2e_expect_terminal_restored
done
