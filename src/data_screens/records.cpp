#include "data_screens/records.hpp"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>

#include "data/core.hpp"
#include "data/files.hpp"
#include "data/journal.hpp"
#include "data/messages.hpp"
#include "data/pair_moment.hpp"
#include "screen/winclass.hpp"

namespace {

// How long the reader waits for a build's renames: longer, the build was
// stopped half-way, and the pair is taken as one being replaced.
constexpr std::chrono::milliseconds kLockPatience{2000};

// The moment of the feature's first open; its other file is handed out by
// the feature's next open.
rec::PairMoment g_moment;
OpenFailure g_failure;

// The current folder's absolute path; "." where it cannot be told.
std::string current_folder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

std::string absolute(const std::string& name) {
    const std::string dir = current_folder();
    return (dir == "/" ? "" : dir) + "/" + name;
}

// Opens file from the feature's moment of the pair, taking one if the
// feature has none: 0, or 1 after the error box with why kept for the
// start-up's line.
char open_pair_file(rec::PairMoment::Which which, RecordFile& file, const char* name,
                    const char* failure) {
    if (!g_moment.holds(which))
        g_moment.take(".", current_folder(), rec::year_of(name).c_str(), kLockPatience);
    rec::PairFault fault;
    const int fd = g_moment.hand_out(which, fault);
    if (fd >= 0) {
        const bool mapped = file.map(fd);
        if (!mapped) fault.reason = std::strerror(errno ? errno : EIO);
        ::close(fd);
        if (mapped) return 0;
    }
    g_failure = {fault.about == rec::PairFault::About::File      ? absolute(name)
                 : fault.about == rec::PairFault::About::Journal ? absolute(rec::kJournalName)
                                                                 : current_folder(),
                 fault.reason};
    error(failure);
    return 1;
}

}  // namespace

char studopen(const char*) {
    if (open_pair_file(rec::PairMoment::Persons, studptr, studfile, message::kCannotOpenPersons))
        return 1;
    // The count of the file just opened, never one kept from an earlier open.
    totalstud = core::check_header(studptr).total;
    return 0;
}

char clsopen(const char*) {
    return open_pair_file(rec::PairMoment::Directories, clsptr, clsfile,
                          message::kCannotOpenDirectories);
}

void close_pair() {
    g_moment.close();
}

const OpenFailure& last_failure() {
    return g_failure;
}

bool filetest() {
    if (studopen("r")) return false;
    // The directory file is opened by each feature at its own moment.
    close_pair();
    const core::Header header = core::check_header(studptr);
    studptr.close();
    std::memcpy(YEAR, header.year, sizeof YEAR);
    totalstud = header.total;
    refcount = header.refcount;
    if (!header.valid) {
        g_failure = {absolute(studfile), "not a person file (bad header)"};
        error(message::kInvalidPersons);
    }
    return header.valid;
}

int totalCls() {
    const int clsno = core::directory_count(clsptr);
    if (clsno < 0) error(message::kInvalidDirectories);
    return clsno;
}

int classcmp(const char* cls) {
    const int clsno = totalCls();
    if (clsno < 0) return -2;
    return core::find_directory(clsptr, clsno, cls);
}
