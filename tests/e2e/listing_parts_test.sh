#!/usr/bin/env bash
# The 80 x 50 report on terminals of 24 and 25 rows, which tmux does not
# grow on the report's request: each page in parts of the terminal's rows
# less one, the note on the last row naming the rows shown, every key there
# only moving on (Space, Enter, Escape and Down in turn); a directory of one
# page, one of exactly one full page (and the closing page after it) and one
# of three pages; the main menu after each. Then a resize to 80 x 50 in the
# middle of a page, which shows it whole, and back, which goes on with the
# rows not yet seen. Last, the window-size requests the terminal receives.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listing_rows.sh"

e2e_fixture 98 --full-pages

new_valder=("ADAMS, NORA;A10001;34;F;PORT ELWEN" "BRENNAN, TOMAS;A10002;41;M;HARROWGATE")
quellmark=()
for ((n = 1; n <= 23; n++)); do
    quellmark+=("$(printf 'QUELL, P%02d;98Q0%02d;%d;%s;' "$n" "$n" $((40 + n)) "$([ $((n % 2)) = 1 ] && echo M || echo F)")")
done
highlander=("${vestmark[@]:0:15}" "${quellmark[@]}" "${vestmark[@]:15}")

expect_part() {
    e2e_until "page $(($1 + 1)): rows $2-$3 with '$5' on row $4" part_shown e2e_screen "$@"
}

keys=(Space Enter Escape Down)
pressed=0
next_key() {
    e2e_keys "${keys[pressed % 4]}"
    pressed=$((pressed + 1))
}

main_menu_with_bar_on_2() {
    e2e_expect_text 25 6 "╔═════<< Easy Marvessa  >>═════╗"
    e2e_expect_text 3 23 "Easy Quorvalent Library System"
    e2e_expect_style 26 8 "fg=127 bg=248"
}

# From the main menu, lists directory NAME on a terminal of ROWS rows and
# goes through every part of every page of it.
list_in_parts() {
    local rows=$1 name=$2 p part first last note
    shift 2
    build_report "$name" "$@"
    e2e_keys 2
    e2e_expect_text 21 14 "Search Directory :"
    e2e_type "$name"
    e2e_keys Enter
    for ((p = 0; p < pages; p++)); do
        for part in 1 2 3; do
            case $rows.$part in
            24.1) first=1 last=23 ;; 24.2) first=24 last=46 ;; 24.3) first=28 last=50 ;;
            25.1) first=1 last=24 ;; 25.2) first=25 last=48 ;; 25.3) first=27 last=50 ;;
            esac
            note="rows $first-$last of 50"
            [ "$part" = 3 ] || note+=" - any key: the rest"
            expect_part "$p" "$first" "$last" "$rows" "$note"
            e2e_expect_style 1 "$rows" "fg=7 bg=0 reverse"
            next_key
        done
    done
    main_menu_with_bar_on_2
    e2e_expect_no_text 1 "$rows" "rows "
}

for rows in 24 25; do
    e2e_start 80 "$rows" 98
    e2e_to_main_menu
    list_in_parts "$rows" "new valder" "${new_valder[@]}"
    list_in_parts "$rows" QUELLMARK "${quellmark[@]}"
    list_in_parts "$rows" highlander "${highlander[@]}"
    e2e_quit
done

# Grown to 80 x 50 on the second part of page 1: the page whole, no note; a
# key turns it; shrunk on page 2, all of which was seen: its last part; its
# key ends the report.
e2e_start 80 24 98
e2e_to_main_menu
build_report VESTMARK "${vestmark[@]}"
e2e_keys 2
e2e_expect_text 21 14 "Search Directory :"
e2e_type VESTMARK
e2e_keys Enter
expect_part 0 1 23 24 "rows 1-23 of 50 - any key: the rest"
e2e_keys Space
expect_part 0 24 46 24 "rows 24-46 of 50 - any key: the rest"
e2e_resize 80 50
expect_part 0 1 50 50 ""
e2e_keys Space
expect_part 1 1 50 50 ""
e2e_resize 80 24
expect_part 1 28 50 24 "rows 28-50 of 50"
e2e_keys Space
main_menu_with_bar_on_2
e2e_quit

# The window-size requests, as the terminal receives them (ESC as "E"): a
# terminal of 100 x 24 is asked for 100 x 50 and, unchanged at the end, for
# nothing more; one that grew to 80 x 50 is asked for 80 x 24 after the
# report; one of 80 x 50 is asked nothing.
requests_of() { grep -ao $'\033\\[8;[0-9]*;[0-9]*t' "$1" | tr '\033' E | tr '\n' ' '; }
# COLS ROWS GROW EXPECTED: the report of NEW VALDER (one page) gone through
# with Space, at 24 or 50 rows; with GROW "grow" the terminal grows to 50
# rows on the report's first part, as one that honours the request does.
expect_requests() {
    local cols=$1 rows=$2 grow=$3 log=$E2E_DIR/requests.$1x$2.$3 got
    e2e_start "$cols" "$rows" 98
    e2e_record "$log"
    e2e_to_main_menu
    e2e_keys 2
    e2e_expect_text 21 14 "Search Directory :"
    e2e_type "new valder"
    e2e_keys Enter
    e2e_expect_text 1 1 "SEARCH: new valder"
    if [ "$grow" = grow ]; then
        e2e_resize "$cols" 50
        e2e_expect_text 1 50 "End of list."
    elif [ "$rows" = 24 ]; then
        for part in "1-23" "24-46"; do
            e2e_expect_text 1 24 "rows $part of 50"
            e2e_keys Space
        done
        e2e_expect_text 1 24 "rows 28-50 of 50"
    else
        e2e_expect_text 1 50 "End of list."
    fi
    e2e_keys Space
    main_menu_with_bar_on_2
    e2e_quit
    e2e_stop_recording
    got=$(requests_of "$log")
    [ "$got" = "$4" ] || e2e_fail "at $cols x $2 ($grow): requests '$got', expected '$4'"
}
expect_requests 100 24 stay "E[8;50;100t "
expect_requests 80 24 grow "E[8;50;80t E[8;24;80t "
expect_requests 80 50 stay ""
