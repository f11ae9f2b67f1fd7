// eqls-rec build replaces the pair whole: killed or interrupted at each of
// its steps, or run twice at once, it leaves one pair, never a mix, and the
// next command cleans up after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>

#include "data/journal.hpp"
#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::files_in;
using rectest::Finished;
using rectest::Launch;
using rectest::slurp;
using rectest::spit;
using rectest::waits_for_lock;

using rectest::Pair;
using rectest::pair_of;

const std::string kOldCsv = "idno,city\n980001,Lima\n";
const std::string kNewCsv = "idno,city,state\n980002,Cusco,Peru\n980003,Puno,Peru\n";
const std::string kThirdCsv = "idno,state\n980004,Chile\n";

// Takes the bytes as they lie in the folder, without eqls-rec, so that looking at the result
// cannot itself settle a journal.
Pair pair_in(const std::string& dir) {
    return {slurp(dir + "/mas98.rec"), slurp(dir + "/sub98.rec")};
}

// Both files must match the same pair; new persons beside old directories fall through to the last
// line. A name rather than the bytes keeps a failed EXPECT_STREQ readable.
const char* name_of(const Pair& p) {
    if (p == pair_of(kOldCsv)) return "the old pair";
    if (p == pair_of(kNewCsv)) return "the new pair";
    if (p == pair_of(kThirdCsv)) return "the third pair";
    return "a mixed or broken pair";
}

// The paths are relative, so a test makes its TempDir before it launches this. env carries the
// fault that stops the build at a chosen step.
Launch build(const std::string& csv, std::vector<std::string> env = {}) {
    return {{"build", csv, "--year", "98", "--out", "out"}, std::move(env)};
}

// Compared as an exact set: a journal or temporary that files_in still finds fails a test just as
// a missing file does.
const std::set<std::string> kJustThePair{"mas98.rec", "sub98.rec"};

// The old pair in out/, and the CSV files of the new and the third pair.
void old_pair_in_out() {
    std::filesystem::create_directory("out");
    spit("old.csv", kOldCsv);
    spit("new.csv", kNewCsv);
    spit("third.csv", kThirdCsv);
    // ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(rectest::run(build("old.csv")).status, 0);
}

// The outcome turns at before-renames: a build killed earlier leaves the old pair to stand, one
// killed from there on is carried through to the new pair by the next command.
TEST(EqlsRecReplacement, StoppedAtEachStepLeavesOnePairWhole) {
    const std::string& finished = rectest::kFinishedInOut;
    const std::string& removed = rectest::kRemovedInOut;
    const struct {
        const char* fault;
        // 128 plus the signal's number: KILL is 9 and gives 137, TERM 15 gives 143, INT 2 gives
        // 130, HUP 1 gives 129.
        int status;
        // The command after the stopped build, if any, and what it says.
        std::vector<std::string> next;
        // The whole of the next command's stderr; empty means it must say nothing. Not looked at
        // when next is empty.
        std::string said;
        // What out/ holds at the end, after the next command; so a third build that follows ends
        // in the third pair, whichever pair it found.
        const char* pair;
    } cases[] = {
        // Read whole, the new person file is written but has no name yet.
        {"after-reading:KILL", 137, {"check", "out", "98"}, "", "the old pair"},
        {"before-write:KILL", 137, {"check", "out", "98"}, "", "the old pair"},
        {"during-write:KILL", 137, {"check", "out", "98"}, removed, "the old pair"},
        {"during-write:KILL", 137, {"dump", "out/mas98.rec"}, removed, "the old pair"},
        {"before-renames:KILL", 137, {"check", "out", "98"}, finished, "the new pair"},
        {"between-renames:KILL", 137, {"check", "out", "98"}, finished, "the new pair"},
        {"between-renames:KILL", 137, {"dump", "out/sub98.rec"}, finished, "the new pair"},
        {"after-renames:KILL", 137, {"check", "out", "98"}, finished, "the new pair"},
        {"during-write:KILL",
         137,
         {"build", "third.csv", "--year", "98", "--out", "out"},
         removed,
         "the third pair"},
        {"between-renames:KILL",
         137,
         {"build", "third.csv", "--year", "98", "--out", "out"},
         finished,
         "the third pair"},
        // Interrupted, the build cleans up itself; during the renames the
        // signal waits until both files are in place.
        {"after-reading:TERM", 143, {}, "", "the old pair"},
        {"before-write:TERM", 143, {}, "", "the old pair"},
        {"during-write:INT", 130, {}, "", "the old pair"},
        {"during-write:HUP", 129, {}, "", "the old pair"},
        {"during-write:TERM", 143, {}, "", "the old pair"},
        {"between-renames:INT", 130, {}, "", "the new pair"},
    };
    for (const auto& c : cases) {
        // Several cases share a fault, so the label adds the next command, as in
        // "during-write:KILL then dump".
        const std::string what = std::string(c.fault) + (c.next.empty() ? "" : " then ") +
                                 (c.next.empty() ? "" : c.next[0]);
        // A new folder for each case, so that nothing left by one stopped build reaches the next.
        test::TempDir dir;
        old_pair_in_out();
        const Finished stopped =
            rectest::run(build("new.csv", {"EQLS_REC_TEST_FAULT=" + std::string(c.fault)}));
        EXPECT_EQ(stopped.status, c.status) << what << ": " << stopped.err;
        // With no next command, the checks below see what the interrupted build left by itself.
        if (!c.next.empty()) {
            const Finished next = rectest::run({c.next});
            EXPECT_EQ(next.err, c.said) << what;
        }
        EXPECT_STREQ(name_of(pair_in("out")), c.pair) << what;
        EXPECT_EQ(files_in("out"), kJustThePair) << what;
    }
}

