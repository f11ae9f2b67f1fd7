// eqls-rec build: its options and its command line.
#include "build.hpp"
#include "command.hpp"

namespace rectool {
namespace {

// The ids are what run compares. The no-wait option is the exception: run's loop passes over it
// and wait_of reads it from the parsed line.
constexpr option kOptions[] = {{"year", required_argument, nullptr, kYear},
                               {"out", required_argument, nullptr, kOut},
                               {"directories", required_argument, nullptr, kDirectories},
                               {"transliterate", no_argument, nullptr, kTransliterate},
                               kNoWaitOption};

// Turns the parsed line into a BuildRequest. Every check comes before run_build, so a wrong
// command line ends in a usage error with no file read and no folder made. Standard output stays
// unnamed because a build reports only to err.
int run(const Parsed& p, std::FILE*, std::FILE* err) {
    BuildRequest request;
    bool have_year = false;
    // A repeated option overwrites the value before it, so the last one in p.options counts.
    for (const auto& [id, value] : p.options) {
        if (id == kDirectories) request.directories = value;
        // The flag tells a missing --year from an empty one: the empty value goes on to valid_year
        // instead of being reported as not given.
        if (id == kYear) request.year = value, have_year = true;
        if (id == kOut) request.out_dir = value;
        if (id == kTransliterate) request.transliterate = true;
    }
    if (p.operands.size() != 1) return usage_error(err, "build: name one PROFILES.csv file");
    if (!have_year) return usage_error(err, "build: --year YY is required");
    // The year becomes part of both file names, 24 giving mas24.rec and sub24.rec, so it is
    // checked before any name is built from it.
    if (!valid_year(request.year)) return usage_error(err, std::string("build: ") + kBadYear);
    request.profiles = p.operands.front();
    request.wait = wait_of(p);
    return run_build(request, err);
}

}  // namespace

// The usage and help are plain text, tied to nothing: a new option needs its entry in kOptions,
// its branch in run and its words here.
const Command build_command{
    "build",
    "build PROFILES.csv [--directories NAMES.txt] --year YY [--out DIR] [--transliterate] "
    "[--no-wait]",
    "  build   writes masYY.rec and subYY.rec into DIR (default: the current\n"
    "          directory) from a UTF-8 CSV file whose header row names the\n"
    "          record fields: idno, name, age, male_mark, female_mark, height,\n"
    "          weight, state, city, occupation, race, email, address2,\n"
    "          readme1..readme5, aux1, aux2 (missing columns are empty).\n"
    "          The directory names come from NAMES.txt, one a line, or else\n"
    "          are the distinct values of state, city, occupation and race.\n"
    "          Input that does not fit is refused as file:line: field: reason,\n"
    "          every problem in line order, at most 10 lines of one kind for a\n"
    "          field, and then nothing is written, not even DIR. With\n"
    "          --transliterate a letter code page 437 lacks is written as its\n"
    "          base letter or usual form (ã as a, ø as ö, Þ as Th), with a\n"
    "          warning for each letter. One build at a time writes into a\n"
    "          folder; with --no-wait a build refuses instead of waiting.\n",
    kOptions, run};

}  // namespace rectool
