#!/usr/bin/env bash
# One session while the pair is rebuilt under it: a card and a listing of
# the old edition, then, after eqls-rec build has replaced the pair with more
# persons and a bigger directory, the next card and listing wholly of the new
# one (a person past the old count found, every entry of the directory there).
source "$(dirname "$0")/lib.sh"

: "${EQLS_REC:?EQLS_REC must name the eqls-rec program}"

printf 'idno,name,city\n980001,ANA,LIMA\n980002,BO,LIMA\n' >"$E2E_DIR/old.csv"
printf 'idno,name,city\n980001,ANA,LIMA\n980002,BO,CUSCO\n980003,CY,LIMA\n980004,DI,CUSCO\n' \
    >"$E2E_DIR/new.csv"
"$EQLS_REC" build "$E2E_DIR/old.csv" --year 98 --out "$E2E_DATA" >/dev/null ||
    e2e_fail "the old pair was not built"

# The card of NAME, expected to show CITY, then back to the main menu.
card() {
    e2e_keys 1
    e2e_expect_text 57 6 "╔══Search record═══╗"
    e2e_keys N
    e2e_expect_text 21 14 "Enter Name:"
    e2e_type "$1"
    e2e_keys Enter
    e2e_expect_text 4 5 "NAME :$1"
    e2e_expect_text 7 11 "CITY/TOWN :$2"
    e2e_keys Space
    e2e_expect_text 57 6 "╔══Search record═══╗"
    e2e_keys Escape
    e2e_expect_text 26 7 "1. Search person record"
}

# The listing of DIRECTORY: NAMES on its first entry rows, the next row a
# filler row; then back to the main menu.
listing() {
    local directory=$1 row=5
    shift
    e2e_keys 2
    e2e_expect_screen_has "Press Page Down Key"
    e2e_type "$directory"
    e2e_keys Enter
    e2e_expect_text 1 1 "SEARCH: $directory"
    for name in "$@"; do
        e2e_expect_text 6 "$row" "$(printf '%-25s' "$name")"
        row=$((row + 2))
    done
    e2e_expect_text 6 "$row" "$(printf '%25s' '')"
    e2e_expect_text 1 50 "End of list."
    e2e_keys Space
    e2e_expect_text 26 7 "1. Search person record"
}

e2e_start 80 50 98
e2e_to_main_menu
card BO LIMA
listing LIMA ANA BO
"$EQLS_REC" build "$E2E_DIR/new.csv" --year 98 --out "$E2E_DATA" >/dev/null ||
    e2e_fail "the new pair was not built"
card DI CUSCO
listing CUSCO BO DI
card BO CUSCO
e2e_quit
exit 0
