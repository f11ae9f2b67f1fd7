#include "cli.hpp"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "dump.hpp"

#ifndef EQLS_VERSION
#define EQLS_VERSION "unknown"
#endif

namespace rectool {
namespace {

constexpr const char* kUsage =
    "usage: eqls-rec build PROFILES.csv [--directories NAMES.txt] --year YY [--out DIR]\n"
    "                      [--no-wait]\n"
    "       eqls-rec dump FILE.rec\n"
    "       eqls-rec check DIR YY\n"
    "       eqls-rec --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "Makes, shows and checks the record files that eqls reads.\n"
    "\n"
    "  build   writes masYY.rec and subYY.rec into DIR (default: the current\n"
    "          directory) from a UTF-8 CSV file whose header row names the\n"
    "          record fields: idno, name, age, male_mark, female_mark, height,\n"
    "          weight, state, city, occupation, race, email, address2,\n"
    "          readme1..readme5, aux1, aux2 (missing columns are empty).\n"
    "          The directory names come from NAMES.txt, one a line, or else\n"
    "          are the distinct values of state, city, occupation and race.\n"
    "          Input that does not fit is refused as file:line: field: reason,\n"
    "          and then nothing is written. One build at a time writes into a\n"
    "          folder; with --no-wait a build refuses instead of waiting.\n"
    "  dump    prints a person file as CSV that build reads back, or a\n"
    "          directory file as one name a line.\n"
    "  check   reports every problem of DIR/masYY.rec and DIR/subYY.rec.\n"
    "\n"
    "Exit status: 0 done, 1 input refused or problems found, 2 usage error.\n"
    "See eqls-rec(1).\n";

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

int build(const std::vector<std::string>& args, std::FILE* err) {
    const UsageError usage(err);
    BuildRequest request;
    std::vector<std::string> files;
    bool have_year = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool option = a == "--directories" || a == "--year" || a == "--out";
        if (option && i + 1 == args.size()) return usage("build: " + a + " needs a value");
        if (a == "--directories") {
            request.directories = args[++i];
        } else if (a == "--year") {
            request.year = args[++i];
            have_year = true;
        } else if (a == "--out") {
            request.out_dir = args[++i];
        } else if (a == "--no-wait") {
            request.wait = false;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("build: unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) return usage("build: name one PROFILES.csv file");
    if (!have_year) return usage("build: --year YY is required");
    if (!valid_year(request.year)) return usage(std::string("build: ") + kBadYear);
    request.profiles = files.front();
    return run_build(request, err);
}

}  // namespace

int run_cli(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    const UsageError usage(err);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return usage("name a command: build, dump or check");
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h") {
        std::fprintf(out, "%s%s", kUsage, kHelp);
        return 0;
    }
    if (command == "--version") {
        std::fprintf(out, "eqls-rec %s\n", EQLS_VERSION);
        return 0;
    }
    if (command == "build") return build(rest, err);
    if (command == "dump") {
        if (rest.size() != 1) return usage("dump: name one record file");
        return run_dump(rest[0], out, err);
    }
    if (command == "check") {
        if (rest.size() != 2) return usage("check: name the directory and the year code");
        if (!valid_year(rest[1])) return usage(std::string("check: ") + kBadYear);
        return run_check(rest[0], rest[1], out, err);
    }
    return usage("unknown command " + command);
}

}  // namespace rectool
