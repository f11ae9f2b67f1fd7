#include "cli.hpp"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "build.hpp"
#include "card_text.hpp"
#include "check.hpp"
#include "dump.hpp"
#include "find.hpp"
#include "listing_text.hpp"

#ifndef EQLS_VERSION
#define EQLS_VERSION "unknown"
#endif

namespace rectool {
namespace {

struct Command {
    const char* name;
    const char* usage;  // after "eqls-rec "
    const char* help;
};

constexpr Command kCommands[] = {
    {"build", "build PROFILES.csv [--directories NAMES.txt] --year YY [--out DIR] [--no-wait]",
     "  build   writes masYY.rec and subYY.rec into DIR (default: the current\n"
     "          directory) from a UTF-8 CSV file whose header row names the\n"
     "          record fields: idno, name, age, male_mark, female_mark, height,\n"
     "          weight, state, city, occupation, race, email, address2,\n"
     "          readme1..readme5, aux1, aux2 (missing columns are empty).\n"
     "          The directory names come from NAMES.txt, one a line, or else\n"
     "          are the distinct values of state, city, occupation and race.\n"
     "          Input that does not fit is refused as file:line: field: reason,\n"
     "          and then nothing is written. One build at a time writes into a\n"
     "          folder; with --no-wait a build refuses instead of waiting.\n"},
    {"dump", "dump FILE.rec",
     "  dump    prints a person file as CSV that build reads back, or a\n"
     "          directory file as one name a line.\n"},
    {"check", "check DIR YY",
     "  check   reports every problem of DIR/masYY.rec and DIR/subYY.rec.\n"},
    {"list", "list [--csv] DIR YY NAME",
     "  list    prints the listing of directory NAME, as the reader's report\n"
     "          has it: one entry a line, or CSV with a header row.\n"},
    {"show", "show [--csv | --vcard] DIR YY {ID | --name NAME}",
     "  show    prints the personal data card of the person with identifier\n"
     "          ID or name NAME: label and value a line, a CSV row that build\n"
     "          reads back, or a vCard 4.0.\n"},
    {"find", "find DIR YY [FILTER...] [--csv | --vcard | --count]",
     "  find    prints the persons who are what the filters ask, in the name\n"
     "          browser's order: --name TEXT (the name contains it), --age,\n"
     "          --height, --weight RANGE (N, N-M, N- or -M), --sex male|female,\n"
     "          --dir NAME (filed under it), --state, --city, --occupation,\n"
     "          --race VALUE (equal to it), --about WORD (in the README lines).\n"
     "          Filters of different kinds must all hold; one kind given twice\n"
     "          takes either value. The listing's rows, CSV as dump writes it,\n"
     "          vCards, or their number; status 1 when nobody matches.\n"},
    {"dirs", "dirs [--csv] DIR YY",
     "  dirs    prints every directory name with the number of entries its\n"
     "          listing holds, biggest first.\n"},
};

// The usage line of one command, or of all of them.
std::string usage_of(const Command* only) {
    std::string text;
    for (const Command& c : kCommands) {
        if (only && &c != only) continue;
        text += std::string(text.empty() ? "usage: " : "       ") + "eqls-rec " + c.usage + "\n";
    }
    return text;
}

constexpr const char* kTail =
    "\n"
    "Exit status: 0 done, 1 input refused, problems found or nothing found,\n"
    "2 usage error. See eqls-rec(1).\n";

class UsageError {
public:
    UsageError(std::FILE* err) : err_(err) {}
    int operator()(const std::string& what) const {
        std::fprintf(err_, "eqls-rec: %s\nTry 'eqls-rec --help'.\n", what.c_str());
        return 2;
    }

private:
    std::FILE* err_;
};

bool valid_year(const std::string& year) {
    return year.size() == 2 && std::isalnum(static_cast<unsigned char>(year[0])) &&
           std::isalnum(static_cast<unsigned char>(year[1]));
}

const char* kBadYear = "the year code is two letters or digits, for example 98";

enum OptionId { kHelp = 'h', kYear = 256, kOut, kDirectories, kNoWait, kCsv, kVcard, kName };

// A command's options and operands as getopt_long takes them apart.
struct Parsed {
    std::vector<std::pair<int, std::string>> options;
    std::vector<std::string> operands;
    bool help = false;
};

// False after a one-line usage message on err (the status is then 2).
bool parse(const Command& command, const std::vector<option>& longopts,
           const std::vector<std::string>& args, Parsed& parsed, std::FILE* err) {
    std::vector<std::string> words{std::string("eqls-rec ") + command.name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<option> table = longopts;
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({nullptr, 0, nullptr, 0});
    optind = 0;  // a fresh scan: run_cli may run more than once in a process
    opterr = 0;
    const int argc = static_cast<int>(words.size());
    for (int c; (c = getopt_long(argc, argv.data(), ":h", table.data(), nullptr)) != -1;) {
        if (c == '?' || c == ':') {
            // A short option is named by optopt: it may stand inside a cluster.
            const bool short_option = optopt > 0 && optopt < 256;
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
    for (int i = optind; i < argc; ++i) parsed.operands.push_back(argv[i]);
    return true;
}

int build(const Parsed& p, std::FILE* err) {
    const UsageError usage(err);
    BuildRequest request;
    bool have_year = false;
    for (const auto& [id, value] : p.options) {
        if (id == kDirectories) request.directories = value;
        if (id == kYear) request.year = value, have_year = true;
        if (id == kOut) request.out_dir = value;
        if (id == kNoWait) request.wait = false;
    }
    if (p.operands.size() != 1) return usage("build: name one PROFILES.csv file");
    if (!have_year) return usage("build: --year YY is required");
    if (!valid_year(request.year)) return usage(std::string("build: ") + kBadYear);
    request.profiles = p.operands.front();
    return run_build(request, err);
}

// DIR and YY, the first two operands of list, show and dirs.
bool folder_and_year(const char* name, const Parsed& p, std::size_t operands, const char* wanted,
                     std::FILE* err, int& status) {
    const UsageError usage(err);
    if (p.operands.size() != operands) {
        status = usage(std::string(name) + ": name " + wanted);
        return false;
    }
    if (!valid_year(p.operands[1])) {
        status = usage(std::string(name) + ": " + kBadYear);
        return false;
    }
    return true;
}

Format format_of(const Parsed& p) {
    Format format = Format::Text;
    for (const auto& [id, value] : p.options) {
        if (id == kCsv) format = Format::Csv;
        if (id == kVcard) format = Format::Vcard;
    }
    return format;
}

int run_command(const Command& command, const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
    const UsageError usage(err);
    const std::string name = command.name;
    std::vector<option> longopts;
    if (name == "build")
        longopts = {{"year", required_argument, nullptr, kYear},
                    {"out", required_argument, nullptr, kOut},
                    {"directories", required_argument, nullptr, kDirectories},
                    {"no-wait", no_argument, nullptr, kNoWait}};
    if (name == "list" || name == "dirs" || name == "show")
        longopts.push_back({"csv", no_argument, nullptr, kCsv});
    if (name == "find") longopts = find_options();
    if (name == "show") {
        longopts.push_back({"vcard", no_argument, nullptr, kVcard});
        longopts.push_back({"name", required_argument, nullptr, kName});
    }
    Parsed p;
    if (!parse(command, longopts, args, p, err)) return 2;
    if (p.help) {
        std::fprintf(out, "%s\n%s", usage_of(&command).c_str(), command.help);
        return 0;
    }
    int status = 0;
    if (name == "build") return build(p, err);
    if (name == "dump") {
        if (p.operands.size() != 1) return usage("dump: name one record file");
        return run_dump(p.operands[0], out, err);
    }
    if (name == "check") {
        if (p.operands.size() != 2) return usage("check: name the directory and the year code");
        if (!valid_year(p.operands[1])) return usage(std::string("check: ") + kBadYear);
        return run_check(p.operands[0], p.operands[1], out, err);
    }
    if (name == "list") {
        if (!folder_and_year("list", p, 3, "the folder, the year code and the directory", err,
                             status))
            return status;
        return run_list(p.operands[0], p.operands[1], p.operands[2], format_of(p), out, err);
    }
    if (name == "dirs") {
        if (!folder_and_year("dirs", p, 2, "the folder and the year code", err, status))
            return status;
        return run_dirs(p.operands[0], p.operands[1], format_of(p), out, err);
    }
    if (name == "find") {
        FindRequest request;
        std::string why;
        if (!find_request(p.options, request, why)) return usage("find: " + why);
        if (!folder_and_year("find", p, 2, "the folder and the year code", err, status))
            return status;
        return run_find(p.operands[0], p.operands[1], request, out, err);
    }
    PersonQuery query;
    for (const auto& [id, value] : p.options)
        if (id == kName) query = {true, value};
    const bool both = std::count_if(p.options.begin(), p.options.end(), [](const auto& o) {
                          return o.first == kCsv || o.first == kVcard;
                      }) > 1;
    if (both) return usage("show: choose one of --csv and --vcard");
    if (query.by_name && query.text.empty()) return usage("show: --name needs a name");
    if (!folder_and_year("show", p, query.by_name ? 2 : 3,
                         query.by_name ? "the folder and the year code"
                                       : "the folder, the year code and the identifier",
                         err, status))
        return status;
    if (!query.by_name) query.text = p.operands[2];
    return run_show(p.operands[0], p.operands[1], query, format_of(p), out, err);
}

}  // namespace

int run_cli(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    const UsageError usage(err);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return usage("name a command: build, dump, check, list, show, find or dirs");
    const std::string& command = args.front();
    if (command == "--help" || command == "-h") {
        std::string help;
        for (const Command& c : kCommands) help += c.help;
        std::fprintf(out,
                     "%s\nMakes, shows and checks the record files that eqls reads, and "
                     "prints\nwhat the reader shows.\n\n%s%s",
                     (usage_of(nullptr) + "       eqls-rec --help | --version\n").c_str(),
                     help.c_str(), kTail);
        return 0;
    }
    if (command == "--version") {
        std::fprintf(out, "eqls-rec %s\n", EQLS_VERSION);
        return 0;
    }
    for (const Command& c : kCommands)
        if (command == c.name)
            return run_command(c, std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    return usage("unknown command " + command);
}

}  // namespace rectool
