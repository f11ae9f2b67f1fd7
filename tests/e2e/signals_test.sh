#!/usr/bin/env bash
# Signals that end eqls give the terminal back first; Ctrl-Z suspends it
# with the terminal given back, and it repaints when continued.
source "$(dirname "$0")/lib.sh"

e2e_fixture

title_shown() { e2e_expect_text 16 11 "Q U O R V A L E N T   L I B R A R Y   S Y S T E M"; }

# Each signal ends the program with that signal: 128 + its number.
# Interrupt and quit come from the keyboard, the others from kill.
for case in "TERM kill 143" "HUP kill 129" "INT C-c 130" "QUIT C-\\ 131"; do
    read -r sig how status <<<"$case"
    e2e_start 80 25 98
    title_shown
    e2e_keys Enter
    e2e_expect_text 3 23 "Easy Quorvalent Library System"
    if [ "$how" = kill ]; then e2e_signal "$sig"; else e2e_keys "$how"; fi
    e2e_wait_exit "$status"
    e2e_expect_terminal_restored
done

# The terminal goes away (its tmux server ends): eqls ends too, instead of
# reading on from a terminal that is gone.
ended() { [ ! -e "/proc/$1" ] || grep -q '^[0-9]* (.*) [ZX]' "/proc/$1/stat"; }
# Without the leak checker of a sanitized build: at exit it stops the program
# with SIGSTOP to read its memory, and the SIGCONT the kernel sends the group
# once the shell above it dies of the hang-up can cancel that stop; the
# checker then waits for ever.
no_leak_check=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
e2e_start_command 80 25 "${no_leak_check[@]}" "$EQLS" 98
title_shown
pid=$(e2e_pid)
e2e_tmux kill-server
e2e_until "eqls outlived its terminal" ended "$pid"

# Ctrl-Z: stopped, the shell's screen and modes are back.
e2e_start 80 25 98
title_shown
e2e_keys C-z
e2e_expect_screen_has "[stopped]"
flags=$(e2e_tmux display -p -t "$E2E_TARGET" 'cursor=#{cursor_flag} alternate=#{alternate_on}')
[ "$flags" = "cursor=1 alternate=0" ] || e2e_fail "stopped with $flags"
modes=$(stty -a -F "$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_tty}')" | tr -s ' ;\n' '\n')
for mode in echo icanon; do
    grep -qx "$mode" <<<"$modes" || e2e_fail "stopped without $mode"
done
# Continued in the foreground: the title screen is back and takes keys.
e2e_keys Enter
title_shown
e2e_expect_cursor_hidden
e2e_keys Enter
e2e_expect_text 3 23 "Easy Quorvalent Library System"
e2e_keys 4 Y
e2e_wait_exit 0
e2e_expect_text 1 18 "exit=0"
e2e_expect_terminal_restored

# Ctrl-Z, fg, then terminate: the shell's screen as it was, a line printed
# before the start still on it, the prompt below the shell's last line.
e2e_start_command 80 25 sh -c 'echo "a line before eqls"; exec "$0" 98' "$EQLS"
title_shown
e2e_keys C-z
e2e_expect_text 1 2 "[stopped]"
e2e_keys Enter
title_shown
e2e_signal TERM
e2e_wait_exit 143
e2e_expect_text 1 1 "a line before eqls"
e2e_expect_text 1 2 "[stopped]"
e2e_expect_text 1 3 "Terminated"  # the shell's word on its job
e2e_expect_text 1 4 "exit=143"
e2e_expect_terminal_restored

# The terminal goes away while the hang-up signal is blocked: eqls still
# ends, through its own exit, instead of reading on.
e2e_start_command 80 25 "${no_leak_check[@]}" perl -MPOSIX -e \
    'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)); exec @ARGV' "$EQLS" 98
title_shown
pid=$(e2e_pid)
e2e_tmux kill-server
e2e_until "eqls outlived its terminal with the hang-up blocked" ended "$pid"
