// eqls-rec build on a full disk: whichever write finds no room (a page of a
// new file, an inode for a temporary, for an old file's second name or for
// the journal), the folder keeps the old pair and nothing else. The disk is
// a small tmpfs mounted in a mount namespace of this test's own process
// (ctest runs each test as a process of its own), as root or in a user
// namespace; where neither is allowed, the test is skipped and says so.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::files_in;
using rectest::Finished;
using rectest::Pair;
using rectest::pair_of;
using rectest::slurp;
using rectest::spit;

// Eight persons: a person file of two pages, a directory file of one.
const std::string kOldCsv = "idno,city\n980001,Lima\n";
const std::string kNewCsv =
    "idno,city\n980011,Puno\n980012,Puno\n980013,Puno\n980014,Puno\n980015,Puno\n980016,Puno\n"
    "980017,Puno\n980018,Puno\n";

bool write_text(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// This process's own mount namespace, whose mounts no one else sees and
// which ends with it; false with the reason when it may not have one.
bool private_mounts(std::string& why) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !write_text("/proc/self/setgroups", "deny") ||
            !write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            why = std::string("no mount namespace of its own: ") + std::strerror(errno);
            return false;
        }
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make its mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// A tmpfs at path, unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        std::filesystem::create_directory(path);
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m,nr_inodes=64") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

    // Fills the disk until only pages pages and inodes inodes are free.
    // False when it does not come out so.
    bool leave(unsigned long pages, unsigned long inodes) const {
        std::filesystem::create_directory(path_ + "/fill");
        struct statvfs st;
        if (::statvfs(path_.c_str(), &st) != 0 || st.f_bavail < pages || st.f_favail < inodes)
            return false;
        const unsigned long files = st.f_favail - inodes - 1;  // the page filler is one of them
        for (unsigned long i = 0; i < files; ++i) spit(path_ + "/fill/" + std::to_string(i), "");
        spit(path_ + "/fill/pages", std::string((st.f_bavail - pages) * st.f_frsize, 'f'));
        return ::statvfs(path_.c_str(), &st) == 0 && st.f_bavail == pages && st.f_favail == inodes;
    }

private:
    std::string path_;
    bool mounted_ = false;
};

TEST(EqlsRecFullDisk, EachWriteThatFindsNoRoomLeavesTheOldPairAndNothingElse) {
    std::string why;
    if (!private_mounts(why)) GTEST_SKIP() << "mounts a small tmpfs, but has " << why;
    // The build needs 4 pages (2 for the person file, 1 each for the
    // directory file and the journal) and 5 inodes (2 temporaries, 2 second
    // names of the old files, the journal); the last case shows that.
    constexpr unsigned long kPages = 100, kInodes = 20;  // room to spare
    const struct {
        const char* what;
        unsigned long pages, inodes;
        const char* failing;  // the file named, or none when the build succeeds
    } cases[] = {
        {"no page for the person file", 0, kInodes, "mas98.rec"},
        {"no second page for the person file", 1, kInodes, "mas98.rec"},
        {"no page for the directory file", 2, kInodes, "sub98.rec"},
        {"no page for the journal", 3, kInodes, ".eqls-rec.journal"},
        {"no inode for the person file", kPages, 0, "mas98.rec"},
        {"no inode for the directory file", kPages, 1, "sub98.rec"},
        {"no inode for the old person file's second name", kPages, 2, "mas98.rec"},
        {"no inode for the old directory file's second name", kPages, 3, "sub98.rec"},
        {"no inode for the journal", kPages, 4, ".eqls-rec.journal"},
        {"room for all of it", 4, 5, nullptr},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        spit("old.csv", kOldCsv);
        spit("new.csv", kNewCsv);
        const SmallDisk disk("disk");
        ASSERT_TRUE(disk.mounted()) << "mount -t tmpfs: " << std::strerror(errno);
        std::filesystem::create_directory("disk/out");
        ASSERT_EQ(rectest::run({{"build", "old.csv", "--year", "98", "--out", "disk/out"}}).status,
                  0);
        ASSERT_TRUE(disk.leave(c.pages, c.inodes)) << c.what;
        const Finished built =
            rectest::run({{"build", "new.csv", "--year", "98", "--out", "disk/out"}});
        const Pair pair{slurp("disk/out/mas98.rec"), slurp("disk/out/sub98.rec")};
        if (c.failing) {
            EXPECT_EQ(built.status, 1) << c.what;
            EXPECT_EQ(built.err, std::string("eqls-rec: disk/out/") + c.failing +
                                     ": No space left on device\n")
                << c.what;
            EXPECT_TRUE(pair == pair_of(kOldCsv)) << c.what;
        } else {
            EXPECT_EQ(built.status, 0) << c.what << ": " << built.err;
            EXPECT_TRUE(pair == pair_of(kNewCsv)) << c.what;
        }
        EXPECT_EQ(files_in("disk/out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}))
            << c.what;
    }
}

}  // namespace
