#!/usr/bin/env bash
# How eqls leaves the terminal to the shell: on a light background the rows
# from the prompt down are in the terminal's own colours while the closing
# screen keeps its own; the cursor's style is given back as the terminal's
# own where eqls changed it and left alone where it did not; a resume
# resets no palette and erases no line of the shell's.
source "$(dirname "$0")/lib.sh"

e2e_fixture
echo "set -g window-style bg=colour231" >>"$E2E_DIR/tmux.conf"

# What the pane receives from now on goes to FILE.
record() { e2e_tmux pipe-pane -t "$E2E_TARGET" "cat >>'$1'"; }
stop_recording() { e2e_tmux pipe-pane -t "$E2E_TARGET"; }
# The bytes of FILE from OFFSET on, with ESC written as "E".
recorded() { tail -c "+$(($2 + 1))" "$1" | tr '\033' E; }
size_of() { stat -c %s "$1"; }

# The closing screen in its colours, the rows from the prompt down in the
# terminal's default background.
e2e_start 80 25 98
e2e_to_main_menu
e2e_quit
e2e_expect_style 16 8 "fg=83 bg=16"
e2e_expect_style 1 14 "fg=83 bg=16"
e2e_expect_style 80 17 "fg=83 bg=16"
# A cleared cell is left out of the capture: no cell there is a default one.
default_cell() { [[ "$(e2e_style "$1" "$2")" =~ ^(no\ cell|fg=default\ bg=default)$ ]]; }
for row in 18 19 21 25; do
    for col in 10 40 80; do
        default_cell "$col" "$row" ||
            e2e_fail "column $col of row $row in '$(e2e_style "$col" "$row")', not the default colours"
    done
done

# After Ctrl-Z and fg the leaving is as clean: quitting or a terminate
# leaves the shell's line and the rows below it in the default colours, and
# the last attributes the program sends are the terminal's own.
# The last attribute sequence the pane got before the shell's "exit=".
last_sgr() {
    local bytes
    bytes=$(recorded "$1" 0)
    grep -oE 'E\[[0-9;]*m' <<<"${bytes%%exit=*}" | tail -1
}
for how in quit TERM; do
    log=$E2E_DIR/suspended-$how.bytes
    e2e_start 80 25 98
    record "$log"
    e2e_to_main_menu
    e2e_keys C-z
    e2e_expect_screen_has "[stopped]"
    e2e_keys Enter
    e2e_expect_text 26 7 "1. Search person record"
    if [ "$how" = quit ]; then
        e2e_quit
        row=18
    else
        e2e_signal TERM
        e2e_wait_exit 143
        e2e_expect_terminal_restored
        row=$(($(e2e_cursor | cut -d' ' -f2)))
    fi
    stop_recording
    e2e_expect_screen_has "exit="
    e2e_expect_style 1 "$row" "fg=default bg=default"
    for col in 10 40 80; do
        default_cell "$col" "$((row + 1))" ||
            e2e_fail "$how after fg: column $col of row $((row + 1)) in '$(e2e_style "$col" "$((row + 1))")'"
    done
    [[ "$(last_sgr "$log")" =~ ^E\[(0?|39\;49)m$ ]] ||
        e2e_fail "$how after fg: the shell got '$(last_sgr "$log")' last"
done

# Never in an entry field, so the cursor's style never changed: the exit
# sends no cursor style at all.
log=$E2E_DIR/never.bytes
e2e_start 80 25 98
record "$log"
e2e_to_main_menu
e2e_quit
stop_recording
# A style set is CSI N SP q; the style request (DCS $ q SP q) may be recorded
# too when the recording starts before the first update.
[[ ! "$(recorded "$log" 0)" =~ E\[[0-9]*\ q ]] || e2e_fail "a cursor style sent: $(recorded "$log" 0)"

# In the name field the style changes (underline, then block by Insert);
# Ctrl-Z and the exit end on the terminal's own style, and fg resets no
# palette and erases no line.
log=$E2E_DIR/changed.bytes
e2e_start 80 25 98
record "$log"
e2e_to_main_menu
e2e_keys 1 N
e2e_expect_text 21 14 "Enter Name:"
e2e_keys IC
e2e_poll grep -q $'\033\\[2 q' "$log" || e2e_fail "no block cursor in the field"
at=$(size_of "$log")
e2e_keys C-z
e2e_expect_screen_has "[stopped]"
suspend=$(recorded "$log" "$at")
[[ "$suspend" == *"E[0 q"* ]] || e2e_fail "Ctrl-Z left the cursor style: $suspend"
[[ "${suspend##*E[0 q}" != *" q"* ]] || e2e_fail "a fixed style after the reset: $suspend"
at=$(size_of "$log")
e2e_keys Enter
e2e_expect_text 21 14 "Enter Name:"
e2e_poll grep -q $'\033\\[2 q' <(tail -c "+$((at + 1))" "$log") || e2e_fail "no block cursor after fg"
resume=$(recorded "$log" "$at")
[[ "$resume" != *"E]104"* ]] || e2e_fail "fg reset the palette: $resume"
[[ "$resume" != *"E[K"* ]] || e2e_fail "fg erased a line: $resume"
e2e_keys Escape Escape
e2e_expect_text 26 7 "1. Search person record"
at=$(size_of "$log")
e2e_quit
stop_recording
leave=$(recorded "$log" "$at")
[[ "$leave" == *"E[0 q"* ]] || e2e_fail "the exit left the cursor style: $leave"
[[ "${leave##*E[0 q}" != *" q"* ]] || e2e_fail "a fixed style after the reset: $leave"
