// One eqls-rec command: its name, usage, help, options and handler. Each
// command's file defines its own; the command line's table lists them all.
#pragma once

#include <getopt.h>

#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rectool {

enum class Format { Text, Csv, Vcard };

// The option codes getopt_long returns; each command takes some of them.
enum OptionId {
    kHelp = 'h',
    kYear = 256,
    kOut,
    kDirectories,
    kNoWait,
    kCsv,
    kVcard,
    kName,
    kTransliterate,
    kTitle,
    kLeaveOut,
    kIndexable
};

// --no-wait, which every command that reads or writes a folder takes.
inline constexpr option kNoWaitOption{"no-wait", no_argument, nullptr, kNoWait};

// A command's options and operands as getopt_long takes them apart.
struct Parsed {
    std::vector<std::pair<int, std::string>> options;
    std::vector<std::string> operands;
    bool help = false;
};

struct Command {
    const char* name;
    const char* usage;  // after "eqls-rec "
    const char* help;
    std::span<const option> options;  // besides --help
    // The exit status: 0 done, 1 refused, faults found or nothing found, 2 a
    // usage error (after usage_error).
    int (*run)(const Parsed& parsed, std::FILE* out, std::FILE* err);
};

extern const Command build_command;
extern const Command dump_command;
extern const Command check_command;
extern const Command list_command;
extern const Command show_command;
extern const Command dirs_command;
extern const Command find_command;
extern const Command site_command;

// Says what is wrong with the command line on err; the status 2.
int usage_error(std::FILE* err, const std::string& what);

// Whether the operands of a command on a folder are count, DIR and YY first;
// otherwise usage_error's status, after naming the wanted operands.
bool folder_and_year(const char* name, const Parsed& parsed, std::size_t count, const char* wanted,
                     std::FILE* err, int& status);
// A year code as the reader takes it: two letters or digits.
bool valid_year(const std::string& year);
extern const char* const kBadYear;

// The output format the options ask for; text when none.
Format format_of(const Parsed& parsed);
// Whether to wait for a build that holds the folder: true unless --no-wait.
bool wait_of(const Parsed& parsed);

}  // namespace rectool
