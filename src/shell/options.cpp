/*
 * Turns argv into an Options value in one walk. Plain arguments are gathered in args, while
 * Parse::option handles each option, writing settings through a reference into the result and
 * moving the index past a value that stands apart. Errors, help and version are only noted on the
 * way; the action is chosen after the last argument, so a usage error beats --help wherever the
 * two stand.
 */
#include "shell/options.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

const char* const kUsage =
    "usage: eqls [-C DIR] [--colors=terminal] [--no-mouse] YY\n"
    "Browse the directory of personal profiles for the year code YY, read from\n"
    "masYY.rec and subYY.rec in the current directory.\n"
    "\n"
    "  -C DIR, --directory=DIR  read the files from DIR instead\n"
    "  --colors=terminal        keep the terminal's own 16 colours\n"
    "  --no-mouse               leave the mouse to the terminal everywhere\n"
    "  -h, --help               show this text\n"
    "  --version                show the version\n"
    "  --                       what follows is the year code, even with a '-'\n"
    "\n"
    "Set NO_COLOR to draw without colours. Exit status: 0, or 1 when the\n"
    "person file cannot be read or DIR cannot be entered, 2 for a usage error.\n"
    "\n"
    "Keys: arrows move the bar, Enter chooses, Esc goes back, Page Down in a\n"
    "name or directory field opens the pick list. The mouse: a click chooses a\n"
    "menu entry or a pick-list row, the wheel moves the pick list's bar and\n"
    "turns the listing's pages; on the card and in the entry fields the mouse\n"
    "selects text as the terminal does. See eqls(1).\n";

namespace {

constexpr std::string_view kDirectory = "--directory";
constexpr std::string_view kColours = "--colors";

struct Parse {
    Options& o;
    bool help = false;
    bool version = false;

    // Parsing goes on after a failure, and only the first message is kept for the user.
    void fail(std::string why) {
        if (o.error.empty()) o.error = std::move(why);
    }
    void directory(std::string_view value, std::string_view name) {
        if (value.empty()) fail(std::string(name) + " needs a directory");
        o.directory = value;
    }
    // Takes the option at argv[i] (and its value from argv[i + 1] where it
    // has one apart).
    void option(int argc, char** argv, int& i);
};

void Parse::option(int argc, char** argv, int& i) {
    const std::string_view arg = argv[i];
    const bool has_next = i + 1 < argc;
    if (arg == "-C" || arg == kDirectory) {
        // A missing value is passed on as an empty one, which directory reports. Otherwise ++i
        // moves the caller's index too, so the value is not parsed again; it is taken even when it
        // begins with '-'.
        directory(has_next ? argv[++i] : "", arg);
    } else if (arg.starts_with("-C")) {
        directory(arg.substr(2), "-C");
    } else if (arg.starts_with(kDirectory) && arg[kDirectory.size()] == '=') {
        // The bare name was caught by the first branch, so at least one character follows it here
        // and the index in the condition is within the argument.
        directory(arg.substr(kDirectory.size() + 1), kDirectory);
    } else if (arg == kColours || (arg.starts_with(kColours) && arg[kColours.size()] == '=')) {
        // substr throws when its start lies past the end, so the start is capped: for a bare
        // --colors, 8 characters long, 9 becomes 8 and the value is empty, which is then refused
        // below.
        const std::string_view value = arg.substr(std::min(arg.size(), kColours.size() + 1));
        if (value == "terminal")
            o.terminal_colours = true;
        else
            fail("--colors takes the value 'terminal', not '" + std::string(value) + "'");
    } else if (arg == "--no-mouse") {
        o.mouse = false;
    } else if (arg == "-h" || arg == "--help") {
        help = true;
    } else if (arg == "--version") {
        version = true;
    } else {
        fail("unknown option '" + std::string(arg) + "'");
    }
}

bool is_option(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    Parse p{o};
    // args holds pointers to the caller's strings, not copies, so argv must outlive the result.
    o.args.push_back(argv[0]);
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        if (!options_end && std::string_view(argv[i]) == "--")
            options_end = true;
        else if (!options_end && is_option(argv[i]))
            p.option(argc, argv, i);
        else
            o.args.push_back(argv[i]);
    }
    o.args.push_back(nullptr);
    if (!o.error.empty())
        o.action = Options::Action::UsageError;
    else if (p.help)
        o.action = Options::Action::Help;
    else if (p.version)
        o.action = Options::Action::Version;
    return o;
}
