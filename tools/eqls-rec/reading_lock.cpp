#include "reading_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/journal.hpp"
#include "folder_words.hpp"
#include "replacement.hpp"

namespace rectool {
namespace {

bool may_write(int dirfd) {
    return ::faccessat(dirfd, ".", W_OK, AT_EACCESS) == 0;
}

}  // namespace

bool lock_for_reading(const std::string& dir, const std::string& year, bool wait, FolderLock& lock,
                      std::FILE* err) {
    std::string why;
    // Where the folder cannot be opened, the reads say why.
    if (!lock.open(dir, why)) return true;
    const int fd = lock.fd();
    // Settled once at most: what stays after that is said and left.
    for (bool settled = false;; settled = true) {
        if (!lock.lock_pair(false, wait, err)) {
            if (lock.busy())
                say_busy(dir, err);
            else
                std::fprintf(err, "eqls-rec: %s: cannot lock the folder for reading: %s\n",
                             dir.c_str(), std::strerror(errno));
            return false;
        }
        const rec::Journal journal = rec::examine_journal(fd);
        if (journal.state == rec::Journal::State::Untrusted) {
            say_untrusted(dir, journal, year, err);
            return false;
        }
        const bool unread = journal.state == rec::Journal::State::Unreadable;
        const bool pending = unread || (journal.state == rec::Journal::State::Trusted &&
                                        !year.empty() && journal.year == year);
        if (settled || !stopped_build_left_files(fd)) return !pending;
        if (!may_write(fd) || (unread && pending)) {
            if (unread)
                std::fprintf(err, "%s; %s\n", unreadable(dir).c_str(),
                             rec::repair_text(dir, year.empty() ? "YY" : year).c_str());
            else if (pending)
                std::fprintf(err, "%s; this user may not write there to settle it%s\n",
                             cut_short(dir, journal.entries).c_str(),
                             repair(dir, journal.entries).c_str());
            return !pending;
        }
        // The build lock comes before the pair's, as in a build: the shared
        // lock is let go meanwhile. A build that runs keeps its files; the
        // journal of one that stopped is settled.
        lock.unlock_pair();
        if (!lock.lock_build(pending && wait, why, err)) {
            if (!pending) continue;
            if (lock.busy())
                say_busy(dir, err);
            else
                std::fprintf(err, "eqls-rec: %s\n", why.c_str());
            return false;
        }
        if (!lock.lock_pair(true, true)) {
            say_unlocked(dir, err);
            return false;
        }
        const bool recovered = recover_folder(dir, fd, err, year);
        lock.unlock_pair();
        lock.unlock_build();
        // Where it stays, recover_folder has said why and what repairs it.
        if (!recovered) return false;
    }
}

}  // namespace rectool
