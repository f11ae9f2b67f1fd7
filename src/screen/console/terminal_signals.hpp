// Signals that end or suspend the program while it holds the terminal: the
// handlers give the terminal back first, with nothing but async-signal-safe
// calls (prepared byte sequences, the saved tty modes, and a bounded wait
// for the terminal's answer about its cursor style).
#pragma once

#include <termios.h>

#include <string>

#include "screen/console/style_answer.hpp"

namespace con::terminal_signals {

// How long the first exit or suspend waits for an answer that has not come.
constexpr int kAnswerWaitMs = 100;

// Installs the handlers for interrupt, hang-up, terminate, quit and
// terminal stop. Called before the terminal library starts, which then
// leaves these signals to us.
void install();
// From now on a signal or the process exit first writes head, the cursor
// style, then tail to standard output and restores shell_modes on standard
// input. styles holds the sequence of each style 0-6.
void arm(const StyleSequences& styles, const termios& shell_modes);
// Replaces what is written, for the rest of the session: style is one of
// StyleAnswer::give_back's. With kAwaitStyle
// the handler first waits up to kAnswerWaitMs for the terminal's answer on
// standard input (the bytes it reads there are dropped).
void set_give_back(const std::string& head, int style, const std::string& tail);
// The terminal is given back by the normal path; the handlers only end or stop.
void disarm();
// The style a handler gave back after waiting for the answer (0 when none
// came), or kNoStyle while no handler waited.
int awaited_style();
// Whether the program was stopped and continued since take_resumed last said so.
bool resume_pending();
// True once after the program was stopped and continued while armed: the
// terminal is then in the shell's state and needs the program's state back.
bool take_resumed();

}  // namespace con::terminal_signals
