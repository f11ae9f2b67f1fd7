#!/usr/bin/env bash
# Terminals of 22 and 23 rows, as tmux's status bar leaves of a window of 23
# or 24: every 25-row screen is shown from its first row down, exactly as
# at 25 rows (the title, the main menu, a card, both registration pages),
# and the keys work as there; the listing shows its pages in parts of one
# row less than the terminal. The same started so and resized so. Below 22
# rows, and below 80 columns, the notice of the size needed, the listing's
# parts too.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listing_rows.sh"

e2e_fixture
build_report VESTMARK "${vestmark[@]}"
notice="eqls needs a terminal of 80 x 25"

# Each screen's first ROWS rows as eqls shows them at 80 x 25, by name.
declare -A picture
# The screen now must be the first rows of picture NAME (at 25 rows, takes
# it); no notice on the last row.
shows() {
    local name=$1 rows=$2
    if [ "$rows" = 25 ]; then
        picture[$name]=$(e2e_screen)
        return
    fi
    local want
    want=$(head -"$rows" <<<"${picture[$name]}")
    e2e_poll _shows_now "$want" || {
        diff <(echo "$want") <(e2e_screen) >&2
        e2e_fail "at $rows rows, '$name' is not the first $rows rows of it at 25"
    }
}
_shows_now() { [ "$(e2e_screen)" = "$1" ]; }

expect_part() {
    e2e_until "page $(($1 + 1)): rows $2-$3 with '$5' on row $4" part_shown e2e_screen "$@"
}

# Walks every screen at ROWS rows (started at START rows and resized).
walk() {
    local rows=$1 start=$2
    e2e_start 80 "$start" 98
    e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
    [ "$start" = "$rows" ] || e2e_resize 80 "$rows"
    sleep 0.2
    shows title "$rows"
    e2e_keys Enter
    e2e_expect_text 26 7 "1. Search person record"
    sleep 0.2
    shows main-menu "$rows"
    e2e_keys 1 N
    e2e_expect_screen_has "Enter Name:"
    e2e_type "adams, nora"
    e2e_keys Enter
    e2e_expect_text 4 5 "NAME :ADAMS, NORA"
    sleep 0.2
    shows card "$rows"
    e2e_keys Space
    e2e_expect_no_text 4 5 "NAME :ADAMS, NORA"
    e2e_keys Escape
    e2e_expect_text 26 7 "1. Search person record"
    e2e_keys 3
    e2e_expect_screen_has "<< REGISTRATION >>"
    sleep 0.2
    shows registration-1 "$rows"
    e2e_keys Enter
    e2e_expect_screen_has "README : (Not more than 50 words)"
    sleep 0.2
    shows registration-2 "$rows"
    e2e_keys Enter
    e2e_expect_text 26 7 "1. Search person record"
    e2e_keys 2
    e2e_expect_text 21 14 "Search Directory :"
    e2e_type VESTMARK
    e2e_keys Enter
    if [ "$rows" = 25 ]; then
        expect_part 0 1 24 25 "rows 1-24 of 50 - any key: the rest"
    else
        local size=$((rows - 1))
        expect_part 0 1 "$size" "$rows" "rows 1-$size of 50 - any key: the rest"
        e2e_keys Space
        expect_part 0 "$rows" $((2 * size)) "$rows" "rows $rows-$((2 * size)) of 50 - any key: the rest"
        e2e_keys Space
        expect_part 0 $((51 - size)) 50 "$rows" "rows $((51 - size))-50 of 50"
        e2e_keys Space
        expect_part 1 1 "$size" "$rows" "rows 1-$size of 50 - any key: the rest"
    fi
    e2e_quit_from_listing
}

# Through the rest of the listing with Space, then quit.
e2e_quit_from_listing() {
    local n
    for ((n = 0; n < 8; n++)); do
        _e2e_text_at 26 7 "1. Search person record" && break
        e2e_keys Space
        sleep 0.2
    done
    e2e_expect_text 26 7 "1. Search person record"
    e2e_quit
}

walk 25 25
for rows in 23 22; do
    walk "$rows" "$rows"
    walk "$rows" 25
done

# Too small: the notice, at start and after a resize alike.
e2e_start 80 21 98
e2e_expect_text 1 21 "$notice (this one is 80 x 21)"
e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"
e2e_keys Enter
e2e_expect_text 26 7 "1. Search person record"
e2e_expect_text 1 21 "$notice (this one is 80 x 21)"
e2e_resize 80 22
e2e_expect_no_text 1 21 "$notice"
e2e_expect_text 1 22 "║──────"
e2e_keys 2
e2e_expect_text 21 14 "Search Directory :"
e2e_type VESTMARK
e2e_keys Enter
expect_part 0 1 21 22 "rows 1-21 of 50 - any key: the rest"
e2e_resize 60 25
e2e_expect_text 1 25 "$notice (this one is 60 x 25)"
e2e_resize 60 15
e2e_expect_text 1 15 "$notice (this one is 60 x 15)"
e2e_resize 80 25
e2e_expect_text 1 25 "rows "
e2e_quit_from_listing

e2e_start 60 25 98
e2e_expect_text 1 25 "$notice (this one is 60 x 25)"
e2e_keys Enter
e2e_expect_text 1 25 "$notice (this one is 60 x 25)"
e2e_keys 2
e2e_expect_text 21 14 "Search Directory :"
e2e_type VESTMARK
e2e_keys Enter
e2e_expect_text 1 1 "SEARCH: VESTMARK"
e2e_expect_text 1 25 "$notice (this one is 60 x 25)"
e2e_quit_from_listing
