// The eqls-rec command line: help, usage errors, and the three commands.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cli.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::call;
using rectest::Outcome;

TEST(EqlsRecCli, HelpAndVersionGoToStandardOutput) {
    const Outcome help = call({"--help"});
    EXPECT_EQ(help.status, 0);
    // With a start position of 0, rfind can match only at index 0, so comparing its result with 0
    // tests for a prefix without searching the rest of the text.
    EXPECT_EQ(
        help.out.rfind("usage: eqls-rec build PROFILES.csv [--directories NAMES.txt] --year YY", 0),
        0u);
    // This line may stand anywhere in the help, so the whole text is searched.
    EXPECT_NE(help.out.find("eqls-rec check [--no-wait] DIR YY"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = call({"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_EQ(version.out.rfind("eqls-rec ", 0), 0u);
}

TEST(EqlsRecCli, UsageErrorsSayWhatIsWrong) {
    // The message is the exact text between the program's name and the hint, so any rewording must
    // be made here too. Empty args stand for a call without a command. The case with two CSV files
    // has a valid year, which leaves the number of files as its only fault. The year 9/ has the
    // right length but a character that is neither letter nor digit, so a check of the length
    // alone would let it through.
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{}, "name a command: build, dump, check, list, show, find, dirs or site"},
        {{"frob"}, "unknown command frob"},
        {{"build"}, "build: name one PROFILES.csv file"},
        {{"build", "a.csv", "b.csv", "--year", "98"}, "build: name one PROFILES.csv file"},
        {{"build", "p.csv"}, "build: --year YY is required"},
        {{"build", "p.csv", "--year", "9"},
         "build: the year code is two letters or digits, for example 98"},
        {{"build", "p.csv", "--year", "9/"},
         "build: the year code is two letters or digits, for example 98"},
        {{"dump"}, "dump: name one record file"},
        {{"dump", "a.rec", "b.rec"}, "dump: name one record file"},
        {{"check", "."}, "check: name the directory and the year code"},
        {{"check", ".", "999"}, "check: the year code is two letters or digits, for example 98"},
    };
    for (const auto& c : cases) {
        const Outcome r = call(c.args);
        // Status 2 is for a wrong command line. Work that fails on its files gives 1, as the
        // missing names file in the next test does.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, "eqls-rec: " + c.message + "\nTry 'eqls-rec --help'.\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(EqlsRecCli, BuildsChecksAndDumps) {
    test::TempDir dir;
    std::filesystem::create_directory("out");
    // The city is Lima here but lima in the list of names, so the dumps below show which spelling
    // goes where: the directory file has that of the list, the person file keeps that of the row.
    rectest::spit("p.csv", "idno,name,city\n99000a,Ana,Lima\n");
    rectest::spit("names.txt", "lima\n");
    const Outcome built =
        call({"build", "p.csv", "--year", "99", "--directories", "names.txt", "--out", "out"});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out + built.err, "");
    EXPECT_EQ(call({"check", "out", "99"}).status, 0);
    EXPECT_EQ(call({"dump", "out/sub99.rec"}).out, "lima\n");
    // The dump opens with a header row of twenty column names, 141 characters and a line feed, so
    // the person's row begins at 142. City is the ninth column, hence eight commas before Lima and
    // eleven after it. Adding or renaming a column changes this offset.
    EXPECT_EQ(call({"dump", "out/mas99.rec"}).out.substr(142),
              "99000a,Ana,,,,,,,Lima,,,,,,,,,,,\n");
    // The year code follows the two bytes of the person file's mark.
    EXPECT_EQ(rectest::slurp("out/mas99.rec").substr(2, 2), "99");

    const Outcome refused =
        call({"build", "p.csv", "--year", "99", "--directories", "missing.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "eqls-rec: missing.txt: No such file or directory\n");
    // The first build wrote to out, and the refused one had no --out, so it would have written
    // here. Finding no person file therefore also shows that the refused build left none behind.
    // The faults that check finds are its result and go to standard output.
    const Outcome faulty = call({"check", ".", "99"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_NE(faulty.out.find("./mas99.rec: No such file or directory"), std::string::npos);
}

}  // namespace

namespace {

// The option forms getopt_long takes, for every command.
TEST(EqlsRecCli, TakesTheUsualOptionForms) {
    test::TempDir dir;
    rectest::spit("p.csv", "idno,name,city\n980001,Ana,Lima\n");
    rectest::spit("-odd.csv", "idno,name,city\n980002,Bo,Lima\n");
    std::filesystem::create_directory("out");
    // The cases run in order and share one folder, so their order matters. The builds without
    // --out write to the current folder, and the last of them to succeed reads -odd.csv, which
    // replaces Ana with Bo. That is why list and show find Bo and 980002 afterwards.
    const struct {
        std::vector<const char*> args;
        int status;
        // An empty string is not the same as nullptr: it compares a prefix of length 0 and so
        // accepts any output.
        const char* out_starts;  // nullptr: nothing on standard output
        // Compared in full, so a case that succeeds must leave standard error empty. A bad option
        // is answered with the command's own usage on the same line, wrong arguments with the
        // general hint. -Lima without a preceding -- is read as options, hence the complaint about
        // -L.
        std::string err;
    } cases[] = {
        {{"build", "--year=98", "p.csv"}, 0, nullptr, ""},
        {{"build", "p.csv", "--year", "98", "--out=out"}, 0, nullptr, ""},
        {{"build", "--out", "out", "--directories=p.csv", "--year", "98", "p.csv"}, 0, nullptr, ""},
        {{"build", "--year", "98", "--", "-odd.csv"}, 0, nullptr, ""},
        {{"list", "--csv", ".", "98", "Lima"}, 0, "no,name,", ""},
        {{"list", ".", "98", "--", "Lima"}, 0, "   1 Bo", ""},
        {{"list", "--no-wait", ".", "98", "Lima"}, 0, "   1 Bo", ""},
        {{"check", "--no-wait", ".", "98"}, 0, "", ""},
        {{"show", ".", "98", "--csv", "980002"}, 0, "idno,", ""},
        {{"show", "--vcard", "--name=bo", ".", "98"}, 0, "BEGIN:VCARD\r\n", ""},
        {{"dirs", "--csv", ".", "98"}, 0, "directory,entries\n", ""},
        {{"build", "--help"}, 0, "usage: eqls-rec build PROFILES.csv", ""},
        {{"dump", "--help"}, 0, "usage: eqls-rec dump [--no-wait] FILE.rec\n", ""},
        {{"check", "--help"}, 0, "usage: eqls-rec check [--no-wait] DIR YY\n", ""},
        {{"list", "--help"}, 0, "usage: eqls-rec list [--csv] [--no-wait] DIR YY NAME\n", ""},
        {{"show", "-h"},
         0,
         "usage: eqls-rec show [--csv | --vcard] [--no-wait] DIR YY {ID | --name NAME}\n",
         ""},
        {{"dirs", "--help", ".", "98"}, 0, "usage: eqls-rec dirs [--csv] [--no-wait] DIR YY\n", ""},
        {{"build", "p.csv", "--year", "98", "--bogus"},
         2,
         nullptr,
         "eqls-rec: unknown option --bogus; usage: eqls-rec build PROFILES.csv [--directories "
         "NAMES.txt] --year YY [--out DIR] [--transliterate] [--no-wait]\n"},
        {{"build", "p.csv", "--year"},
         2,
         nullptr,
         "eqls-rec: no value for --year; usage: eqls-rec build PROFILES.csv [--directories "
         "NAMES.txt] --year YY [--out DIR] [--transliterate] [--no-wait]\n"},
        {{"dump", "-x", "a.rec"},
         2,
         nullptr,
         "eqls-rec: unknown option -x; usage: eqls-rec dump [--no-wait] FILE.rec\n"},
        {{"check", "--csv", ".", "98"},
         2,
         nullptr,
         "eqls-rec: unknown option --csv; usage: eqls-rec check [--no-wait] DIR YY\n"},
        {{"list", "--vcard", ".", "98", "Lima"},
         2,
         nullptr,
         "eqls-rec: unknown option --vcard; usage: eqls-rec list [--csv] [--no-wait] DIR YY "
         "NAME\n"},
        {{"show", "--name"},
         2,
         nullptr,
         "eqls-rec: no value for --name; usage: eqls-rec show [--csv | --vcard] [--no-wait] DIR YY "
         "{ID | "
         "--name NAME}\n"},
        {{"dirs", "--all", ".", "98"},
         2,
         nullptr,
         "eqls-rec: unknown option --all; usage: eqls-rec dirs [--csv] [--no-wait] DIR YY\n"},
        {{"list", ".", "98", "-Lima"},
         2,
         nullptr,
         "eqls-rec: unknown option -L; usage: eqls-rec list [--csv] [--no-wait] DIR YY NAME\n"},
        {{"show", "--csv", "--vcard", ".", "98", "980001"},
         2,
         nullptr,
         "eqls-rec: show: choose one of --csv and --vcard\nTry 'eqls-rec --help'.\n"},
        {{"show", ".", "98"},
         2,
         nullptr,
         "eqls-rec: show: name the folder, the year code and the identifier\nTry 'eqls-rec "
         "--help'.\n"},
        {{"list", ".", "9"},
         2,
         nullptr,
         "eqls-rec: list: name the folder, the year code and the directory\nTry 'eqls-rec "
         "--help'.\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = call(c.args);
        std::string what;
        // The cases have no names, so the arguments are joined to tell in a failure which call
        // went wrong.
        for (const char* a : c.args) what += std::string(a) + " ";
        EXPECT_EQ(r.status, c.status) << what << r.err;
        EXPECT_EQ(r.err, c.err) << what;
        if (c.out_starts)
            EXPECT_EQ(r.out.substr(0, std::strlen(c.out_starts)), c.out_starts) << what;
        else
            EXPECT_EQ(r.out, "") << what;
    }
    // The third case wrote this file last, with p.csv itself as the list of names: its header and
    // its one row each count as a name.
    EXPECT_EQ(rectest::slurp("out/sub98.rec").substr(0, 3), "002");  // two names from p.csv lines
}

}  // namespace
