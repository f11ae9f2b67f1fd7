#include "replacement.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "build_signals.hpp"
#include "data/folder.hpp"
#include "data/journal.hpp"
#include "fault_hook.hpp"
#include "file_hashes.hpp"
#include "folder_words.hpp"
#include "synced_file.hpp"

namespace rectool {
namespace {

using rec::JournalEntry;
using rec::kJournalName;
using rec::kOldPrefix;
using rec::kTemporaryPrefix;

bool failed(const std::string& dir, const std::string& name, std::string& why) {
    why = dir + "/" + name + ": " + std::strerror(errno);
    return false;
}

// The renames and removals in the folder, each of which a selected fault
// (fault_hook.hpp) can fail.
int rename_in(int dirfd, const std::string& from, const std::string& to) {
    return fault_fails("rename") ? -1 : ::renameat(dirfd, from.c_str(), dirfd, to.c_str());
}

int unlink_in(int dirfd, const std::string& name) {
    return fault_fails("unlink") ? -1 : ::unlinkat(dirfd, name.c_str(), 0);
}

bool exists(int dirfd, const std::string& name) {
    struct stat st;
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Before the first rename the pair is untouched: removing the temporaries,
// the old files' second names and the journal leaves the folder as it was.
void discard(int dirfd, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        remove_if_there(dirfd, e.temporary);
        if (e.old != "-") remove_if_there(dirfd, e.old);
    }
    remove_if_there(dirfd, kJournalName);
    sync_folder(dirfd);
}

// Puts the old files back in place and removes the new ones' temporaries.
// False, with errno set, when the folder cannot be changed.
bool undo(int dirfd, const std::vector<JournalEntry>& entries) {
    bool ok = true;
    int error = 0;
    const auto note = [&](int rc) {
        if (rc != 0 && errno != ENOENT) ok = false, error = errno;
        return rc == 0;
    };
    for (const JournalEntry& e : entries) {
        // A rename between two names of one file does nothing: the second
        // name then goes.
        if (e.old != "-") {
            if (note(rename_in(dirfd, e.old, e.name))) note(unlink_in(dirfd, e.old));
        } else if (rec::holds_new_bytes(dirfd, e.name, e)) {
            note(unlink_in(dirfd, e.name));
        }
        note(unlink_in(dirfd, e.temporary));
    }
    sync_folder(dirfd);
    errno = error;
    return ok;
}

// The old files' second names and then the journal: the replacement is over.
// False, with errno set and the names that stay in left, when one stays.
// With held, each old file is opened there before its name goes.
bool close_journal(int dirfd, const std::vector<JournalEntry>& entries,
                   std::vector<std::string>* left = nullptr, std::vector<int>* held = nullptr) {
    int error = 0;
    const auto remove = [&](const std::string& name) {
        if (unlink_in(dirfd, name) == 0 || errno == ENOENT) return;
        error = errno;
        if (left) left->push_back(name);
    };
    for (const JournalEntry& e : entries) {
        if (e.old == "-") continue;
        if (held)
            if (const int fd = ::openat(dirfd, e.old.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
                fd >= 0)
                held->push_back(fd);
        remove(e.old);
    }
    remove(kJournalName);
    sync_folder(dirfd);
    errno = error;
    return error == 0;
}

// "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// Readable and writable by its owner only, whatever the umask: a journal
// that others may write is not obeyed.
bool write_journal(int dirfd, const std::vector<JournalEntry>& entries) {
    const std::string text = rec::journal_text(entries);
    remove_if_there(dirfd, kJournalName);
    std::string note;
    return !fault_fails("journal-write") &&
           write_synced(dirfd, kJournalName, reinterpret_cast<const unsigned char*>(text.data()),
                        text.size(), nullptr, note, nullptr, 0600) &&
           sync_folder(dirfd);
}

bool renames(int dirfd, const std::vector<JournalEntry>& entries, std::string& failed_name) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) fault_point("between-renames");
        if (rename_in(dirfd, entries[i].temporary, entries[i].name) != 0) {
            failed_name = entries[i].name;
            return false;
        }
    }
    return sync_folder(dirfd);
}

