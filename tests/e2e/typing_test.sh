#!/usr/bin/env bash
# Keys as people type them: a byte that makes no character is dropped by
# itself and the key after it counts; a name with an accented letter typed
# into the name field in a UTF-8 locale finds its person, and the same
# letter is ignored outside one.
source "$(dirname "$0")/lib.sh"

: "${EQLS_REC:?EQLS_REC must name the eqls-rec program}"

# A stray byte at the main menu, then 4: the quit dialog opens.
e2e_fixture
for case in "C.UTF-8 ff" "C.UTF-8 80" "C.UTF-8 c3" "C.UTF-8 e2 96" "C c3 a9"; do
    read -r locale bytes <<<"$case"
    E2E_LOCALE=$locale e2e_start 80 25 98
    e2e_to_main_menu
    # shellcheck disable=SC2086  # one argument a byte
    e2e_keys -H $bytes
    e2e_quit
done

# The sample directory, whose names hold code page 437 letters.
rm -f "$E2E_DATA"/*.rec
"$EQLS_REC" build "$(dirname "$0")/../../sample/profiles.csv" --year 98 --out "$E2E_DATA" >/dev/null ||
    e2e_fail "eqls-rec build failed"

to_name_field() {
    e2e_to_main_menu
    e2e_keys 1
    e2e_expect_text 58 7 "Name              "
    e2e_keys N
    e2e_expect_text 21 14 "Enter Name:"
}

e2e_start 80 25 98
to_name_field
e2e_type "Guadalupe Hernández"
e2e_expect_text 21 14 "Enter Name:Guadalupe Hernández "
e2e_expect_cursor "51 14 1"
e2e_keys Enter
e2e_expect_text 4 5 "NAME :Guadalupe Hernández"
e2e_expect_text 53 5 "REFERENCE NO. : 98-980003"
e2e_keys Space Escape
e2e_expect_text 26 7 "1. Search person record"
e2e_quit

E2E_LOCALE=C e2e_start 80 25 98
to_name_field
e2e_type "Guadalupe Hernández"
e2e_expect_text 21 14 "Enter Name:Guadalupe Hernndez "
e2e_keys Enter
e2e_expect_text 22 12 "No such Person!"
e2e_keys Space Escape Escape
e2e_expect_text 26 7 "1. Search person record"
e2e_quit
