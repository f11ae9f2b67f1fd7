// A journal that someone else could have written is never obeyed: another
// user's, one that others may write, one naming a file that is not one of
// the pair's own, one whose second name is another file than the build
// kept, and a link, a folder or a FIFO in its place. Every command refuses
// with one line naming the journal, why and what repairs it, and nothing in
// the folder is renamed or removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using rectest::Finished;
using rectest::Launch;
using rectest::slurp;
using rectest::spit;

const std::string kOldCsv = "idno,name,city\n980001,Ana,Lima\n";
const std::string kNewCsv = "idno,name,city\n980002,Bo,Cusco\n980003,Cy,Lima\n";

// Each name in out/ with its type, its inode and its bytes (a link's target).
std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> s;
    for (const auto& e : fs::directory_iterator("out")) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::string what = std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_ino);
        if (S_ISREG(st.st_mode)) what += " " + slurp(e.path());
        if (S_ISLNK(st.st_mode)) what += " " + fs::read_symlink(e.path()).string();
        s[e.path().filename().string()] = what;
    }
    return s;
}

// The folder a build of the new pair over the old one left when it was
// killed between its renames: its journal pending, as a build wrote it. The
// lock of the stopped build is gone, as the next command would clear it.
void cut_short_build() {
    spit("old.csv", kOldCsv);
    spit("new.csv", kNewCsv);
    fs::create_directory("out");
    ASSERT_EQ(rectest::run({{"build", "old.csv", "--year", "98", "--out", "out"}}).status, 0);
    Launch killed{{"build", "new.csv", "--year", "98", "--out", "out"},
                  {"EQLS_REC_TEST_FAULT=between-renames:KILL"}};
    ASSERT_EQ(rectest::run(killed).status, 137);
    fs::remove("out/.eqls-rec.lock");
    spit("out/secret.txt", "only root may remove this\n");
}

void replace_in_journal(const std::string& from, const std::string& to) {
    std::string text = slurp("out/.eqls-rec.journal");
    for (std::size_t at; (at = text.find(from)) != std::string::npos;)
        text.replace(at, from.size(), to);
    spit("out/.eqls-rec.journal", text);
    ::chmod("out/.eqls-rec.journal", 0600);
}

const std::string kJournal = "out/.eqls-rec.journal";

TEST(EqlsRecPlantedJournal, EveryCommandRefusesItAndChangesNothing) {
    const auto nobody = rectest::nobody();
    const struct {
        const char* what;
        std::function<void()> plant;
        std::string why;
    } cases[] = {
        {"another user's",
         [&] {
             if (nobody) {
                 ASSERT_EQ(::chown(kJournal.c_str(), nobody->uid, nobody->gid), 0);
             }
         },
         "it is owned by nobody, another user"},
        {"writable by its group", [] { ::chmod(kJournal.c_str(), 0620); },
         "others than its owner may write it"},
        {"naming a file outside the pair as a second name",
         [] { replace_in_journal(".eqls-rec-old.mas98.rec", "secret.txt"); },
         "it names secret.txt, which is not the second name of mas98.rec"},
        {"naming a file outside the pair as a temporary",
         [] { replace_in_journal(".eqls-rec-new.sub98.rec", "secret.txt"); },
         "it names secret.txt, which is not the temporary of sub98.rec"},
        {"naming another pair's file", [] { replace_in_journal(" sub98.rec", " sub97.rec"); },
         "it names sub97.rec, which is not a file of one pair"},
        {"whose second name is another inode",
         [] {
             fs::copy_file("out/.eqls-rec-old.mas98.rec", "out/copy");
             fs::rename("out/copy", "out/.eqls-rec-old.mas98.rec");
         },
         ".eqls-rec-old.mas98.rec is another file than the one the build kept"},
        {"whose second name is a link",
         [] {
             fs::remove("out/.eqls-rec-old.sub98.rec");
             fs::create_symlink("secret.txt", "out/.eqls-rec-old.sub98.rec");
         },
         ".eqls-rec-old.sub98.rec is a symbolic link"},
        {"a link",
         [] {
             fs::rename(kJournal, "journal");
             fs::create_symlink("../journal", kJournal);
         },
         "it is a symbolic link"},
        {"a folder",
         [] {
             fs::remove(kJournal);
             fs::create_directory(kJournal);
         },
         "it is a folder"},
        {"a FIFO",
         [] {
             fs::remove(kJournal);
             ::mkfifo(kJournal.c_str(), 0600);
         },
         "it is a FIFO"},
    };
    const std::vector<std::vector<std::string>> commands = {
        {"build", "new.csv", "--year", "98", "--out", "out"},
        {"check", "out", "98"},
        {"dump", "out/mas98.rec"},
        {"list", "out", "98", "Lima"},
        {"show", "out", "98", "980001"},
        {"dirs", "out", "98"},
        {"find", "out", "98", "--city", "lima"},
    };
    for (const auto& c : cases) {
        if (std::string(c.what) == "another user's" && (!nobody || ::geteuid() != 0)) continue;
        for (const auto& command : commands) {
            const std::string what = std::string(c.what) + ", " + command[0];
            test::TempDir dir;
            cut_short_build();
            c.plant();
            const auto before = snapshot();
            const Finished run = rectest::run({command});
            EXPECT_EQ(run.status, 1) << what;
            EXPECT_EQ(run.out, "") << what;
            EXPECT_EQ(run.err, "eqls-rec: out/.eqls-rec.journal: not trusted: " + c.why +
                                   "; have its owner or root run \"eqls-rec check out 98\"\n")
                << what;
            EXPECT_EQ(snapshot(), before) << what;
        }
    }
}

