// eqls-rec site replaces a site whole: killed or interrupted at each step,
// given a full disk or a file system without the folders' exchange, it
// leaves the old site or the new one whole, and the next run removes what
// it left.
#include <gtest/gtest.h>

#include <filesystem>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::Finished;
using rectest::Launch;
using rectest::slurp;
using rectest::spit;

// Under strace the leak check cannot run.
Launch site(const std::string& title, std::vector<std::string> env = {},
            std::vector<std::string> wrapper = {}) {
    if (!wrapper.empty()) env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return {{"site", "pair", "98", "--out", "web", "--title", title},
            std::move(env),
            022,
            rectest::Output::Captured,
            std::nullopt,
            std::move(wrapper)};
}

// Which site web/ holds, by its title, and whether it is whole: every file
// its marker lists is there, and nothing else.
std::string site_in_web() {
    if (!std::filesystem::is_directory("web")) return "no site";
    const std::string index = slurp("web/index.html");
    std::string which = index.find("<h1>old</h1>") != std::string::npos   ? "the old site"
                        : index.find("<h1>new</h1>") != std::string::npos ? "the new site"
                                                                          : "another site";
    std::set<std::string> listed{".eqls-site"}, present;
    for (const std::string& line : rectest::lines_of(slurp("web/.eqls-site")))
        if (!line.empty()) listed.insert(line);
    for (const auto& e : std::filesystem::recursive_directory_iterator("web"))
        if (e.is_regular_file()) present.insert(std::filesystem::relative(e.path(), "web"));
    return listed == present && listed.size() > 10 ? which : which + ", not whole";
}

// The names beside web/ but the pair and its CSV.
std::set<std::string> left_beside() {
    std::set<std::string> names = rectest::files_in(".");
    for (const char* ours : {"pair", "p.csv", "web"}) names.erase(ours);
    return names;
}

void old_site_in_web() {
    spit("p.csv", "idno,name,city\n980001,Anna,Lima\n980002,Ben,Cusco\n");
    ASSERT_EQ(rectest::call({"build", "p.csv", "--year", "98", "--out", "pair"}).status, 0);
    ASSERT_EQ(rectest::run(site("old")).status, 0);
}

