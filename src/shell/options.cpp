/*
 * Splits the command line into leading options and the arguments passed on to the program.
 * parse_options hands each argument to take_option until one is refused or an error is set, then
 * copies the rest as they stand. The args vector holds pointers into argv, not copies, so argv
 * must outlive it.
 */
#include "shell/options.hpp"

#include <cstring>
#include <string_view>

const char* const kUsage =
    "usage: eqls [-C DIR] [--colors=terminal] YY\n"
    "Browse the directory of personal profiles for the year code YY, read from\n"
    "masYY.rec and subYY.rec in the current directory.\n"
    "\n"
    "  -C DIR, --directory=DIR  read the files from DIR instead\n"
    "  --colors=terminal        keep the terminal's own 16 colours\n"
    "  eqls --help              show this text\n"
    "  eqls --version           show the version\n"
    "\n"
    "Set NO_COLOR to draw without colours. Exit status: 0, or 1 when the\n"
    "person file cannot be read or DIR cannot be entered, 2 for a usage error.\n"
    "\n"
    "Keys: arrows move the bar, Enter chooses, Esc goes back, Page Down in a\n"
    "name or directory field opens the pick list. See eqls(1).\n";

namespace {

constexpr std::string_view kDirectory = "--directory";
constexpr std::string_view kColours = "--colors";

// Takes the option at argv[i] (and its value from argv[i + 1] where it has
// one apart); returns false when argv[i] is no option of ours.
bool take_option(Options& o, int argc, char** argv, int& i) {
    const std::string_view arg = argv[i];
    const bool has_next = i + 1 < argc;
    // A non-empty error is what stops the loop in parse_options. When the option is repeated, the
    // last directory wins.
    auto directory = [&](std::string_view value, std::string_view name) {
        if (value.empty()) o.error = std::string(name) + " needs a directory";
        o.directory = value;
    };
    if (arg == "-C" || arg == kDirectory) {
        // The increment here consumes the value and the loop's own increment then passes it: in
        // "eqls -C lib 98", i goes from 1 to 2, then to 3 at the year.
        directory(has_next ? argv[++i] : "", arg);
    } else if (arg.starts_with("-C")) {
        directory(arg.substr(2), "-C");
    } else if (arg.starts_with(kDirectory) && arg[kDirectory.size()] == '=') {
        directory(arg.substr(kDirectory.size() + 1), kDirectory);
    } else if (arg == kColours || (arg.starts_with(kColours) && arg[kColours.size()] == '=')) {
        // substr throws when it starts past the end, so the start is capped: a bare "--colors" has
        // length 8, not 9, and gives an empty value, which is reported as an error.
        const std::string_view value = arg.substr(std::min(arg.size(), kColours.size() + 1));
        if (value == "terminal")
            o.terminal_colours = true;
        else
            o.error = "--colors takes the value 'terminal', not '" + std::string(value) + "'";
    } else {
        return false;
    }
    return true;
}

}  // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    o.args.push_back(argv[0]);
    int i = 1;
    for (; i < argc && o.error.empty(); ++i)
        if (!take_option(o, argc, argv, i)) break;
    if (!o.error.empty()) {
        o.action = Options::Action::UsageError;
        return o;
    }
    for (; i < argc; ++i) o.args.push_back(argv[i]);
    // The size includes the program's name, so --help must stand alone: "eqls --help 98" stays a
    // Run. The null pointer is appended after these tests, or they would count it.
    if (o.args.size() == 2 && std::strcmp(o.args[1], "--help") == 0)
        o.action = Options::Action::Help;
    if (o.args.size() == 2 && std::strcmp(o.args[1], "--version") == 0)
        o.action = Options::Action::Version;
    o.args.push_back(nullptr);
    return o;
}