// The journal a build writes is its user's alone whatever the umask, and
// the same journal untouched is settled.
TEST(EqlsRecPlantedJournal, TheBuildsOwnJournalIsPrivateAndSettles) {
    for (const mode_t umask : {mode_t{0}, mode_t{022}}) {
        test::TempDir dir;
        spit("old.csv", kOldCsv);
        spit("new.csv", kNewCsv);
        fs::create_directory("out");
        ASSERT_EQ(rectest::run({{"build", "old.csv", "--year", "98", "--out", "out"}}).status, 0);
        Launch killed{{"build", "new.csv", "--year", "98", "--out", "out"},
                      {"EQLS_REC_TEST_FAULT=between-renames:KILL"},
                      umask};
        ASSERT_EQ(rectest::run(killed).status, 137);
        struct stat st {};
        ASSERT_EQ(::lstat(kJournal.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "umask " << umask;
        const Finished check = rectest::run({{"check", "out", "98"}});
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_EQ(check.err, rectest::kFinishedInOut);
        EXPECT_EQ(rectest::files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}));
        EXPECT_EQ(slurp("out/mas98.rec"), rectest::pair_of(kNewCsv).mas);
    }
}

}  // namespace

namespace {

// The build lock holds the builder's pid: a lock file that is a second name
// of another file, or a link, is refused and that file is left as it was;
// one that another user's stopped build left still locks.
TEST(EqlsRecPlantedJournal, APlantedBuildLockChangesNoOtherFile) {
    const auto nobody = rectest::nobody();
    const bool as_root = ::geteuid() == 0 && nobody.has_value();
    const struct {
        const char* what;
        std::function<void()> plant;
        int status;
        std::string err;
    } cases[] = {
        {"a second name of another file",
         [] { fs::create_hard_link("secret.txt", "out/.eqls-rec.lock"); }, 1,
         "eqls-rec: out/.eqls-rec.lock: Operation not permitted\n"},
        {"a symbolic link", [] { fs::create_symlink("../secret.txt", "out/.eqls-rec.lock"); }, 1,
         "eqls-rec: out/.eqls-rec.lock: Too many levels of symbolic links\n"},
        {"left by another user's build", [] { spit("out/.eqls-rec.lock", "4242\n"); }, 0, ""},
    };
    for (const auto& c : cases) {
        const bool other_user = std::string(c.what) == "left by another user's build";
        if (other_user && !as_root) continue;
        test::TempDir dir;
        spit("new.csv", kNewCsv);
        spit("secret.txt", "only root may change this\n");
        fs::create_directory("out");
        ::chmod(dir.path().c_str(), 0755);
        c.plant();
        rectest::Launch build{{"build", "new.csv", "--year", "98", "--out", "out"}};
        if (other_user) {
            ASSERT_EQ(::chown("out", nobody->uid, nobody->gid), 0);
            ::chmod("new.csv", 0644);
            build.user = nobody;
        }
        const Finished built = rectest::run(build);
        EXPECT_EQ(built.status, c.status) << c.what;
        EXPECT_EQ(built.err, c.err) << c.what;
        EXPECT_EQ(slurp("secret.txt"), "only root may change this\n") << c.what;
        if (c.status == 0) {
            EXPECT_EQ(rectest::files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}))
                << c.what;
        }
    }
}

}  // namespace
