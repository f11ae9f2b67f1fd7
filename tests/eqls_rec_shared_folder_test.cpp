// eqls-rec build in a folder as people share it: a rebuilt pair keeps its
// owner and group where the builder may give them (and says so where not), a
// pair file that is a symbolic link is refused untouched, and one with other
// hard links is replaced while the other names keep the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::files_in;
using rectest::Finished;
using rectest::Launch;
using rectest::Pair;
using rectest::pair_of;
using rectest::slurp;
using rectest::spit;

// Rebuilds an old pair in out/ after changing what its files are on disk: who owns them, whether
// one is a symbolic link, whether one has a second name. Each test sets up the old pair through
// old_pair_in_out, alters it, runs build_new, and then compares the exit status, the exact error
// text, the contents and the file attributes. The paths are relative to a TempDir, which has to
// exist first. The ownership test needs root, because it gives files away and runs some builds as
// another user.
const std::string kOldCsv = "idno,city\n980001,Lima\n";
const std::string kNewCsv = "idno,city\n980002,Cusco\n";

// Carries no user; the ownership test fills that in for its rows that build as nobody.
Launch build_new() {
    return {{"build", "new.csv", "--year", "98", "--out", "out"}};
}

// The old pair in out/ and the new pair's CSV.
void old_pair_in_out() {
    std::filesystem::create_directory("out");
    spit("old.csv", kOldCsv);
    spit("new.csv", kNewCsv);
    ASSERT_EQ(rectest::run({{"build", "old.csv", "--year", "98", "--out", "out"}}).status, 0);
}

Pair pair_in(const std::string& dir) {
    return {slurp(dir + "/mas98.rec"), slurp(dir + "/sub98.rec")};
}

// The attributes a rebuild is expected to carry over. The defaulted comparison covers the three
// together, so a right owner with a wrong mode still fails.
struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const Owner&) const = default;
};

// Lets a failed EXPECT_EQ print an Owner readably, such as 0:0 644. std::oct stays set on a
// stream, so std::dec puts it back for what is printed next.
std::ostream& operator<<(std::ostream& out, const Owner& o) {
    return out << o.uid << ":" << o.gid << " " << std::oct << o.mode << std::dec;
}

// Uses lstat, so a symbolic link would be described itself and not through its target. The struct
// starts zeroed, so a failed call yields mode 0, which no row expects.
Owner owner_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
    // file's 0100640 becomes 0640.
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

TEST(EqlsRecSharedFolder, ARebuiltPairKeepsOwnerAndGroupWhereTheBuilderMay) {
    const auto nobody = rectest::nobody();
    // Skipped, not failed, where the setup is impossible: chown to another user needs root, and
    // the rows need the ids of nobody.
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "gives files to nobody:nogroup, which needs root and that user and group";
    const Owner root{0, 0, 0644};
    // The end of a message; the loop puts the program's name and the file's path before it, once
    // for each file of the pair.
    const std::string not_kept =
        ": the owner and group root:root could not be kept, the new file is "
        "nobody:nogroup: Operation not permitted\n";
    const std::string group_not_kept =
        ": the group root could not be kept, the new file is "
        "nobody:nogroup: Operation not permitted\n";
    const struct {
        const char* what;
        Owner before;                          // of both old files
        // An empty value leaves the build running as the test's own user, which the skip above has
        // made sure is root.
        std::optional<rectest::User> builder;  // root when none
        Owner after;
        std::string err;                 // after "eqls-rec: out/mas98.rec" and "out/sub98.rec"
        // A set-group-id folder gives its group to files created in it. New files then start with
        // group root, and nobody has to hand them back to its own group, which an owner may do.
        bool root_group_folder = false;  // out/ hands its group root to new files
    } cases[] = {
        {"root keeps another owner",
         {nobody->uid, nobody->gid, 0640},
         {},
         {nobody->uid, nobody->gid, 0640},
         ""},
        {"root keeps set-id bits after the owner",
         {nobody->uid, nobody->gid, 02750},
         {},
         {nobody->uid, nobody->gid, 02750},
         ""},
        {"the owner gives back its own group",
         {nobody->uid, nobody->gid, 0640},
         nobody,
         {nobody->uid, nobody->gid, 0640},
         "",
         true},
        {"another owner is out of reach", root, nobody, {nobody->uid, nobody->gid, 0644}, not_kept},
        {"a group the builder is not in",
         {nobody->uid, 0, 0640},
         nobody,
         {nobody->uid, nobody->gid, 0640},
         group_not_kept},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        old_pair_in_out();
        ::chmod(dir.path().c_str(), 0755);
        // Makes nobody the owner of out/, so that a builder without root's rights can create and
        // rename files there.
        ASSERT_EQ(::chown("out", nobody->uid, c.root_group_folder ? 0 : nobody->gid), 0);
        if (c.root_group_folder) ::chmod("out", 02755);
        for (const char* f : {"out/mas98.rec", "out/sub98.rec"}) {
            // The owner is set before the mode because chown can clear the set-id bits, which
            // would turn 02750 into 0750.
            ASSERT_EQ(::chown(f, c.before.uid, c.before.gid), 0);
            ::chmod(f, c.before.mode);
        }
        Launch launch = build_new();
        launch.user = c.builder;
        const Finished built = rectest::run(launch);
        EXPECT_EQ(built.status, 0) << c.what << ": " << built.err;
        // A build that could not keep the owner says so once for each file, mas98.rec first; the
        // rows with an empty text expect complete silence.
        const std::string err =
            c.err.empty() ? ""
                          : "eqls-rec: out/mas98.rec" + c.err + "eqls-rec: out/sub98.rec" + c.err;
        EXPECT_EQ(built.err, err) << c.what;
        EXPECT_TRUE(pair_in("out") == pair_of(kNewCsv)) << c.what;
        // Even where the owner is lost, the permission bits are kept: 0640 stays 0640 under
        // nobody's own group.
        EXPECT_EQ(owner_of("out/mas98.rec"), c.after) << c.what;
        EXPECT_EQ(owner_of("out/sub98.rec"), c.after) << c.what;
    }
}

