// The one way out of the system: the closing screen, then the exit.
#pragma once

#include <string>

// Draws the closing screen and ends the process with status 0.
[[noreturn]] void end();
// The same for a start that cannot go on: after the closing screen, `why` on
// standard error as "eqls: WHY" and status 1.
[[noreturn]] void end_failed(const std::string& why);
// How the process ends after the closing screen; tests watch it here.
// message is null, or the line for standard error.
using ExitHook = void (*)(int status, const char* message);
void set_exit_hook(ExitHook hook);
