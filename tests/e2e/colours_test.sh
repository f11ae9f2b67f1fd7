#!/usr/bin/env bash
# The colour sequences sent for each of the 16 colours, by terminal
# description, --colors=terminal and NO_COLOR, read from the bytes a
# pseudo-terminal receives (colour_bytes.py holds the table); and the main
# menu in an xterm-256color pane, in the fixed palette entries.
source "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
: "${EQLS_COLOUR_CHART:?EQLS_COLOUR_CHART must name the colour chart}"
python3 "$E2E_LIB/colour_bytes.py" "$EQLS_COLOUR_CHART" || e2e_fail "the colour table"

# The main menu on xterm-256color, whole: its text, then its colours in
# the fixed palette entries (Y yellow 227 on blue 19, C light cyan 87 and
# W white 231 on blue, g light green 83 on black 16, b brown 130 on black,
# m magenta 127 on light grey 248; B and K blanks on blue and on black;
# - no cell drawn).
e2e_fixture
E2E_TERM=xterm-256color e2e_start 80 25 98
e2e_to_main_menu
cat >"$E2E_DIR/menu.text" <<'PICTURE'
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║         E A S Y   Q U O R V A L E N T   L I B R A R Y   S Y S T E M          ║
║                                                                              ║
║                                                                              ║
║                       ╔═════<< Easy Marvessa  >>═════╗                       ║
║                       ║1. Search person record       ║                       ║
║                       ║2. Search directory record    ║                       ║
║                       ║3. Registration               ║                       ║
║                       ║4. Quit                       ║                       ║
║                       ╚══════════════════════════════╝                       ║
║                       ENTER  Continue      ESC  Return                       ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║──────────────────────────────────────────────────────────────────────────────║
║                        This Software Is Designed By :                        ║
║                               M A R V E S S A                                ║
║──────────────────────────────────────────────────────────────────────────────║
║        Profiles of people who want to be found, published every year.        ║
║──────────────────────────────────────────────────────────────────────────────║
║ Easy Quorvalent Library System                                  Version 3.01 ║
╚══════════════════════════════════════════════════════════════════════════════╝

PICTURE
cat >"$E2E_DIR/menu.styles" <<'PICTURE'
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YYYYYYYYCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBbbbbbbggggggggggggggggggggbbbbbbBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmbBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBbggggggggggggggggggggggggggggggbBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBbgggggggggggggggKKKKKKKKKKKKKKKbBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBbgggggggKKKKKKKKKKKKKKKKKKKKKKKbBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBYYYYYYYWWWWWWWWYYYYYYYYYYYWWWWWWBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YBBBBBBBBBBBBBBBBBBBBBBBBCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCBBBBBBBBBBBBBBBBBBBBBBBBY
YBBBBBBBBBBBBBBBBBBBBBBBBBCCCCCCCCCCCCCCCCCCCCCBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBWWWWWWWWWWWWYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
--------------------------------------------------------------------------------
PICTURE
menu_styles() {
    e2e_tmux capture-pane -p -e -N -t "$E2E_TARGET" | python3 "$E2E_LIB/screen_styles.py" \
        "Y=fg=227 bg=19" "C=fg=87 bg=19" "W=fg=231 bg=19" "g=fg=83 bg=16" "b=fg=130 bg=16" \
        "m=fg=127 bg=248" "B=fg=default bg=19" "K=fg=default bg=16"
}
same_text() { [ "$(e2e_screen)" = "$(cat "$E2E_DIR/menu.text")" ]; }
e2e_poll same_text || e2e_fail "the main menu's text: $(diff <(e2e_screen) "$E2E_DIR/menu.text")"
diff <(menu_styles) "$E2E_DIR/menu.styles" >&2 || e2e_fail "the main menu's colours differ (above: < shown, > expected)"
e2e_quit