// The refusal must come before anything is written: the link, the file behind it and the other
// file of the pair are compared with their state before the build.
TEST(EqlsRecSharedFolder, ASymbolicLinkPairFileIsRefusedUntouched) {
    const struct {
        const char* link;
        // A relative target is resolved from out/, where the link lies, hence the leading "..".
        const char* target;  // as the link holds it
    } cases[] = {
        {"mas98.rec", "../published/mas98.rec"},
        {"sub98.rec", "../published/sub98.rec"},
        {"sub98.rec", "/nowhere/sub98.rec"},  // dangling
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        old_pair_in_out();
        std::filesystem::create_directory("published");
        // The real file moves to published/ and a link takes its name. In the last row the link
        // points elsewhere, so it dangles although the moved file still exists.
        std::filesystem::rename(std::string("out/") + c.link, std::string("published/") + c.link);
        std::filesystem::create_symlink(c.target, std::string("out/") + c.link);
        const Pair published = {slurp("published/mas98.rec"), slurp("published/sub98.rec")};
        const Pair before = pair_in("out");
        const Finished built = rectest::run(build_new());
        EXPECT_EQ(built.status, 1) << c.link;
        // The message quotes the target as the link stores it, not a resolved path, so it can also
        // name one that does not exist.
        EXPECT_EQ(built.err, std::string("eqls-rec: out/") + c.link + ": a symbolic link to " +
                                 c.target +
                                 ", which build does not replace; nothing was written\n");
        EXPECT_TRUE(std::filesystem::is_symlink(std::string("out/") + c.link)) << c.link;
        EXPECT_EQ(std::filesystem::read_symlink(std::string("out/") + c.link), c.target);
        // Read through the link, so this also covers the target's contents where the link has one.
        EXPECT_TRUE(pair_in("out") == before) << c.link;
        EXPECT_TRUE((Pair{slurp("published/mas98.rec"), slurp("published/sub98.rec")}) == published)
            << c.link;
        EXPECT_EQ(files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"})) << c.link;
    }
}

TEST(EqlsRecSharedFolder, APairFileWithOtherHardLinksIsReplacedAndTheyKeepTheOldFile) {
    test::TempDir dir;
    old_pair_in_out();
    std::filesystem::create_directory("backup");
    // Both names now lead to one file on disk, so a build that wrote into out/mas98.rec in place
    // would change the backup as well.
    std::filesystem::create_hard_link("out/mas98.rec", "backup/mas98.rec");
    const Finished built = rectest::run(build_new());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_TRUE(pair_in("out") == pair_of(kNewCsv));
    // The old bytes under the second name show that the build put a new file in place of the name
    // and left the old file alone.
    EXPECT_EQ(slurp("backup/mas98.rec"), pair_of(kOldCsv).mas);
    EXPECT_EQ(files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}));
}

}  // namespace
