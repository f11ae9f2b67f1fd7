// eqls-rec's reading commands never answer from a pair whose replacement was
// cut short: right after a build killed at any step, list, show, dirs and
// find answer from one whole pair (settling the journal first) or, where they
// may not write, refuse and name the command that repairs it; they wait for a
// build that runs, and with --no-wait refuse instead.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::files_in;
using rectest::Finished;
using rectest::Launch;
using rectest::spit;

// Both pairs file their persons under Lima, with other people and counts.
const std::string kOldCsv = "idno,name,city\n980001,Ana,Lima\n980002,Bo,Lima\n";
const std::string kNewCsv =
    "idno,name,city,state\n980001,Cy,Lima,Peru\n980003,Di,Cusco,Peru\n980004,Ed,Lima,Peru\n";

const std::vector<std::vector<std::string>> kReadings = {{"list", "out", "98", "Lima"},
                                                         {"show", "out", "98", "980001"},
                                                         {"dirs", "out", "98"},
                                                         {"find", "out", "98", "--city", "lima"}};

Launch build(const std::string& csv, const std::string& year, const std::string& fault = "") {
    Launch launch{{"build", csv, "--year", year, "--out", "out"}};
    if (!fault.empty()) launch.env.push_back("EQLS_REC_TEST_FAULT=" + fault);
    return launch;
}

// The command with its folder named dir instead of out.
std::vector<std::string> in_folder(std::vector<std::string> command, const std::string& dir) {
    command[1] = dir;
    return command;
}

// What each reading answers from a whole old pair and a whole new pair.
struct Answers {
    std::vector<std::string> old_pair, new_pair;
};

Answers answers() {
    test::TempDir dir;
    spit("old.csv", kOldCsv);
    spit("new.csv", kNewCsv);
    Answers answers;
    for (const char* pair : {"old", "new"}) {
        const std::string folder = std::string("whole-") + pair;
        std::filesystem::create_directory(folder);
        EXPECT_EQ(
            rectest::run({{"build", std::string(pair) + ".csv", "--year", "98", "--out", folder}})
                .status,
            0);
        for (const auto& command : kReadings)
            (pair[0] == 'o' ? answers.old_pair : answers.new_pair)
                .push_back(rectest::run({in_folder(command, folder)}).out);
    }
    EXPECT_NE(answers.old_pair, answers.new_pair);
    return answers;
}

// The old pair in out/, and the CSV files of both pairs.
void old_pair_in_out() {
    spit("old.csv", kOldCsv);
    spit("new.csv", kNewCsv);
    std::filesystem::create_directory("out");
    EXPECT_EQ(rectest::run(build("old.csv", "98")).status, 0);
}

const std::set<std::string> kJustThePair{"mas98.rec", "sub98.rec"};

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(EqlsRecReading, AfterABuildKilledAtEachStepAnswersFromOneWholePair) {
    const std::string& finished = rectest::kFinishedInOut;
    const std::string& removed = rectest::kRemovedInOut;
    const struct {
        const char* fault;
        bool new_pair;
        std::string said;
    } cases[] = {
        {"before-write:KILL", false, ""},        {"during-write:KILL", false, removed},
        {"before-renames:KILL", true, finished}, {"between-renames:KILL", true, finished},
        {"after-renames:KILL", true, finished},
    };
    const Answers answers = ::answers();
    for (const auto& c : cases) {
        for (std::size_t r = 0; r < kReadings.size(); ++r) {
            const std::string what = std::string(c.fault) + " then " + kReadings[r][0];
            test::TempDir dir;
            old_pair_in_out();
            EXPECT_EQ(rectest::run(build("new.csv", "98", c.fault)).status, 137) << what;
            const Finished read = rectest::run({kReadings[r]});
            EXPECT_EQ(read.status, 0) << what;
            EXPECT_EQ(read.err, c.said) << what;
            EXPECT_EQ(read.out, (c.new_pair ? answers.new_pair : answers.old_pair)[r]) << what;
            EXPECT_EQ(files_in("out"), kJustThePair) << what;
        }
    }
}

// A reading that settles a journal lets its exclusive lock go back to a
// shared one; where the system refuses that, it stops rather than read with
// no lock that keeps a build out.
TEST(EqlsRecReading, RefusesToReadWhenTheSharedLockDoesNotComeBack) {
    test::TempDir dir;
    old_pair_in_out();
    EXPECT_EQ(rectest::run(build("new.csv", "98", "between-renames:KILL")).status, 137);
    // The sixth flock: the pair's lock shared, let go, the build lock, the
    // pair's lock exclusive to settle the journal, let go, shared again.
    Launch reading{kReadings[0], {"ASAN_OPTIONS=detect_leaks=0"}};
    reading.wrapper = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=flock:error=ENOLCK:when=6", "--"};
    const Finished read = rectest::run(reading);
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.out, "");
    EXPECT_EQ(read.err,
              rectest::kFinishedInOut +
                  "eqls-rec: out: cannot lock the folder for reading: No locks available\n");
    EXPECT_EQ(files_in("out"), kJustThePair);
}

