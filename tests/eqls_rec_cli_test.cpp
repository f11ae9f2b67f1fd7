// The eqls-rec command line: help, usage errors, and the three commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::Outcome;
using rectest::run;

TEST(EqlsRecCli, HelpAndVersionGoToStandardOutput) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(
        help.out.rfind("usage: eqls-rec build PROFILES.csv [--directories NAMES.txt] --year YY", 0),
        0u);
    EXPECT_NE(help.out.find("eqls-rec check DIR YY"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("eqls-rec ", 0), 0u);
}

TEST(EqlsRecCli, UsageErrorsSayWhatIsWrong) {
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{}, "name a command: build, dump, check, list, show or dirs"},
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
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, "eqls-rec: " + c.message + "\nTry 'eqls-rec --help'.\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(EqlsRecCli, BuildsChecksAndDumps) {
    test::TempDir dir;
    std::filesystem::create_directory("out");
    rectest::spit("p.csv", "idno,name,city\n99000a,Ana,Lima\n");
    rectest::spit("names.txt", "lima\n");
    const Outcome built =
        run({"build", "p.csv", "--year", "99", "--directories", "names.txt", "--out", "out"});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out + built.err, "");
    EXPECT_EQ(run({"check", "out", "99"}).status, 0);
    EXPECT_EQ(run({"dump", "out/sub99.rec"}).out, "lima\n");
    EXPECT_EQ(run({"dump", "out/mas99.rec"}).out.substr(142), "99000a,Ana,,,,,,,Lima,,,,,,,,,,,\n");
    EXPECT_EQ(rectest::slurp("out/mas99.rec").substr(2, 2), "99");

    const Outcome refused = run({"build", "p.csv", "--year", "99", "--directories", "missing.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "eqls-rec: missing.txt: No such file or directory\n");
    const Outcome faulty = run({"check", ".", "99"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_NE(faulty.out.find("./mas99.rec: No such file or directory"), std::string::npos);
}

}  // namespace
