// The one way out of the system: the closing screen, then the exit.
#pragma once

// Draws the closing screen and ends the process with status 0.
[[noreturn]] void end();
// How the process ends after the closing screen; tests watch it here.
using ExitHook = void (*)(int status);
void set_exit_hook(ExitHook hook);
