# shellcheck shell=bash
# The listing's rows as the report draws them, for the listing tests, and
# the fixture's directories as the report lists them (in name order).
#   source "$(dirname "$0")/listing_rows.sh"

# VESTMARK's persons in name order: name;identifier;age;sex;city.
vestmark=(
    "ABERNATHY, COLM;98V021;41;F;OSTRA" "BIRKELAND, ODA;98V022;42;M;MIRELOW"
    "CARVALHO, LIV;98V023;43;F;KELDHAVEN" "DRUMMOND, FINN;98V024;44;M;OSTRA"
    "GARROW, ELIN;98V002;22;M;KELDHAVEN" "HALVERSEN, PIA;98V004;24;M;MIRELOW"
    "INGRAM, OSWIN;98V006;26;M;OSTRA" "JARVEN, LUCA;98V008;28;M;KELDHAVEN"
    "KOVAR, MIRA;98V010;30;M;MIRELOW" "LINDQVIST, EDA;98V012;32;M;OSTRA"
    "MORAVEC, TEO;98V014;34;M;KELDHAVEN" "NAKASHIMA, RIO;98V016;36;M;MIRELOW"
    "OKONJO, BELA;98V018;38;M;OSTRA" "PELLETIER, ANSEL;98V020;40;M;KELDHAVEN"
    "QUARRIE, DOT;98V019;39;F;MIRELOW" "RASMUSSEN, KAI;98V017;37;F;KELDHAVEN"
    "SALVADORI, UNA;98V015;35;F;OSTRA" "TREMBLAY, JUDE;98V013;33;F;MIRELOW"
    "UMBERS, GWEN;98V011;31;F;KELDHAVEN" "VASQUEZ, ROLF;98V009;29;F;OSTRA"
    "WEXLER, SIV;98V007;27;F;MIRELOW" "XANDER, MILO;98V005;25;F;KELDHAVEN"
    "YOSHIDA, NELL;98V003;23;F;OSTRA" "ZAMORA, IVO;98V001;21;F;MIRELOW"
)

# A separator row: blanks with bars at columns 1, 5, 33, 40, 44, 51, 58, 80.
separator=$(printf '|%3s|%27s|%6s|%3s|%6s|%6s|%21s|' "" "" "" "" "" "" "")
headings="|No. Name                       |QIDNo.|Age|Male  |Female| City/Town           |"
closing=$(printf 'End of list.%37sENTER < SPACEBAR > TO CONTINUE ' '')
blank_row=$(printf '%80s' '')

# The entry row numbered N for a person "name;identifier;age;sex;city".
report_row() {
    local name id age sex city male="" female=""
    IFS=';' read -r name id age sex city <<<"$2"
    [ "$sex" = M ] && male=X
    [ "$sex" = F ] && female=X
    printf '|%3d|%-27s|%-6s|%3s|%4s  |%4s  |%-21s|' "$1" "$name" "$id" "$age" "$male" "$female" "$city"
}
# Entry row N (1-based) of VESTMARK's listing.
entry_row() { report_row "$1" "${vestmark[$1 - 1]}"; }
# Filler row N: the number and the bars.
filler_row() { printf '|%3d%s' "$1" "${separator:4}"; }

# The report of directory NAME (as typed) listing ENTRIES...: every row of
# every page, 50 to a page, into `report`; the number of pages into `pages`.
build_report() {
    local name=$1 p j num rows
    shift
    local entries=("$@")
    pages=$((${#entries[@]} / 23 + 1))
    report=()
    for ((p = 0; p < pages; p++)); do
        report+=("$(printf '%-47s%-33s' "SEARCH: $name" "QUORVALENT  INFORMATION  LISTING")"
            "$blank_row" "$headings" "$separator")
        rows=$((p == pages - 1 ? 22 : 23))
        for ((j = 0; j < rows; j++)); do
            num=$((23 * p + j + 1))
            if ((num <= ${#entries[@]})); then
                report+=("$(report_row "$num" "${entries[num - 1]}")")
            else
                report+=("$(filler_row "$num")")
            fi
            report+=("$separator")
        done
        ((p == pages - 1)) && report+=("$blank_row" "$closing")
    done
}

# Whether the screen that SCREEN (a command) prints, one line of 80
# columns a row, shows rows FIRST to LAST of page P (0-based) of `report`
# from its top and, on its row ROWS, NOTE (no note when NOTE is empty).
part_shown() {
    local screen=$1 p=$2 first=$3 last=$4 rows=$5 note=$6 r shown
    mapfile -t shown < <("$screen")
    for ((r = first; r <= last; r++)); do
        [ "${shown[r - first]}" = "${report[p * 50 + r - 1]}" ] || return 1
    done
    [ -z "$note" ] || [ "${shown[rows - 1]}" = "$(printf '%-80s' "$note")" ]
}
