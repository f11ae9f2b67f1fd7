// The files eqls-rec reads and writes, and its standard output, run as the
// program: the modes a build gives, inputs that are no regular file or are
// larger than the format, old Mac line ends, and output that cannot be
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::Output;
using rectest::spit;

// Builds into the current folder, as no --out is given, so the pair lands beside p.csv. A failed
// ASSERT_EQ returns only from this function: the row that called it still runs, against whatever
// files are there.
void build_pair() {
    spit("p.csv", "idno,city\n980001,Lima\n");
    ASSERT_EQ(rectest::run({{"build", "p.csv", "--year", "98"}}).status, 0);
}

// The modes are set by chmod after the build because chmod ignores the umask, while the modes of
// newly created files depend on it.
void pair_with_modes(mode_t mas, mode_t sub) {
    build_pair();
    ::chmod("mas98.rec", mas);
    ::chmod("sub98.rec", sub);
}

// Permission bits with set-user-ID, set-group-ID and sticky; the mask drops the file type, so a
// regular 0644 file gives 0644 and not 0100644.
mode_t mode_of(const char* path) {
    // Zeroed first, so a file that stat cannot find gives mode 0, which matches no mode the rows
    // expect.
    struct stat st {};
    ::stat(path, &st);
    return st.st_mode & 07777;
}

// Returns the check instead of making it, since the table is filled before any row runs. The modes
// are captured by value: the parameters are gone by the time the loop calls verify.
std::function<void()> expect_modes(mode_t mas, mode_t sub) {
    return [=] {
        EXPECT_EQ(mode_of("mas98.rec"), mas);
        EXPECT_EQ(mode_of("sub98.rec"), sub);
    };
}

// A sparse file: size bytes, of which only the first hold data.
void grow(const char* path, off_t size) {
    // Lengthening by truncate adds a hole that reads as NUL bytes and leaves the existing bytes as
    // they were, so a header or CSV text written before stays valid.
    ASSERT_EQ(::truncate(path, size), 0) << path;
}

const std::string kFull = "eqls-rec: standard output: No space left on device\n";
// Expected together with status 1, so the program has to outlive the failed write: SIGPIPE at its
// default action would kill it before it could say anything.
const std::string kPipe = "eqls-rec: standard output: Broken pipe\n";
const std::string kLoneCr =
    "line ends are lone CR characters; use LF or CRLF\n"
    "eqls-rec: build: 1 problem on 1 line; nothing was written\n";
// Typed off_t so that products are computed in its width: 4 * kGiB is 4294967296, which a 32-bit
// int cannot hold.
constexpr off_t kGiB = 1 << 30;