TEST(EqlsRecReplacement, PutsTheOldPairBackWhenANewFileIsMissing) {
    test::TempDir dir;
    old_pair_in_out();
    EXPECT_EQ(rectest::run(build("new.csv", {"EQLS_REC_TEST_FAULT=between-renames:KILL"})).status,
              137);
    // Between the renames sub98.rec's new content still waits under its temporary name. Without it
    // the new pair cannot be completed, so the only whole pair to be had is the old one.
    std::filesystem::remove("out/.eqls-rec-new.sub98.rec");
    const Finished check = rectest::run({{"check", "out", "98"}});
    EXPECT_EQ(check.err,
              "eqls-rec: out: a build left replacing mas98.rec and sub98.rec cut short, and "
              ".eqls-rec-new.sub98.rec is missing; the old files are back\n");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_STREQ(name_of(pair_in("out")), "the old pair");
    EXPECT_EQ(files_in("out"), kJustThePair);
}

// A journal in the format before today's (its first line says 1, its hashes
// FNV-1a's), as a build of that format leaves it: still finished.
TEST(EqlsRecReplacement, FinishesAJournalOfTheFormatBefore) {
    test::TempDir dir;
    old_pair_in_out();
    // Stopped before the renames, both new files still have their temporary names, which the loop
    // below needs to read their bytes.
    EXPECT_EQ(rectest::run(build("new.csv", {"EQLS_REC_TEST_FAULT=before-renames:KILL"})).status,
              137);
    const auto entries = rec::parse_journal(slurp("out/.eqls-rec.journal"));
    ASSERT_TRUE(entries);
    // Rewrites today's journal entry by entry, keeping names and sizes; only the first line and
    // the hashes change.
    std::string journal = "eqls-rec replacement 1\n";
    for (const rec::JournalEntry& e : *entries) {
        const std::string bytes = slurp("out/" + e.temporary);
        // One line for each file, split by spaces: temporary name, final name, size, hash in
        // decimal, and the entry's old field.
        journal +=
            e.temporary + " " + e.name + " " + std::to_string(e.size) + " " +
            std::to_string(rec::content_hash(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size(), rec::HashKind::Bytes)) +
            " " + e.old + "\n";
    }
    spit("out/.eqls-rec.journal", journal + "end\n");
    const Finished check = rectest::run({{"check", "out", "98"}});
    EXPECT_EQ(check.err, rectest::kFinishedInOut);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_STREQ(name_of(pair_in("out")), "the new pair");
    EXPECT_EQ(files_in("out"), kJustThePair);
}

TEST(EqlsRecReplacement, TwoBuildsAtOnceGiveOneBuildsPair) {
    test::TempDir dir;
    // STOP suspends the build where KILL would end it, so it keeps its lock while the other builds
    // run. wait_stopped has to succeed first, or they could come before the lock is taken.
    old_pair_in_out();
    // The first build stops between its renames, holding the folder.
    rectest::Program first(build("new.csv", {"EQLS_REC_TEST_FAULT=between-renames:STOP"}));
    ASSERT_TRUE(first.wait_stopped());

    Launch refused = build("third.csv");
    refused.args.push_back("--no-wait");
    const Finished busy = rectest::run(refused);
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.err,
              "eqls-rec: out: another build is writing into this folder; try again when it is "
              "done\n");

    rectest::Program second(build("third.csv"));
    // The second build must be seen waiting before the first goes on; otherwise it might start
    // only after the first is done, and the two would never meet.
    EXPECT_TRUE(waits_for_lock(second.pid())) << "the second build does not wait for the first";
    ::kill(first.pid(), SIGCONT);
    const Finished a = first.finish();
    const Finished b = second.finish();
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    // Neither build finds anything to repair: the first completes its renames before the second
    // gets the folder.
    EXPECT_EQ(a.err + b.err, "");
    // The second build writes last, over the first one's finished pair.
    EXPECT_STREQ(name_of(pair_in("out")), "the third pair");
    EXPECT_EQ(files_in("out"), kJustThePair);
}

}  // namespace