// A build writes its journal for its own user only: who may not read it
// cannot tell which pair it names and refuses them all; a journal made
// readable by its owner concerns only its own pair.
TEST(EqlsRecReading, WhoMayNotWriteRefusesAPendingJournalOfItsPairOnly) {
    const auto nobody = rectest::nobody();
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "runs eqls-rec as nobody, which needs root and the user nobody";
    const std::string refused =
        "eqls-rec: out: a build left replacing mas98.rec and sub98.rec cut short; this user may "
        "not write there to settle it; run \"eqls-rec check out 98\" as someone who may write "
        "there\n";
    const std::string unread =
        "eqls-rec: out: a build left a replacement cut short, in a journal that this user may not "
        "read; run \"eqls-rec check out 98\" as someone who may write there\n";
    const struct {
        const char* year;  // of the build that was killed
        bool readable;     // its journal made readable to others
        std::vector<std::string> command;
        int status;
        std::string err;
    } cases[] = {
        {"98", true, {"list", "out", "98", "Lima"}, 1, refused},
        {"98", true, {"show", "out", "98", "980001"}, 1, refused},
        {"98", true, {"dirs", "out", "98"}, 1, refused},
        {"98", true, {"check", "out", "98"}, 1, refused},
        {"98", true, {"dump", "out/sub98.rec"}, 1, refused},
        {"98", false, {"find", "out", "98", "--city", "lima"}, 1, unread},
        {"98", false, {"dump", "out/sub98.rec"}, 1, unread},
        {"97", false, {"dirs", "out", "98"}, 1, unread},
        // A journal of another year's pair is no concern of the 98 pair.
        {"97", true, {"dirs", "out", "98"}, 0, ""},
        {"97", true, {"dump", "out/mas98.rec"}, 0, ""},
    };
    const Answers answers = ::answers();
    for (const auto& c : cases) {
        const std::string what = std::string(c.year) + ": " + c.command[0];
        test::TempDir dir;
        old_pair_in_out();
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(rectest::run(build("new.csv", c.year, "between-renames:KILL")).status, 137);
        EXPECT_EQ(mode_of("out/.eqls-rec.journal"), 0600) << what;
        if (c.readable) ::chmod("out/.eqls-rec.journal", 0644);
        const auto before = files_in("out");
        Launch as_nobody{c.command};
        as_nobody.user = nobody;
        const Finished read = rectest::run(as_nobody);
        EXPECT_EQ(read.status, c.status) << what;
        EXPECT_EQ(read.err, c.err) << what;
        if (c.status != 0) {
            EXPECT_EQ(read.out, "") << what;
        } else if (c.command[0] == "dirs") {
            EXPECT_EQ(read.out, answers.old_pair[2]) << what;
        }
        EXPECT_EQ(files_in("out"), before) << what;
    }
    // The command named settles it.
    test::TempDir dir;
    old_pair_in_out();
    EXPECT_EQ(rectest::run(build("new.csv", "98", "between-renames:KILL")).status, 137);
    EXPECT_EQ(rectest::run({{"check", "out", "98"}}).status, 0);
    EXPECT_EQ(rectest::run({kReadings[2]}).out, answers.new_pair[2]);
}

TEST(EqlsRecReading, WaitsForABuildAndWithNoWaitRefuses) {
    const Answers answers = ::answers();
    test::TempDir dir;
    old_pair_in_out();
    rectest::Program writing(build("new.csv", "98", "between-renames:STOP"));
    ASSERT_TRUE(writing.wait_stopped());
    for (const auto& command : kReadings) {
        std::vector<std::string> args = command;
        args.insert(args.begin() + 1, "--no-wait");
        const Finished busy = rectest::run({args});
        EXPECT_EQ(busy.status, 1) << command[0];
        EXPECT_EQ(busy.out, "") << command[0];
        EXPECT_EQ(busy.err,
                  "eqls-rec: out: a build is writing into this folder; try again when it is done\n")
            << command[0];
    }
    rectest::Program reading({kReadings[0]});
    EXPECT_TRUE(rectest::waits_for_lock(reading.pid())) << "list does not wait for the build";
    const pid_t build_pid = writing.pid();
    ::kill(build_pid, SIGCONT);
    EXPECT_EQ(writing.finish().status, 0);
    const Finished read = reading.finish();
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, answers.new_pair[0]);
    // Once, after a second of waiting, with the pid the build wrote.
    EXPECT_EQ(read.err, "eqls-rec: waiting for a build in out (pid " + std::to_string(build_pid) +
                            ") to finish; --no-wait refuses instead\n");
}

}  // namespace
