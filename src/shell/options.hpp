// The command line: the options that need no screen, and the arguments left
// for start-up.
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
    bool mouse = true;              // false with --no-mouse
    std::string error;
    // The program's name and the arguments that are no options, for start().
    std::vector<char*> args;
};

// An argument that begins with '-' (other than a lone '-') is an option,
// before or after the year code: -C DIR, -CDIR, --directory=DIR,
// --directory DIR, --colors=terminal, --no-mouse, -h or --help, --version.
// After "--" every argument is the system's own. The first unknown option or
// bad value is a usage error; otherwise --help, then --version, wins.
Options parse_options(int argc, char** argv);

// The usage text of --help; its first line is the usage line of an error.
extern const char* const kUsage;
