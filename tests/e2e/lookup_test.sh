#!/usr/bin/env bash
# Entry 1 in an 80 x 25 terminal: the lookup menu, a name typed in small
# letters, an identifier completed after the year characters, a name
# picked in the name browser, each leading to the personal data card; the
# error boxes of a name and an identifier that no person has; and the card
# shown with both data files read-only, which are left as they were.
# Styles are in the terminal's colour numbers: light cyan 11 shows as 14,
# red 4 as 1, brown 6 as 3, light blue 9 as 12.
source "$(dirname "$0")/lib.sh"

e2e_fixture

# Start-up through the title screen to the lookup menu, the bar on "Name".
to_lookup_menu() {
    e2e_start_command 80 25 "$@" "$EQLS" 98
    e2e_to_main_menu
    e2e_keys 1
    lookup_menu 7
}

# The "Search record" window with the bar on row BAR (7 Name, 8 identifier).
lookup_menu() {
    e2e_expect_text 57 6 "╔══Search record═══╗"
    e2e_expect_text 57 7 "║Name              ║"
    e2e_expect_text 57 8 "║Quorvalent ID no. ║"
    e2e_expect_text 57 9 "╚══════════════════╝"
    local other=$((15 - $1))
    e2e_expect_style 58 "$1" "fg=34 bg=248"
    e2e_expect_style 75 "$1" "fg=34 bg=248"
    e2e_expect_style 58 "$other" "fg=207 bg=16"
    e2e_expect_style 57 6 "fg=130 bg=16"
}

name_entry() {
    e2e_expect_text 19 13 "╔══════════ Press Page Down key ═══════════╗"
    e2e_expect_text 21 14 "Enter Name:$1"
    e2e_expect_style 21 14 "fg=16 bg=248"
    e2e_expect_style 60 14 "fg=227 bg=16"
    e2e_expect_cursor "$((32 + ${#1})) 14 1"
}

# The card of one person: name, identifier, race, age, sex (M or F), state,
# height, city, occupation, e-mail, first readme line, each at its cell.
expect_card() {
    local sex="SEX :  Male X Female"
    [ "$4" = M ] && sex="SEX :X Male   Female"
    e2e_expect_text 14 3 "E A S Y  Q U O R V A L E N T  P E R S O N A L  D A T A"
    e2e_expect_text 4 5 "NAME :$1"
    e2e_expect_text 53 5 "REFERENCE NO. : 98-$2"
    e2e_expect_text 12 7 "RACE :$3"
    e2e_expect_text 57 7 "$sex"
    e2e_expect_text 46 7 "AGE :$5"
    e2e_expect_text 3 9 "STATE/COUNTRY :$6"
    e2e_expect_text 43 9 "HEIGHT :$7 CM"
    e2e_expect_text 7 11 "CITY/TOWN :$8"
    e2e_expect_text 39 11 "OCCUPATION :$9"
    e2e_expect_text 3 13 "EMAIL/ADDRESS :${10}"
    e2e_expect_text 5 16 "README:"
    e2e_expect_text 5 17 "${11}"
    e2e_expect_text 2 2 "╔══════"
    e2e_expect_text 79 22 "╝"
    e2e_expect_style 2 2 "fg=63 bg=16"
    e2e_expect_style 14 3 "fg=87 bg=16"
    e2e_expect_style 4 5 "fg=231 bg=16"
    local cell
    for cell in "10 5" "72 5" "18 7" "51 7" "18 9" "51 11" "18 13" "5 17"; do
        # shellcheck disable=SC2086  # column and row
        e2e_expect_style $cell "fg=83 bg=16"
    done
    e2e_expect_cursor_hidden
}

castello=("CASTELLO, IRIS" B20003 MAINLANDER F 29 ORMAND 170 LISK NURSE
    iris@example.net "Reads everything, plays the cello.")
moravec=("MORAVEC, TEO" 98V014 HIGHLANDER M 34 VESTMARK 174 KELDHAVEN CLERK
    resident14@example.org "Lives in Vestmark.")
adams=("ADAMS, NORA" A10001 ISLANDER F 34 "NEW VALDER" 165 "PORT ELWEN" TEACHER
    nora.adams@example.org "Likes long walks by the sea.")

# A key closes the card; the lookup menu comes again, the bar on "Name".
close_card() {
    e2e_keys Space
    e2e_expect_no_text 14 3 "E A S Y  Q U O R V A L E N T  P E R S O N A L"
    lookup_menu 7
}