TEST(EqlsRecFiles, ModesSpecialFilesSizesLineEndsAndOutput) {
    const std::vector<std::string> build = {"build", "p.csv", "--year", "98"};
    // A callable that does nothing, for rows without a setup or a check, because calling an empty
    // std::function throws std::bad_function_call.
    const std::function<void()> nothing = [] {};
    // Writes the CSV but builds no pair, so the build under test creates both files and the umask
    // decides their modes: 0666 without the bits of 022 is 0644.
    const std::function<void()> profiles = [] { spit("p.csv", "idno,city\n980001,Lima\n"); };
    const struct {
        const char* what;
        std::function<void()> setup;
        std::vector<std::string> args;
        // Given to the program under test only; setup runs before it, in the test's own process.
        mode_t umask;
        Output output;
        int status;
        // Empty in the rows whose output goes to a full disk or a closed pipe, where the failure
        // shows in the status and in err.
        std::string out;
        std::string err;
        // Runs after the program, while the row's temporary folder still exists.
        std::function<void()> verify;
    } cases[] = {
        {"an old pair of 0600 under umask 077 stays 0600", [] { pair_with_modes(0600, 0600); },
         build, 077, Output::Captured, 0, "", "", expect_modes(0600, 0600)},
        {"each old file keeps its own mode", [] { pair_with_modes(0640, 0604); }, build, 022,
         Output::Captured, 0, "", "", expect_modes(0640, 0604)},
        {"new files under umask 022", profiles, build, 022, Output::Captured, 0, "", "",
         expect_modes(0644, 0644)},
        {"new files under umask 077", profiles, build, 077, Output::Captured, 0, "", "",
         expect_modes(0600, 0600)},
        {"new files under umask 002", profiles, build, 002, Output::Captured, 0, "", "",
         expect_modes(0664, 0664)},

        {"dump of a device",
         nothing,
         {"dump", "/dev/zero"},
         022,
         Output::Captured,
         1,
         "",
         "eqls-rec: /dev/zero: a device, not a regular file\n",
         nothing},
        {"dump of a FIFO",
         [] { ::mkfifo("fifo", 0600); },
         {"dump", "fifo"},
         022,
         Output::Captured,
         1,
         "",
         "eqls-rec: fifo: a FIFO, not a regular file\n",
         nothing},
        {"dump of a folder",
         [] { ::mkdir("folder", 0700); },
         {"dump", "folder"},
         022,
         Output::Captured,
         1,
         "",
         "eqls-rec: folder: a folder, not a regular file\n",
         nothing},
        {"build from a FIFO", [] { ::mkfifo("p.csv", 0600); }, build, 022, Output::Captured, 1, "",
         "eqls-rec: p.csv: a FIFO, not a regular file\n", nothing},
        {"build with a device of names",
         profiles,
         {"build", "p.csv", "--year", "98", "--directories", "/dev/zero"},
         022,
         Output::Captured,
         1,
         "",
         "eqls-rec: /dev/zero: a device, not a regular file\n",
         nothing},
        {"check of a FIFO person file",
         [] {
             // A whole pair first, so that sub98.rec is sound and the FIFO is the one problem
             // counted.
             build_pair();
             // mkfifo fails when the name is taken, so the regular file has to go first.
             std::filesystem::remove("mas98.rec");
             ::mkfifo("mas98.rec", 0600);
         },
         {"check", ".", "98"},
         022,
         Output::Captured,
         1,
         "./mas98.rec: a FIFO, not a regular file\n",
         "eqls-rec: check: 1 problem\n",
         nothing},

        {"check of a sparse 4 GiB person file with a valid header",
         [] {
             // The header still counts 1 record while the size grows to 4294967296 bytes; less the
             // 20053532 that are read, 4274913764 remain, as the message says.
             build_pair();
             grow("mas98.rec", 4 * kGiB);
         },
         {"check", ".", "98"},
         022,
         Output::Captured,
         1,
         "./mas98.rec: larger than a person file can be; the 4274913764 bytes past its first "
         "20053532 were not read\n"
         "./mas98.rec: count 1 does not match the file size: more than 32767 records\n",
         "eqls-rec: check: 2 problems\n",
         nothing},
        {"dump of a sparse 1 GiB directory file",
         [] {
             // Here the oversize is only a warning: the one name is still shown and the status is
             // 0. Of 1073741824 bytes, 40963 are read and 1073700861 are left.
             build_pair();
             grow("sub98.rec", kGiB);
         },
         {"dump", "sub98.rec"},
         022,
         Output::Captured,
         0,
         "Lima\n",
         "eqls-rec: sub98.rec: the header holds a count of 1, the file 999 records; shown: 1 "
         "(see eqls-rec check)\n"
         "eqls-rec: sub98.rec: the 1073700861 bytes past its first 40963 were not read\n",
         nothing},
        {"build from a CSV larger than 32767 persons could fill",
         [] {
             // The text is a valid CSV, so the size alone, 64 GiB or 68719476736 bytes, makes the
             // build refuse it.
             spit("p.csv", "idno,city\n980001,Lima\n");
             grow("p.csv", 64 * kGiB);
         },
         build, 022, Output::Captured, 1, "",
         "eqls-rec: p.csv: 68719476736 bytes; 32767 persons at their longest take at most "
         "60226055\n",
         [] { EXPECT_FALSE(std::filesystem::exists("mas98.rec")); }},
        {"build with a names file larger than 999 names could fill",
         [] {
             spit("p.csv", "idno,city\n980001,Lima\n");
             spit("names.txt", "Lima\n");
             grow("names.txt", kGiB);
         },
         {"build", "p.csv", "--year", "98", "--directories", "names.txt"},
         022,
         Output::Captured,
         1,
         "",
         "eqls-rec: names.txt: 1073741824 bytes; 999 directory names at their longest take at "
         "most 67935\n",
         nothing},

        {"a CSV with lone CR line ends", [] { spit("p.csv", "idno,city\r980001,Lima\r"); }, build,
         022, Output::Captured, 1, "", "p.csv:1: header: " + kLoneCr,
         [] { EXPECT_FALSE(std::filesystem::exists("mas98.rec")); }},
        {"a names file with lone CR line ends",
         [] {
             // The CSV has proper LF ends, so the complaint can only be about names.txt.
             spit("p.csv", "idno,city\n980001,Lima\n");
             spit("names.txt", "Lima\rCusco\r");
         },
         {"build", "p.csv", "--year", "98", "--directories", "names.txt"},
         022,
         Output::Captured,
         1,
         "",
         "names.txt:1: directory: " + kLoneCr,
         nothing},

        {"--help to a full disk", nothing, {"--help"}, 022, Output::DevFull, 1, "", kFull, nothing},
        {"--version to a full disk",
         nothing,
         {"--version"},
         022,
         Output::DevFull,
         1,
         "",
         kFull,
         nothing},
        {"dump to a full disk",
         build_pair,
         {"dump", "mas98.rec"},
         022,
         Output::DevFull,
         1,
         "",
         kFull,
         nothing},
        {"check with problems to a full disk",
         nothing,
         {"check", ".", "98"},
         022,
         Output::DevFull,
         1,
         "",
         "eqls-rec: check: 2 problems\n" + kFull,
         nothing},
        {"build, which writes nothing to standard output", profiles, build, 022, Output::DevFull, 0,
         "", "", nothing},
        {"a usage error, which writes nothing to standard output",
         nothing,
         {"frob"},
         022,
         Output::DevFull,
         2,
         "",
         "eqls-rec: unknown command frob\nTry 'eqls-rec --help'.\n",
         nothing},
        {"--help to a closed pipe",
         nothing,
         {"--help"},
         022,
         Output::ClosedPipe,
         1,
         "",
         kPipe,
         nothing},
        {"dump to a closed pipe",
         build_pair,
         {"dump", "mas98.rec"},
         022,
         Output::ClosedPipe,
         1,
         "",
         kPipe,
         nothing},
    };
    for (const auto& c : cases) {
        // A new folder for each row, removed at the end of the pass, so no row sees the files of
        // another.
        test::TempDir dir;
        c.setup();
        const rectest::Finished r = rectest::run({c.args, {}, c.umask, c.output});
        // EXPECT rather than ASSERT, so one mismatch hides neither the other results of the row
        // nor the rows after it.
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        c.verify();
    }
}

}  // namespace
