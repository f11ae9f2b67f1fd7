// A build whose clean-up or undo fails, or that cannot lock the pair for its
// renames, says what it left and what settles it, with status 1; the next
// command settles the folder to one whole pair.
// The failures are injected into the build's own system calls by strace.
#include <gtest/gtest.h>

#include <set>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::Finished;
using rectest::Launch;
using rectest::pair_of;
using rectest::slurp;
using rectest::spit;

const std::string kOldCsv = "idno,city\n980001,Lima\n";
const std::string kNewCsv = "idno,city,state\n980002,Cusco,Peru\n980003,Puno,Peru\n";

TEST(EqlsRecFailedCleanup, SaysWhatIsLeftAndTheNextCommandSettlesIt) {
    const std::string pending =
        "eqls-rec: out/sub98.rec: Input/output error; the old files could not be put back "
        "(Input/output error): out is left pending, maybe with a new file beside an old one; run "
        "\"eqls-rec check out 98\" as someone who may write there\n";
    const struct {
        const char* what;
        const char* inject;
        std::string said;
        std::string next_said;  // by the check after it
        const char* pair;       // the CSV of the pair after the check
    } cases[] = {
        // The build's 6th unlink is the first after its renames: the old
        // files' second names, the journal and its lock stay.
        {"every unlink after the renames fails", "inject=unlinkat:error=EIO:when=6+",
         "eqls-rec: out: the new mas98.rec and sub98.rec are in place, but "
         ".eqls-rec-old.mas98.rec, "
         ".eqls-rec-old.sub98.rec and .eqls-rec.journal are left (Input/output error); the next "
         "eqls-rec command there (or \"eqls-rec check out 98\") settles them\n",
         rectest::kFinishedInOut, "new"},
        // The second rename fails, and so do the undo's renames back.
        {"the second rename and the undo fail", "inject=renameat:error=EIO:when=2+", pending,
         "eqls-rec: out: a build left replacing mas98.rec and sub98.rec cut short, and "
         ".eqls-rec-new.sub98.rec is missing; the old files are back\n",
         "old"},
        // The 4th flock takes the pair's lock for the journal: without it,
        // nothing is renamed and nothing of the build is left.
        {"the pair's lock is refused", "inject=flock:error=ENOLCK:when=4",
         "eqls-rec: out: cannot lock the folder: No locks available\n", "", "old"},
        // Only the second rename fails: the undo puts the old pair back.
        {"the second rename fails", "inject=renameat:error=EIO:when=2",
         "eqls-rec: out/sub98.rec: Input/output error\n", "", "old"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        spit("old.csv", kOldCsv);
        spit("new.csv", kNewCsv);
        std::filesystem::create_directory("out");
        ASSERT_EQ(rectest::run({{"build", "old.csv", "--year", "98", "--out", "out"}}).status, 0);
        Launch build{{"build", "new.csv", "--year", "98", "--out", "out"},
                     {"ASAN_OPTIONS=detect_leaks=0"}};
        build.wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", c.inject, "--"};
        const Finished built = rectest::run(build);
        EXPECT_EQ(built.status, 1) << c.what;
        EXPECT_EQ(built.err, c.said) << c.what;
        const Finished check = rectest::run({{"check", "out", "98"}});
        EXPECT_EQ(check.status, 0) << c.what << ": " << check.out;
        EXPECT_EQ(check.err, c.next_said) << c.what;
        const rectest::Pair pair{slurp("out/mas98.rec"), slurp("out/sub98.rec")};
        EXPECT_TRUE(pair == pair_of(c.pair == std::string("new") ? kNewCsv : kOldCsv)) << c.what;
        EXPECT_EQ(rectest::files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}))
            << c.what;
    }
}

}  // namespace
