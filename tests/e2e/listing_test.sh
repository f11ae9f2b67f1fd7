#!/usr/bin/env bash
# Entry 2: a directory of 24 persons listed on the 80 x 50 report, page by
# page, in an 80 x 50 terminal; the directory browser filling the field;
# and the report started in an 80 x 25 terminal, which shows its first
# part with a note of the rows shown, and all of it once the terminal grows
# (listing_parts_test.sh goes through the parts).
# Styles are in the terminal's colour numbers, the fixed palette entries of
# a 256-colour terminal: light cyan 11 shows as 87, blue 1 as 19 (the
# closing line's light green on blue is fg=83 bg=19).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listing_rows.sh"

e2e_fixture

# The page header on rows 1-4 for the directory name as typed.
page_header() {
    e2e_expect_text 1 1 "SEARCH: $1"
    e2e_expect_text 48 1 "QUORVALENT  INFORMATION  LISTING"
    e2e_expect_text 1 2 "$(printf '%80s' '')"
    e2e_expect_text 1 3 "$headings"
    e2e_expect_text 1 4 "$separator"
    e2e_expect_style 1 1 "fg=83 bg=16"
    e2e_expect_style 48 1 "fg=83 bg=16"
    e2e_expect_style 34 3 "fg=83 bg=16"
}

# Rows FROM to TO of page 1 (entries 1-23 on rows 5, 7, ..., 49).
first_page_rows() {
    local row
    for ((row = $1; row <= $2; row += 2)); do
        e2e_expect_text 1 "$row" "$(entry_row $(((row - 3) / 2)))"
        e2e_expect_text 1 "$((row + 1))" "$separator"
    done
}

# The last page: entry 24, filler rows 25-45, row 49 blank, the closing line
# in light green on blue on row 50 with its last column left alone.
last_page() {
    e2e_expect_text 1 5 "$(entry_row 24)"
    local row
    for ((row = 7; row <= 47; row += 2)); do
        e2e_expect_text 1 "$row" "$(filler_row $(((row + 43) / 2)))"
        e2e_expect_text 1 "$((row + 1))" "$separator"
    done
    e2e_expect_text 1 49 "$(printf '%80s' '')"
    e2e_expect_text 1 50 "$(printf 'End of list.%37sENTER < SPACEBAR > TO CONTINUE ' '')"
    e2e_expect_style 1 50 "fg=83 bg=19"
    e2e_expect_style 79 50 "fg=83 bg=19"
    e2e_expect_style 80 50 "fg=87 bg=16"
    page_header "$1"
}

main_menu_with_bar_on() {
    e2e_expect_text 25 6 "╔═════<< Easy Marvessa  >>═════╗"
    e2e_expect_style 26 "$1" "fg=127 bg=248"
}

to_entry_window() {
    e2e_start "$1" "$2" 98
    e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    e2e_keys Enter
    main_menu_with_bar_on 7
    e2e_expect_text 80 24 "╝"
    main_screen=$(e2e_screen)
    e2e_keys 2
    e2e_expect_text 19 13 "╔══════════ Press Page Down Key ═══════════╗"
    e2e_expect_text 21 14 "Search Directory :                       "
    e2e_expect_style 21 14 "fg=16 bg=248"
    e2e_expect_style 39 14 "fg=227 bg=16"
    e2e_expect_style 60 14 "fg=227 bg=16"
    e2e_expect_cursor "39 14 1"
}

# After the closing line's key: the 80 x 25 main screen as it was before
# entry 2, the bar on it; then quit.
back_and_quit() {
    e2e_expect_no_text 1 50 "End of list."
    same_screen() { [ "$(e2e_screen)" = "$main_screen" ]; }
    e2e_until "the main screen did not come back as it was" same_screen
    main_menu_with_bar_on 8
    e2e_keys 4 Y
    e2e_wait_exit 0
    e2e_expect_text 1 18 "exit=0"
    e2e_expect_terminal_restored
}

# In an 80 x 50 terminal, the name typed in small letters.
to_entry_window 80 50
e2e_type vestmark
e2e_expect_text 39 14 "vestmark"
e2e_keys Enter
# Row 50 first: once it is drawn, the header must still be on rows 1-3.
e2e_expect_text 1 50 "$separator"
page_header vestmark
first_page_rows 5 49
e2e_expect_style 1 5 "fg=87 bg=16"
e2e_expect_style 6 5 "fg=87 bg=16"
e2e_expect_style 80 50 "fg=87 bg=16"
e2e_expect_cursor_hidden
e2e_keys Space
last_page vestmark
e2e_keys Space
back_and_quit

# In an 80 x 25 terminal: a name that is no directory, then Page Down in
# the field, the directory browser, and its pick in the field.
to_entry_window 80 25
e2e_type nowhere
e2e_keys Enter
e2e_expect_text 21 11 "╔═══════════════!ERROR!════════════════╗"
e2e_expect_text 22 12 "No Such Directory!"
e2e_keys Space
e2e_expect_no_text 22 12 "No Such Directory!"
e2e_expect_text 21 14 "Search Directory :nowhere"
e2e_keys NPage
e2e_expect_text 2 2 "╔═══════════════════════╗"
e2e_expect_text 2 3 "║BAKER                  ║"
e2e_expect_text 2 4 "║CLERK                  ║"
e2e_expect_text 2 20 "║PORT ELWEN             ║"
e2e_expect_text 2 21 "╚═══════════════════════╝"
e2e_expect_style 3 3 "fg=207 bg=248"
e2e_expect_style 25 3 "fg=207 bg=248"
e2e_expect_style 3 4 "fg=34 bg=16"
# Page Down in the browser: its last page, the bar on the last name.
e2e_keys NPage
e2e_expect_text 2 20 "║VESTMARK               ║"
e2e_expect_text 2 3 "║FORESTER               ║"
e2e_expect_style 3 20 "fg=207 bg=248"
e2e_keys Enter
e2e_expect_no_text 2 2 "╔═══════════════════════╗"
e2e_expect_text 21 14 "Search Directory :VESTMARK               "
e2e_expect_cursor "47 14 1"

# Too short for the report: its first part and the note on the last row.
e2e_keys Enter
e2e_expect_text 1 25 "rows 1-24 of 50 - any key: the rest"
e2e_expect_style 1 25 "fg=7 bg=0 reverse"
page_header VESTMARK
first_page_rows 5 23
e2e_expect_text 1 24 "$separator"
# Grown to 50 rows: the whole page, the note gone.
e2e_resize 80 50
e2e_expect_text 1 50 "$separator"
first_page_rows 5 49
page_header VESTMARK
e2e_keys Space
last_page VESTMARK
e2e_keys Space
# Back at 80 x 25: the main screen fits, no notice.
e2e_expect_no_text 1 50 "End of list."
e2e_resize 80 25
e2e_expect_text 1 24 "╚═════"
e2e_expect_text 1 25 "$(printf '%80s' '')"
e2e_expect_text 3 23 "Easy Quorvalent Library System"
main_menu_with_bar_on 8
e2e_keys 4 Y
e2e_wait_exit 0
e2e_expect_text 1 18 "exit=0"
e2e_expect_terminal_restored
