#!/usr/bin/env bash
# The main menu in an 80 x 25 terminal: its window and bar, entry 3's two
# pages of the listing-order screen, the menu back over an intact main
# screen with the bar on the entry chosen, then Escape, the quit dialog
# answered with Enter and the closing screen.
# Styles are in the terminal's colour numbers: brown 6 shows as 3, light
# blue 9 as 12.
source "$(dirname "$0")/lib.sh"

e2e_fixture
e2e_start 80 25 98
e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_keys Enter

# The menu window: its frame and title on row 6, the entries on rows 7-10.
e2e_expect_text 25 6 "╔═════<< Easy Marvessa  >>═════╗"
e2e_expect_text 25 7 "║1. Search person record       ║"
e2e_expect_text 25 8 "║2. Search directory record    ║"
e2e_expect_text 25 9 "║3. Registration               ║"
e2e_expect_text 25 10 "║4. Quit                       ║"
e2e_expect_text 25 11 "╚══════════════════════════════╝"
e2e_expect_text 80 24 "╝"
e2e_expect_style 25 6 "fg=130 bg=16"
e2e_expect_style 31 6 "fg=83 bg=16"
e2e_expect_style 56 9 "fg=130 bg=16"

# The bar: the window colour inverted across the whole inner row.
bar_on_row() {
    local row
    for row in 7 8 9 10; do
        if [ "$row" = "$1" ]; then
            e2e_expect_style 26 "$row" "fg=127 bg=248"
            e2e_expect_style 55 "$row" "fg=127 bg=248"
        else
            e2e_expect_style 26 "$row" "fg=83 bg=16"
            e2e_expect_style 55 "$row" "fg=83 bg=16"
        fi
    done
}
bar_on_row 7
e2e_expect_cursor_hidden
main_screen=$(e2e_screen)

# Entry 3 by its hot key, without Enter: page 1, the announcement. Its
# last row scrolls the page up by one row, so the title stands on row 3.
e2e_keys 3
e2e_expect_text 2 2 "╔═════════════════════════════<< REGISTRATION >>═════"
e2e_expect_text 79 23 "╝"
e2e_expect_style 2 2 "fg=63 bg=16"
e2e_expect_text 3 3 "          E A S Y  Q U O R V A L E N T  L I B R A R Y  S Y S T E M      "
e2e_expect_style 13 3 "fg=83 bg=16"
e2e_expect_style 10 5 "fg=231 bg=16"
e2e_expect_text 3 7 "────────────────────────────────────────────────────────────────────────────"
e2e_expect_style 3 7 "fg=130 bg=16"
e2e_expect_text 3 17 "────────────────────────────────────────────────────────────────────────────"
e2e_expect_text 3 18 "                            Marvessa  "
e2e_expect_style 31 18 "fg=83 bg=16"
e2e_expect_style 31 22 "fg=231 bg=16"
# The main screen still shows around the window.
e2e_expect_text 1 24 "╚═"
e2e_expect_text 3 1 "══════"

# A key: page 2, the order form, on a cleared inner window.
e2e_keys Space
e2e_expect_text 3 7 "         NAME :                        AGE :                SEX :        "
e2e_expect_text 3 8 "         RACE :        "
e2e_expect_text 3 9 "        D.O.B :                     HEIGHT :    CM       WEIGHT :    KG "
e2e_expect_text 3 10 "      COUNTRY : "
e2e_expect_text 3 11 "    CITY/TOWN :                 OCCUPATION : "
e2e_expect_text 3 12 "      ADDRESS :"
e2e_expect_text 3 13 "       E-MAIL :                    ICQ NO# :"
e2e_expect_text 3 14 "       README : (Not more than 50 words) "
e2e_expect_style 12 7 "fg=248 bg=16"
e2e_expect_text 3 3 "                                                                            "
e2e_expect_text 3 18 "────────────────────────────────────────────────────────────────────────────"
e2e_expect_text 3 19 "                Submit to : Marvessa  "
e2e_expect_style 30 19 "fg=83 bg=16"
e2e_expect_text 32 2 "<< REGISTRATION >>"

# A key: the window closes; the main screen and the menu are as they were,
# with the bar on the entry chosen.
e2e_keys Space
e2e_expect_no_text 32 2 "<< REGISTRATION >>"
same_screen() { [ "$(e2e_screen)" = "$main_screen" ]; }
e2e_until "the main screen did not come back as it was" same_screen
bar_on_row 9
e2e_expect_style 3 23 "fg=231 bg=19"
e2e_expect_style 40 17 "fg=227 bg=19"

# Escape: the quit dialog, its bar on "Yes".
e2e_keys Escape
e2e_expect_text 36 12 "╔══QUIT══╗"
e2e_expect_text 36 13 "║Yes     ║"
e2e_expect_text 36 14 "║No      ║"
e2e_expect_text 36 15 "╚════════╝"
e2e_expect_style 37 13 "fg=34 bg=248"
e2e_expect_style 44 13 "fg=34 bg=248"
e2e_expect_style 37 14 "fg=207 bg=16"
e2e_expect_style 36 12 "fg=130 bg=16"

# Enter answers "Yes": the closing screen, the shell going on at row 18.
e2e_keys Enter
e2e_wait_exit 0
e2e_expect_text 16 8 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_expect_text 34 12 "Version 3.01"
e2e_expect_text 1 17 "────────────────────────────────────────────────────────────────────────────────"
e2e_expect_text 1 18 "exit=0"
e2e_expect_cursor "7 18 1"
e2e_expect_no_text 1 19 "exit"
e2e_expect_terminal_restored
