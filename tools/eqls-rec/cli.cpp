/*
 * Turns one command line into a call of one command's handler and hands back its exit status.
 * run_cli answers --help and --version itself when they are the first word, and otherwise looks
 * that word up in kCommands. run_command then has parse split the remaining words into a Parsed
 * before the handler runs. The functions after the unnamed namespace serve the handlers, which
 * check their operands and read their options through them. getopt_long keeps its place in
 * globals, so two command lines must not be parsed at the same time.
 */
#include "cli.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "command.hpp"

#ifndef EQLS_VERSION
#define EQLS_VERSION "unknown"
#endif

namespace rectool {
namespace {

// Every command, in the order the usage and the help name them.
const Command* const kCommands[] = {&build_command, &dump_command, &check_command, &list_command,
                                    &show_command,  &find_command, &dirs_command,  &site_command};

// The usage line of one command, or of all of them.
std::string usage_of(const Command* only) {
    // With only null every command gets a line. The first starts with "usage: " and later ones
    // with seven blanks, so that "eqls-rec" lines up.
    std::string text;
    for (const Command* c : kCommands) {
        if (only && c != only) continue;
        text += std::string(text.empty() ? "usage: " : "       ") + "eqls-rec " + c->usage + "\n";
    }
    return text;
}

constexpr const char* kTail =
    "\n"
    "dump, check, list, show, find, dirs and site wait while a build writes\n"
    "into the folder; with --no-wait they refuse instead.\n"
    "\n"
    "Exit status: 0 done, 1 input refused, problems found or nothing found,\n"
    "2 usage error. See eqls-rec(1).\n";

// False after a one-line usage message on err (the status is then 2).
bool parse(const Command& command, const std::vector<std::string>& args, Parsed& parsed,
           std::FILE* err) {
    std::vector<std::string> words{std::string("eqls-rec ") + command.name};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into words, which is complete by now: adding to it later could leave
    // them dangling.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The command's own options lack --help and the all-zero entry at which getopt_long stops, so
    // both are added to a copy.
    std::vector<option> table(command.options.begin(), command.options.end());
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({nullptr, 0, nullptr, 0});
    optind = 0;  // a fresh scan: run_cli may run more than once in a process
    opterr = 0;
    const int argc = static_cast<int>(words.size());
    // The leading colon makes getopt_long return ':' for a missing value, which tells it apart
    // from the '?' of an unknown option.
    for (int c; (c = getopt_long(argc, argv.data(), ":h", table.data(), nullptr)) != -1;) {
        if (c == '?' || c == ':') {
            // A short option is named by optopt: it may stand inside a cluster.
            const bool short_option = optopt > 0 && optopt < 256;
            // An unknown long option leaves optopt 0, and one such as --no-wait leaves its code
            // from 256 up. Neither is a character to print, so the word just scanned is named
            // instead.
            const std::string word =
                short_option ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
            std::fprintf(err, "eqls-rec: %s %s; %s", c == '?' ? "unknown option" : "no value for",
                         word.c_str(), usage_of(&command).c_str());
            return false;
        }
        if (c == kHelp)
            parsed.help = true;
        else
            parsed.options.emplace_back(c, optarg ? optarg : "");
    }
    // Unless POSIXLY_CORRECT is set, the scan has moved the operands behind the options: "dirs DIR
    // 98 --csv" gives DIR and 98.
    for (int i = optind; i < argc; ++i) parsed.operands.push_back(argv[i]);
    return true;
}

int run_command(const Command& command, const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
    Parsed parsed;
    if (!parse(command, args, parsed, err)) return 2;
    // Help comes before the handler checks any operand, so "dirs --help" needs no folder. A bad
    // option on the same line still wins, as parse has failed by then.
    if (parsed.help) {
        std::fprintf(out, "%s\n%s", usage_of(&command).c_str(), command.help);
        return 0;
    }
    return command.run(parsed, out, err);
}

}  // namespace

int usage_error(std::FILE* err, const std::string& what) {
    std::fprintf(err, "eqls-rec: %s\nTry 'eqls-rec --help'.\n", what.c_str());
    return 2;
}

// The casts matter: isalnum is undefined for a negative char, which a byte above 127 can be.
bool valid_year(const std::string& year) {
    return year.size() == 2 && std::isalnum(static_cast<unsigned char>(year[0])) &&
           std::isalnum(static_cast<unsigned char>(year[1]));
}

// The extern declaration in command.hpp gives this external linkage; a const at namespace scope
// would otherwise be local to its file.
const char* const kBadYear = "the year code is two letters or digits, for example 98";

// Sets status only when it returns false. The count must be 2 or more, since operands[1] is read
// once the count matches.
bool folder_and_year(const char* name, const Parsed& parsed, std::size_t count, const char* wanted,
                     std::FILE* err, int& status) {
    if (parsed.operands.size() != count) {
        status = usage_error(err, std::string(name) + ": name " + wanted);
        return false;
    }
    if (!valid_year(parsed.operands[1])) {
        status = usage_error(err, std::string(name) + ": " + kBadYear);
        return false;
    }
    return true;
}

// The options stand in the order typed and the last format wins: --csv --vcard gives Vcard.
Format format_of(const Parsed& parsed) {
    Format format = Format::Text;
    for (const auto& [id, value] : parsed.options) {
        if (id == kCsv) format = Format::Csv;
        if (id == kVcard) format = Format::Vcard;
    }
    return format;
}

bool wait_of(const Parsed& parsed) {
    return std::none_of(parsed.options.begin(), parsed.options.end(),
                        [](const auto& o) { return o.first == kNoWait; });
}

int run_cli(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    // Drops the program name, if there is one; with argc 0 the list is simply empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return usage_error(err,
                           "name a command: build, dump, check, list, show, find, dirs or site");
    const std::string& name = args.front();
    if (name == "--help" || name == "-h") {
        std::string help;
        for (const Command* c : kCommands) help += c->help;
        std::fprintf(out,
                     "%s\nMakes, shows and checks the record files that eqls reads, and "
                     "prints\nwhat the reader shows.\n\n%s%s",
                     (usage_of(nullptr) + "       eqls-rec --help | --version\n").c_str(),
                     help.c_str(), kTail);
        return 0;
    }
    if (name == "--version") {
        std::fprintf(out, "eqls-rec %s\n", EQLS_VERSION);
        return 0;
    }
    for (const Command* c : kCommands)
        if (name == c->name)
            return run_command(*c, std::vector<std::string>(args.begin() + 1, args.end()), out,
                               err);
    return usage_error(err, "unknown command " + name);
}

}  // namespace rectool