// The renames that a build cut short did not make.
bool finish(int dirfd, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        if (rec::holds_new_bytes(dirfd, e.temporary, e) &&
            rename_in(dirfd, e.temporary, e.name) != 0)
            return false;
    }
    return sync_folder(dirfd);
}

bool ours(const char* name) {
    return std::strncmp(name, kTemporaryPrefix, std::strlen(kTemporaryPrefix)) == 0 ||
           std::strncmp(name, kOldPrefix, std::strlen(kOldPrefix)) == 0 ||
           std::strcmp(name, kJournalName) == 0;
}

// The names in the folder that a build keeps while it runs.
std::vector<std::string> leftovers(int dirfd) {
    std::vector<std::string> names;
    const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0) ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(d))
        if (ours(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

// Finishes or undoes the replacement that the journal describes and says
// which; false when the folder cannot be changed. A journal cut short was
// being written when its build stopped, before any rename: it is swept away
// with the temporaries.
bool settle_journal(const std::string& dir, int dirfd, const std::vector<JournalEntry>& entries,
                    std::FILE* err) {
    std::string missing;
    for (const JournalEntry& e : entries) {
        if (missing.empty() && !rec::holds_new_bytes(dirfd, e.temporary, e) &&
            !rec::holds_new_bytes(dirfd, e.name, e))
            missing = e.temporary;
    }
    const std::string line = cut_short(dir, entries);
    const std::string tail = missing.empty() ? "" : ", and " + missing + " is missing";
    const bool settled = missing.empty() ? finish(dirfd, entries) : undo(dirfd, entries);
    if (!settled || !close_journal(dirfd, entries)) {
        std::fprintf(err, "%s%s; it cannot be %s here: %s%s\n", line.c_str(), tail.c_str(),
                     missing.empty() ? "finished" : "undone", std::strerror(errno),
                     repair(dir, entries).c_str());
        return false;
    }
    if (missing.empty())
        std::fprintf(err, "eqls-rec: %s: finished replacing %s, which a build left cut short\n",
                     dir.c_str(), rec::replaced_names(entries).c_str());
    else
        std::fprintf(err, "%s%s; the old files are back\n", line.c_str(), tail.c_str());
    return true;
}

}  // namespace

bool replace_files(const std::string& dir, int dirfd, const std::vector<NewFile>& files,
                   std::string& why, std::FILE* err, std::vector<int>* held) {
    std::vector<JournalEntry> entries;
    std::vector<struct stat> olds(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const NewFile& f = files[i];
        JournalEntry e;
        e.temporary = kTemporaryPrefix + f.name;
        e.name = f.name;
        e.size = f.bytes->size();
        if (::fstatat(dirfd, f.name.c_str(), &olds[i], AT_SYMLINK_NOFOLLOW) == 0) {
            const std::string path = dir + "/" + f.name;
            if (S_ISLNK(olds[i].st_mode)) {
                char target[4096];
                const ssize_t n = ::readlinkat(dirfd, f.name.c_str(), target, sizeof target);
                why = path + ": a symbolic link to " +
                      (n >= 0 ? std::string(target, static_cast<std::size_t>(n)) : "(unreadable)") +
                      ", which build does not replace; nothing was written";
                return false;
            }
            if (!S_ISREG(olds[i].st_mode)) {
                why = path + ": not a regular file, so it is not replaced";
                return false;
            }
            e.old = kOldPrefix + f.name;
        }
        entries.push_back(e);
    }
    FileHashes hashes(files);
    CleanupOnSignal cleanup(dirfd);
    fault_point("before-write");
    std::vector<std::string> notes(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        remove_if_there(dirfd, entries[i].temporary);
        CleanupOnSignal::watch(i, entries[i].temporary);
        const struct stat* like = entries[i].old != "-" ? &olds[i] : nullptr;
        const std::string& temporary = entries[i].temporary;
        if (!(files[i].written >= 0 &&
              name_synced(dirfd, temporary, files[i].written, like, notes[i], "during-write")) &&
            !write_synced(dirfd, temporary, files[i].bytes->data(), files[i].bytes->size(), like,
                          notes[i], "during-write")) {
            failed(dir, files[i].name, why);
            discard(dirfd, entries);
            return false;
        }
    }
    hashes.put(entries);
    HoldSignals hold;
    CleanupOnSignal::forget();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        JournalEntry& e = entries[i];
        struct stat kept;
        if (e.old != "-" && (!keep_old(dirfd, e.name, olds[i], e.old) ||
                             ::fstatat(dirfd, e.old.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0)) {
            failed(dir, e.name, why);
            discard(dirfd, entries);
            return false;
        }
        if (e.old != "-") e.old_dev = kept.st_dev, e.old_ino = kept.st_ino;
    }
    // Readers open the pair while the journal does not exist: its whole life
    // is under the pair's lock.
    if (fault_fails("lock-pair") || !rec::lock_pair(dirfd, true, rec::kWaitOnAndOn)) {
        why = dir + ": " + kCannotLock + std::strerror(errno);
        discard(dirfd, entries);
        return false;
    }
    if (!write_journal(dirfd, entries)) {
        failed(dir, kJournalName, why);
        discard(dirfd, entries);
        rec::unlock_pair(dirfd);
        return false;
    }
    fault_point("before-renames");
    const std::string year = rec::year_of(entries.front().name);
    std::string failed_name;
    if (!renames(dirfd, entries, failed_name)) {
        failed(dir, failed_name.empty() ? "." : failed_name, why);
        // Where the old files cannot be put back, the journal stays for the
        // next command, and the folder may hold a new file beside an old one.
        if (!undo(dirfd, entries))
            why += "; the old files could not be put back (" + std::string(std::strerror(errno)) +
                   "): " + dir + " is left pending, maybe with a new file beside an old one; " +
                   rec::repair_text(dir, year);
        else if (!close_journal(dirfd, entries))
            why += "; the old files are back, but " + std::string(kJournalName) +
                   " is left; the next eqls-rec command there settles it";
        rec::unlock_pair(dirfd);
        return false;
    }
    fault_point("after-renames");
    std::vector<std::string> left;
    const bool closed = close_journal(dirfd, entries, &left, held);
    const int error = errno;
    rec::unlock_pair(dirfd);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!notes[i].empty())
            std::fprintf(err, "eqls-rec: %s/%s: %s\n", dir.c_str(), files[i].name.c_str(),
                         notes[i].c_str());
    if (!closed) {
        why = dir + ": the new " + rec::replaced_names(entries) + " are in place, but " +
              listed(left) + (left.size() == 1 ? " is" : " are") + " left (" +
              std::strerror(error) + "); the next eqls-rec command there (or \"eqls-rec check " +
              dir + " " + year + "\") settles " + (left.size() == 1 ? "it" : "them");
        return false;
    }
    return true;
}