# Escape in the lookup menu: the main menu, then quit.
leave_and_quit() {
    e2e_keys Escape
    e2e_expect_no_text 57 6 "╔══Search record"
    e2e_expect_text 25 6 "╔═════<< Easy Marvessa  >>═════╗"
    e2e_expect_style 26 7 "fg=127 bg=248"
    e2e_keys 4 Y
    e2e_wait_exit 0
    e2e_expect_text 1 18 "exit=0"
    e2e_expect_terminal_restored
}

error_box() {
    e2e_expect_text 21 11 "╔═══════════════!ERROR!════════════════╗"
    e2e_expect_text 22 12 "$1"
    e2e_expect_style 22 12 "fg=227 bg=124"
    e2e_keys Space
    e2e_expect_no_text 22 12 "$1"
}

# By name, typed in small letters: the stored capitals match.
to_lookup_menu
e2e_keys N
name_entry ""
e2e_type "castello, iris"
name_entry "castello, iris"
e2e_keys Enter
expect_card "${castello[@]}"
close_card

# A name nobody has: the error box; after a key the field again, holding it.
e2e_keys N
name_entry ""
e2e_type "nobody"
e2e_keys Enter
error_box "No such Person!"
name_entry "nobody"
e2e_keys Escape
e2e_expect_no_text 21 14 "Enter Name:"
lookup_menu 7

# By identifier: the field starts with the year characters.
e2e_keys R
e2e_expect_text 24 13 "╔════════════════════════════════╗"
e2e_expect_text 26 14 "Enter Quorvalent ID no :98    "
e2e_expect_style 50 14 "fg=227 bg=16"
e2e_expect_cursor "52 14 1"
lookup_menu 8
e2e_type V014
e2e_expect_text 50 14 "98V014"
e2e_keys Enter
expect_card "${moravec[@]}"
close_card

# An identifier nobody has: the error box, then the lookup menu, its bar
# still on the identifier.
e2e_keys R
e2e_expect_text 26 14 "Enter Quorvalent ID no :98"
e2e_type V099
e2e_keys Enter
error_box "Q.I.D record not found!"
e2e_expect_no_text 26 14 "Enter Quorvalent"
lookup_menu 8
leave_and_quit

# Both files read-only, and unwritable for eqls even when the test runs as
# root (which the permission bits alone would not stop).
cp "$E2E_DATA/mas98.rec" "$E2E_DATA/sub98.rec" "$E2E_DIR"
chmod 0444 "$E2E_DATA/mas98.rec" "$E2E_DATA/sub98.rec"
read_only=()
no_override=-dac_override,-dac_read_search,-fowner
[ "$(id -u)" = 0 ] && read_only=(setpriv "--bounding-set=$no_override" --)
# shellcheck disable=SC2016  # expanded by that shell
"${read_only[@]}" sh -c 'cd "$1" && ! test -w mas98.rec && ! test -w sub98.rec' sh "$E2E_DATA" ||
    e2e_fail "could not make the data files unwritable for eqls"

to_lookup_menu "${read_only[@]}"
e2e_keys N
e2e_type "castello, iris"
e2e_keys Enter
expect_card "${castello[@]}"
close_card

# Page Down in the name field: the name browser in name order; the name
# under the bar lands in the field.
e2e_keys N
name_entry ""
e2e_keys NPage
e2e_expect_text 3 3 "ABERNATHY, COLM"
e2e_expect_text 3 4 "ADAMS, NORA"
e2e_expect_text 3 5 "BIRKELAND, ODA"
e2e_expect_style 3 3 "fg=207 bg=248"
e2e_keys Down
e2e_expect_style 3 4 "fg=207 bg=248"
e2e_expect_style 3 3 "fg=34 bg=16"
e2e_keys Enter
e2e_expect_no_text 3 3 "ABERNATHY"
name_entry "ADAMS, NORA"
e2e_keys Enter
expect_card "${adams[@]}"
close_card
leave_and_quit

for file in mas98.rec sub98.rec; do
    cmp -s "$E2E_DATA/$file" "$E2E_DIR/$file" || e2e_fail "$file changed"
done
[ "$(stat -c %a "$E2E_DATA/mas98.rec" "$E2E_DATA/sub98.rec")" = $'444\n444' ] ||
    e2e_fail "the data files' modes changed"
