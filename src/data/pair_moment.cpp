/*
 * Opens both record files of one year so that they belong together, and keeps their descriptors
 * until callers collect them. take() locks the folder, asks journal_fault() whether the pair may
 * be opened, and fills the fd_ and fault_ slots through open_file(). hand_out() then passes on one
 * slot at a time, and close() releases what is left.
 */
#include "data/pair_moment.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/folder.hpp"
#include "data/journal.hpp"

namespace rec {
namespace {

// Why the pair must not be opened, from its journal; empty when it may.
std::string journal_fault(int dirfd, const std::string& shown_dir, const std::string& year) {
    const Journal journal = examine_journal(dirfd);
    switch (journal.state) {
        case Journal::State::Untrusted:
            return untrusted_text(journal, shown_dir, year);
        case Journal::State::Unreadable:
            return "a build left a replacement cut short, in a journal that this user may not "
                   "read; " +
                   repair_text(shown_dir, year);
        case Journal::State::Trusted:
            // Only a trusted journal is matched by year: one for another year does not hold this
            // pair back, while an untrusted or unreadable one blocks whichever year is asked for.
            if (journal.year != year) return {};
            return cut_short_text(journal.entries) + "; " + repair_text(shown_dir, year);
        case Journal::State::None:
        case Journal::State::CutShort:
            break;
    }
    return {};
}

// The file name opened in the folder for reading, never blocking on a FIFO;
// -1 with why in fault.
int open_file(int dirfd, const std::string& name, PairFault& fault) {
    const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // When openat fails, fstat is skipped, so errno still tells why the open failed.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        fault.reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        fault.reason = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        fault.reason = "not a regular file";
    } else {
        return fd;
    }
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

void PairMoment::take(const std::string& dir, const std::string& shown_dir, const std::string& year,
                      std::chrono::milliseconds most) {
    // Drops descriptors left from an earlier take; it also clears held_, so it has to come before
    // the flags are set.
    close();
    // Set even if opening fails later, so that the reason still reaches the caller through
    // hand_out().
    held_[Persons] = held_[Directories] = true;
    fault_[Persons] = fault_[Directories] = {};
    const std::string names[2] = {"mas" + year + ".rec", "sub" + year + ".rec"};
    Folder folder;
    // A folder that may be entered but not read is reached by the names
    // alone, as without a lock: it cannot be opened to be locked.
    const bool opened = folder.open(dir);
    const int dirfd = opened ? folder.fd() : AT_FDCWD;
    PairFault shared;
    if (opened && !lock_pair(dirfd, false, Patience{most})) {
        shared.about = PairFault::About::Folder;
        const long pid = build_pid(dirfd);
        shared.reason =
            errno == EWOULDBLOCK
                ? "a build" + (pid ? " (pid " + std::to_string(pid) + ")" : "") + " is replacing " +
                      names[0] + " and " + names[1] + " and has not finished in " +
                      std::to_string(most.count() / 1000) + " seconds; try again when it is done"
                : std::string("cannot lock the folder: ") + std::strerror(errno);
    } else if (opened) {
        shared.about = PairFault::About::Journal;
        shared.reason = journal_fault(dirfd, shown_dir, year);
    }
    // A shared fault goes to both slots and neither file is opened; otherwise each file succeeds
    // or fails by itself.
    for (int w : {Persons, Directories}) {
        if (shared.reason.empty())
            fd_[w] = open_file(dirfd, names[w], fault_[w]);
        else
            fault_[w] = shared;
    }
    // Released only after both opens, or a build could replace the files between the first and the
    // second.
    if (opened) unlock_pair(dirfd);
}

int PairMoment::hand_out(Which which, PairFault& fault) {
    held_[which] = false;
    const int fd = fd_[which];
    // The slot gives up ownership, so close() cannot close a descriptor the caller now has.
    fd_[which] = -1;
    fault = fault_[which];
    return fd;
}

void PairMoment::close() {
    for (int w : {Persons, Directories}) {
        if (fd_[w] >= 0) ::close(fd_[w]);
        fd_[w] = -1;
        held_[w] = false;
    }
}

}  // namespace rec