bool stopped_build_left_files(int dirfd) {
    return !leftovers(dirfd).empty() || exists(dirfd, rec::kBuildLockName);
}

bool recover_folder(const std::string& dir, int dirfd, std::FILE* err, std::string_view year) {
    const rec::Journal journal = rec::examine_journal(dirfd);
    // Nothing is renamed or removed on the word of a journal that another
    // could have written, nor swept from beside it.
    if (journal.state == rec::Journal::State::Untrusted) {
        say_untrusted(dir, journal, year, err);
        return false;
    }
    if (journal.state == rec::Journal::State::Unreadable) {
        std::fprintf(err, "%s; %s\n", unreadable(dir).c_str(),
                     rec::repair_text(dir, year.empty() ? "YY" : year).c_str());
        return false;
    }
    // A journal that cannot be settled keeps every file it names for a run
    // that can change the folder.
    if (journal.state == rec::Journal::State::Trusted &&
        !settle_journal(dir, dirfd, journal.entries, err))
        return false;
    bool removed = false;
    for (const std::string& name : leftovers(dirfd)) {
        if (unlink_in(dirfd, name) == 0) {
            removed = true;
            std::fprintf(err, "eqls-rec: %s: removed %s, left by a build that was stopped\n",
                         dir.c_str(), name.c_str());
        } else {
            std::fprintf(err, "eqls-rec: %s/%s: left by a build that was stopped: %s\n",
                         dir.c_str(), name.c_str(), std::strerror(errno));
        }
    }
    // A folder left as it was has nothing to sync (settling a journal syncs
    // on its own).
    if (removed) sync_folder(dirfd);
    return true;
}

}  // namespace rectool
