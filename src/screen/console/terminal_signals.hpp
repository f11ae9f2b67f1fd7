// Signals that end or suspend the program while it holds the terminal: the
// handlers give the terminal back first, with nothing but async-signal-safe
// calls (a prepared byte sequence and the saved tty modes).
#pragma once

#include <termios.h>

#include <string>

namespace con::terminal_signals {

// Installs the handlers for interrupt, hang-up, terminate, quit and
// terminal stop. Called before the terminal library starts, which then
// leaves these signals to us.
void install();
// From now on a signal or the process exit first writes give_back to
// standard output and restores shell_modes on standard input.
void arm(const std::string& give_back, const termios& shell_modes);
// Replaces what is written, for the rest of the session.
void set_give_back(const std::string& give_back);
// The terminal is given back by the normal path; the handlers only end or stop.
void disarm();
// Whether the program was stopped and continued since take_resumed last said so.
bool resume_pending();
// True once after the program was stopped and continued while armed: the
// terminal is then in the shell's state and needs the program's state back.
bool take_resumed();

}  // namespace con::terminal_signals
