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
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <vector>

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

// Runs body in a child process that has a mount namespace of its own, so
// that neither its mounts nor the user namespace it may need reach this
// process: body's lines, or nullopt with why it could not run.
std::optional<std::vector<std::string>> in_own_mounts(
    const std::function<std::vector<std::string>()>& body, std::string& why) {
    int ends[2];
    if (::pipe(ends) != 0) return why = "no pipe", std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string reason;
        const bool mounted = private_mounts(reason);
        std::string report(1, mounted ? 'Y' : 'N');
        if (!mounted) report += reason;
        if (mounted)
            for (const std::string& line : body()) {
                report += line;
                report += '\0';
            }
        const bool written =
            ::write(ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    const std::string report = rectest::read_back(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (report.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return why = "the child process failed", std::nullopt;
    if (report[0] == 'N') return why = report.substr(1), std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t at = 1, end; at < report.size(); at = end + 1) {
        end = report.find('\0', at);
        lines.push_back(report.substr(at, end - at));
    }
    return lines;
}

// One build of the new pair over the old one on a disk with only pages
// pages and inodes inodes free: its status, what it said, which pair the
// folder holds and what else.
std::string build_on_small_disk(unsigned long pages, unsigned long inodes, const Pair& old_pair,
                                const Pair& new_pair) {
    test::TempDir dir;
    spit("old.csv", kOldCsv);
    spit("new.csv", kNewCsv);
    const SmallDisk disk("disk");
    if (!disk.mounted()) return std::string("mount -t tmpfs: ") + std::strerror(errno);
    std::filesystem::create_directory("disk/out");
    if (rectest::run({{"build", "old.csv", "--year", "98", "--out", "disk/out"}}).status != 0)
        return "the old pair was not built";
    if (!disk.leave(pages, inodes)) return "the disk was not filled as asked";
    const Finished built =
        rectest::run({{"build", "new.csv", "--year", "98", "--out", "disk/out"}});
    const Pair pair{slurp("disk/out/mas98.rec"), slurp("disk/out/sub98.rec")};
    std::string line = "status " + std::to_string(built.status) + ", " + built.err +
                       (pair == old_pair   ? "the old pair"
                        : pair == new_pair ? "the new pair"
                                           : "a mixed or broken pair");
    for (const std::string& name : files_in("disk/out")) line += " " + name;
    return line;
}

TEST(EqlsRecFullDisk, EachWriteThatFindsNoRoomLeavesTheOldPairAndNothingElse) {
    // The build needs 5 pages (2 for the person file, which it writes while
    // it reads the profiles, before it locks the folder; 1 for its lock's
    // pid, 1 each for the directory file and the journal) and 6 inodes (the
    // person file, the build lock, the directory file's temporary, 2 second
    // names of the old files, the journal); the last case shows that. A lock
    // without room for its pid still locks, and a person file that did not
    // fit while the profiles were read gives its room back.
    constexpr unsigned long kPages = 100, kInodes = 20;  // room to spare
    const struct {
        const char* what;
        unsigned long pages, inodes;
        const char* failing;  // the file named, or none when the build succeeds
    } cases[] = {
        {"no page for the person file nor the lock's pid", 0, kInodes, "mas98.rec"},
        {"no second page for the person file", 1, kInodes, "mas98.rec"},
        {"no page for the lock's pid nor the directory file", 2, kInodes, "sub98.rec"},
        {"no page for the directory file", 3, kInodes, "sub98.rec"},
        {"no page for the journal", 4, kInodes, ".eqls-rec.journal"},
        {"no inode for the person file nor the build lock", kPages, 0, ".eqls-rec.lock"},
        {"no inode for the build lock", kPages, 1, ".eqls-rec.lock"},
        {"no inode for the directory file", kPages, 2, "sub98.rec"},
        {"no inode for the old person file's second name", kPages, 3, "mas98.rec"},
        {"no inode for the old directory file's second name", kPages, 4, "sub98.rec"},
        {"no inode for the journal", kPages, 5, ".eqls-rec.journal"},
        {"room for all of it", 5, 6, nullptr},
    };
    const Pair old_pair = pair_of(kOldCsv), new_pair = pair_of(kNewCsv);
    std::vector<std::string> expected;
    for (const auto& c : cases)
        expected.push_back(std::string(c.what) + ": " +
                           (c.failing ? std::string("status 1, eqls-rec: disk/out/") + c.failing +
                                            ": No space left on device\nthe old pair"
                                      : "status 0, the new pair") +
                           " mas98.rec sub98.rec");
    std::string why;
    const auto outcomes = in_own_mounts(
        [&] {
            std::vector<std::string> lines;
            for (const auto& c : cases)
                lines.push_back(std::string(c.what) + ": " +
                                build_on_small_disk(c.pages, c.inodes, old_pair, new_pair));
            return lines;
        },
        why);
    if (!outcomes) GTEST_SKIP() << "mounts a small tmpfs, but has " << why;
    EXPECT_EQ(*outcomes, expected);
}

}  // namespace
