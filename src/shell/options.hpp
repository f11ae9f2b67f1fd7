// The command line before the year code: the options that need no screen.
#pragma once

#include <string>
#include <vector>

struct Options {
    enum class Action {
        Run,         // start the reader on `args`
        Help,        // print the usage text
        Version,     // print the version
        UsageError,  // print `error` on standard error and exit 2
    };
    Action action = Action::Run;
    std::string directory;          // -C DIR / --directory=DIR; empty for the current one
    bool terminal_colours = false;  // --colors=terminal
    std::string error;
    // The program's name and the arguments after the options, for start().
    std::vector<char*> args;
};

// The options come first: -C DIR, -CDIR, --directory=DIR, --directory DIR,
// --colors=terminal; the first argument that is none of them ends them.
// --help and --version alone after them print and exit. Every other
// argument is the system's own, however it looks.
Options parse_options(int argc, char** argv);

// The usage text of --help.
extern const char* const kUsage;
