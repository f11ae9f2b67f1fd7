// Starting the program on a console backend: the terminal for users, the
// scripted backend for eqls-snapshot, the fuzz targets and the tests.
#pragma once

#include <string>

#include "screen/console/backend.hpp"
#include "screen/console/screen.hpp"
#include "screen/console/scripted.hpp"

// Attaches the console to screen and backend and starts the program with
// argc and argv. Never returns; the program ends inside end().
[[noreturn]] void run_on(con::Screen& screen, con::Backend& backend, int argc, char** argv);

// end() was reached under run_program; status is what the process would have
// exited with, message the line it would have written on standard error.
struct ExitCalled {
    int status;
    std::string message;
};

// Starts the program as `eqls YEAR` in the current directory on screen with
// keys as its keyboard, until the script runs out or the program ends; a null
// year starts it with no argument.
void run_program(con::Screen& screen, con::ScriptedBackend& keys, const char* year = "98");

// Puts the system's globals back as they are before start-up and closes
// both data files.
void reset_globals();