TEST(EqlsRecSiteReplacement, StoppedAtEachStepLeavesOneSiteWhole) {
    const struct {
        const char* fault;
        int status;
        const char* site;
    } cases[] = {
        {"after-reading:KILL", 137, "the old site"},  {"during-write:KILL", 137, "the old site"},
        {"before-renames:KILL", 137, "the old site"}, {"after-renames:KILL", 137, "the new site"},
        {"during-write:TERM", 143, "the old site"},   {"during-write:INT", 130, "the old site"},
        {"before-renames:HUP", 129, "the old site"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        old_site_in_web();
        const Finished stopped =
            rectest::run(site("new", {"EQLS_REC_TEST_FAULT=" + std::string(c.fault)}));
        EXPECT_EQ(stopped.status, c.status) << c.fault << ": " << stopped.err;
        EXPECT_EQ(site_in_web(), c.site) << c.fault;
        // Interrupted, it removes its temporary itself; killed, the next run does.
        if (c.status != 137) {
            EXPECT_EQ(left_beside(), std::set<std::string>{}) << c.fault;
        }
        const Finished next = rectest::run(site("new"));
        EXPECT_EQ(next.status, 0) << c.fault << ": " << next.err;
        EXPECT_EQ(site_in_web(), "the new site") << c.fault;
        EXPECT_EQ(left_beside(), std::set<std::string>{}) << c.fault;
    }
}

TEST(EqlsRecSiteReplacement, AFullDiskLeavesTheOldSiteAndNothingBeside) {
    // The disk full at the first or a later write of the process (strace;
    // these come before a second thread starts, whose start writes too under
    // the sanitizers), at the site's last files, written by the threads (the
    // test hook, which counts only the site's files), and where a file system
    // that allocates late first finds the disk full: the sync of a file.
    const struct {
        std::vector<std::string> env, wrapper;
        const char* message;
    } cases[] = {
        {{},
         {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=write:error=ENOSPC:when=1", "--"},
         "eqls-rec: site: web: writing "},
        {{},
         {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=write:error=ENOSPC:when=3", "--"},
         "eqls-rec: site: web: writing "},
        {{"EQLS_REC_TEST_FAULT=site-write:ENOSPC:7"}, {}, "eqls-rec: site: web: writing "},
        {{"EQLS_REC_TEST_FAULT=site-write:ENOSPC:8"}, {}, "eqls-rec: site: web: writing "},
        {{},
         {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=fsync:error=ENOSPC:when=2", "--"},
         "eqls-rec: site: web: syncing "},
    };
    for (const auto& c : cases) {
        const std::string what = c.env.empty() ? c.wrapper[6] : c.env[0];
        test::TempDir dir;
        old_site_in_web();
        const Finished full = rectest::run(site("new", c.env, c.wrapper));
        EXPECT_EQ(full.status, 1) << what;
        EXPECT_NE(full.err.find(": No space left on device\n"), std::string::npos) << full.err;
        EXPECT_EQ(full.err.rfind(c.message, 0), 0u) << full.err;
        EXPECT_EQ(site_in_web(), "the old site") << what;
        EXPECT_EQ(left_beside(), std::set<std::string>{}) << what;
    }
}

TEST(EqlsRecSiteReplacement, WithoutTheExchangeTwoRenamesThatTheNextRunFinishes) {
    test::TempDir dir;
    old_site_in_web();
    // The exchange refused as a file system without it refuses it.
    const std::vector<std::string> no_exchange = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=renameat2:error=EINVAL:when=1",
        "--"};
    ASSERT_EQ(rectest::run(site("new", {}, no_exchange)).status, 0);
    EXPECT_EQ(site_in_web(), "the new site");
    EXPECT_EQ(left_beside(), std::set<std::string>{});
    // Killed between the renames: the old site is aside, no site in place.
    const Finished killed =
        rectest::run(site("third", {"EQLS_REC_TEST_FAULT=between-renames:KILL"}, no_exchange));
    EXPECT_EQ(killed.status, 137) << killed.err;
    EXPECT_EQ(site_in_web(), "no site");
    // The next run puts the old site back before anything else.
    EXPECT_EQ(rectest::run(site("x", {"EQLS_REC_TEST_FAULT=during-write:KILL"})).status, 137);
    EXPECT_EQ(site_in_web(), "the new site");
    ASSERT_EQ(rectest::run(site("new")).status, 0);
    EXPECT_EQ(left_beside(), std::set<std::string>{});
}

TEST(EqlsRecSiteReplacement, LeavesTheTemporaryOfARunThatStillRuns) {
    test::TempDir dir;
    old_site_in_web();
    rectest::Program first(site("first", {"EQLS_REC_TEST_FAULT=during-write:STOP"}));
    ASSERT_TRUE(first.wait_stopped());
    ASSERT_EQ(left_beside().size(), 1u);
    // Another run meanwhile keeps the stopped one's temporary.
    ASSERT_EQ(rectest::run(site("new")).status, 0);
    EXPECT_EQ(site_in_web(), "the new site");
    EXPECT_EQ(left_beside().size(), 1u);
    ::kill(first.pid(), SIGKILL);
    EXPECT_EQ(first.finish().status, 128 + SIGKILL);
    ASSERT_EQ(rectest::run(site("new")).status, 0);
    EXPECT_EQ(left_beside(), std::set<std::string>{});
}

TEST(EqlsRecSiteReplacement, MakesTheFoldersAboveTheSite) {
    test::TempDir dir;
    old_site_in_web();
    Launch deep = site("new");
    deep.args[4] = "a/b/web";
    ASSERT_EQ(rectest::run(deep).status, 0);
    EXPECT_TRUE(std::filesystem::exists("a/b/web/index.html"));
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(EqlsRecSiteReplacement, KeepsThePagesThatAreAsTheyWere) {
    test::TempDir dir;
    old_site_in_web();
    const std::string anna_card = "web/" + rectest::card_in("web", "980001"),
                      ben_card = "web/" + rectest::card_in("web", "980002");
    ASSERT_NE(anna_card, "web/");
    ASSERT_NE(ben_card, "web/");
    const ino_t anna = inode_of(anna_card), ben = inode_of(ben_card);
    const std::string ben_before = slurp(ben_card);
    // Ben moves; Anna's page is the same file, Ben's a new one.
    spit("p.csv", "idno,name,city\n980001,Anna,Lima\n980002,Ben,Puno\n");
    ASSERT_EQ(rectest::call({"build", "p.csv", "--year", "98", "--out", "pair"}).status, 0);
    ASSERT_EQ(rectest::run(site("old")).status, 0);
    EXPECT_EQ(site_in_web(), "the old site");
    EXPECT_EQ(inode_of(anna_card), anna);
    EXPECT_NE(inode_of(ben_card), ben);
    EXPECT_NE(slurp(ben_card), ben_before);
    EXPECT_NE(slurp(ben_card).find("Puno"), std::string::npos);
    // A page linked from elsewhere too is written anew: the other name could
    // change it under the site.
    ASSERT_EQ(::link(anna_card.c_str(), "elsewhere"), 0);
    ASSERT_EQ(rectest::run(site("old")).status, 0);
    EXPECT_NE(inode_of(anna_card), anna);
    EXPECT_EQ(inode_of("elsewhere"), anna);
    EXPECT_EQ(slurp(anna_card), slurp("elsewhere"));
    std::filesystem::remove("elsewhere");
    EXPECT_EQ(left_beside(), std::set<std::string>{});
}

}  // namespace
