#include "replacement.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "fault_hook.hpp"
#include "journal.hpp"
#include "record_writer.hpp"

namespace rectool {
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler removes: the temporary files of the build running.
// Fixed arrays, since the handler may only make async-signal-safe calls.
struct Pending {
    int dirfd = -1;
    char names[2][64] = {};
};
Pending g_pending;

extern "C" void remove_temporaries_and_exit(int sig) {
    for (const char* name : g_pending.names)
        if (name[0]) ::unlinkat(g_pending.dirfd, name, 0);
    ::_exit(128 + sig);
}

// Installs the handler for INT, TERM and HUP while it lives.
class CleanupOnSignal {
public:
    explicit CleanupOnSignal(int dirfd) {
        g_pending = {};
        g_pending.dirfd = dirfd;
        struct sigaction action {};
        action.sa_handler = remove_temporaries_and_exit;
        sigemptyset(&action.sa_mask);
        for (int s : kCleanupSignals) sigaddset(&action.sa_mask, s);
        for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
            ::sigaction(kCleanupSignals[i], &action, &previous_[i]);
    }
    ~CleanupOnSignal() {
        for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
            ::sigaction(kCleanupSignals[i], &previous_[i], nullptr);
        g_pending = {};
    }
    CleanupOnSignal(const CleanupOnSignal&) = delete;
    CleanupOnSignal& operator=(const CleanupOnSignal&) = delete;
    static void watch(std::size_t slot, const std::string& name) {
        std::snprintf(g_pending.names[slot], sizeof g_pending.names[slot], "%s", name.c_str());
    }
    static void forget() {
        for (char* name : g_pending.names) name[0] = '\0';
    }

private:
    struct sigaction previous_[std::size(kCleanupSignals)];
};

// The cleanup signals held back while the files are renamed, so that a
// signal then cannot leave one new file beside one old one.
class HoldSignals {
public:
    HoldSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kCleanupSignals) sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~HoldSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    HoldSignals(const HoldSignals&) = delete;
    HoldSignals& operator=(const HoldSignals&) = delete;

private:
    sigset_t previous_;
};

bool failed(const std::string& dir, const std::string& name, std::string& why) {
    why = dir + "/" + name + ": " + std::strerror(errno);
    return false;
}

bool exists(int dirfd, const std::string& name) {
    struct stat st;
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void remove_if_there(int dirfd, const std::string& name) {
    ::unlinkat(dirfd, name.c_str(), 0);
}

bool sync_folder(int dirfd) {
    return ::fsync(dirfd) == 0;
}

// Writes, syncs and closes a new file; it takes mode when one is given. The
// test hook's step, if any, comes half-way through the bytes.
bool write_synced(int dirfd, const std::string& name, const unsigned char* data, std::size_t size,
                  const mode_t* mode, const char* step = nullptr) {
    const int fd = ::openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const std::size_t half = size / 2;
    bool ok = recwriter::write_all(fd, data, half);
    if (ok && step) fault_point(step);
    ok = ok && recwriter::write_all(fd, data + half, size - half) &&
         (!mode || ::fchmod(fd, *mode) == 0) && ::fsync(fd) == 0;
    const int saved = errno;
    if (::close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

// A second name for the old file, or a copy where the file system has no
// links.
bool keep_old(int dirfd, const std::string& name, const std::string& old) {
    remove_if_there(dirfd, old);
    if (::linkat(dirfd, name.c_str(), dirfd, old.c_str(), 0) == 0) return true;
    const int in = ::openat(dirfd, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(in);
    return n == 0 && write_synced(dirfd, old, bytes.data(), bytes.size(), nullptr);
}

// Puts the old files back in place and removes the new ones' temporaries.
// False, with errno set, when the folder cannot be changed.
bool undo(int dirfd, const std::vector<JournalEntry>& entries) {
    bool ok = true;
    int error = 0;
    const auto note = [&](int rc) {
        if (rc != 0 && errno != ENOENT) ok = false, error = errno;
    };
    for (const JournalEntry& e : entries) {
        if (e.old != "-")
            note(::renameat(dirfd, e.old.c_str(), dirfd, e.name.c_str()));
        else if (holds_new_bytes(dirfd, e.name, e))
            note(::unlinkat(dirfd, e.name.c_str(), 0));
        note(::unlinkat(dirfd, e.temporary.c_str(), 0));
    }
    sync_folder(dirfd);
    errno = error;
    return ok;
}

// The old files' second names and then the journal: the replacement is over.
void close_journal(int dirfd, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries)
        if (e.old != "-") remove_if_there(dirfd, e.old);
    remove_if_there(dirfd, kJournalName);
    sync_folder(dirfd);
}

bool write_journal(int dirfd, const std::vector<JournalEntry>& entries) {
    const std::string text = journal_text(entries);
    remove_if_there(dirfd, kJournalName);
    return write_synced(dirfd, kJournalName, reinterpret_cast<const unsigned char*>(text.data()),
                        text.size(), nullptr) &&
           sync_folder(dirfd);
}

bool renames(int dirfd, const std::vector<JournalEntry>& entries, std::string& failed_name) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) fault_point("between-renames");
        if (::renameat(dirfd, entries[i].temporary.c_str(), dirfd, entries[i].name.c_str()) != 0) {
            failed_name = entries[i].name;
            return false;
        }
    }
    return sync_folder(dirfd);
}

// The renames that a build cut short did not make.
bool finish(int dirfd, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        if (holds_new_bytes(dirfd, e.temporary, e) &&
            ::renameat(dirfd, e.temporary.c_str(), dirfd, e.name.c_str()) != 0)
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

std::string read_small(int dirfd, const char* name) {
    std::string text(4096, '\0');
    const int fd = ::openat(dirfd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::read(fd, text.data(), text.size()) : -1;
    if (fd >= 0) ::close(fd);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

std::string names_of(const std::vector<JournalEntry>& entries) {
    std::string names;
    for (std::size_t i = 0; i < entries.size(); ++i)
        names += (i == 0 ? "" : i + 1 == entries.size() ? " and " : ", ") + entries[i].name;
    return names;
}

// Finishes or undoes the replacement that the journal describes and says
// which; false when the folder cannot be changed. A journal cut short was
// being written when its build stopped, before any rename: it is swept away
// with the temporaries.
bool settle_journal(const std::string& dir, int dirfd, std::FILE* err) {
    const auto entries = parse_journal(read_small(dirfd, kJournalName));
    if (!entries) return true;
    std::string missing;
    for (const JournalEntry& e : *entries) {
        if (missing.empty() && !holds_new_bytes(dirfd, e.temporary, e) &&
            !holds_new_bytes(dirfd, e.name, e))
            missing = e.temporary;
    }
    const std::string names = names_of(*entries);
    if (missing.empty()) {
        if (!finish(dirfd, *entries)) {
            std::fprintf(err, "eqls-rec: %s: a build left replacing %s cut short: %s\n",
                         dir.c_str(), names.c_str(), std::strerror(errno));
            return false;
        }
        std::fprintf(err, "eqls-rec: %s: finished replacing %s, which a build left cut short\n",
                     dir.c_str(), names.c_str());
    } else {
        if (!undo(dirfd, *entries)) {
            std::fprintf(err,
                         "eqls-rec: %s: a build left replacing %s cut short, and %s is missing; "
                         "the old files cannot be put back: %s\n",
                         dir.c_str(), names.c_str(), missing.c_str(), std::strerror(errno));
            return false;
        }
        std::fprintf(err,
                     "eqls-rec: %s: a build left replacing %s cut short, and %s is missing; the "
                     "old files are back\n",
                     dir.c_str(), names.c_str(), missing.c_str());
    }
    close_journal(dirfd, *entries);
    return true;
}

}  // namespace

bool replace_files(const std::string& dir, int dirfd, const std::vector<NewFile>& files,
                   std::string& why) {
    std::vector<JournalEntry> entries;
    for (const NewFile& f : files) {
        struct stat st;
        JournalEntry e;
        e.temporary = kTemporaryPrefix + f.name;
        e.name = f.name;
        e.size = f.bytes->size();
        e.hash = content_hash(f.bytes->data(), f.bytes->size());
        if (::fstatat(dirfd, f.name.c_str(), &st, 0) == 0) {
            if (!S_ISREG(st.st_mode)) {
                why = dir + "/" + f.name + ": not a regular file, so it is not replaced";
                return false;
            }
            e.old = kOldPrefix + f.name;
        }
        entries.push_back(e);
    }
    CleanupOnSignal cleanup(dirfd);
    fault_point("before-write");
    for (std::size_t i = 0; i < files.size(); ++i) {
        struct stat st {};
        const bool had_old = ::fstatat(dirfd, files[i].name.c_str(), &st, 0) == 0;
        const mode_t mode = st.st_mode & 07777;
        remove_if_there(dirfd, entries[i].temporary);
        CleanupOnSignal::watch(i, entries[i].temporary);
        if (!write_synced(dirfd, entries[i].temporary, files[i].bytes->data(),
                          files[i].bytes->size(), had_old ? &mode : nullptr, "during-write")) {
            failed(dir, files[i].name, why);
            for (const JournalEntry& e : entries) remove_if_there(dirfd, e.temporary);
            return false;
        }
    }
    HoldSignals hold;
    CleanupOnSignal::forget();
    for (const JournalEntry& e : entries) {
        if (e.old != "-" && !keep_old(dirfd, e.name, e.old)) {
            failed(dir, e.name, why);
            undo(dirfd, entries);
            return false;
        }
    }
    if (!write_journal(dirfd, entries)) {
        failed(dir, kJournalName, why);
        undo(dirfd, entries);
        remove_if_there(dirfd, kJournalName);
        return false;
    }
    fault_point("before-renames");
    std::string failed_name;
    if (!renames(dirfd, entries, failed_name)) {
        failed(dir, failed_name.empty() ? "." : failed_name, why);
        // Where the old files cannot be put back, the journal stays for the
        // next run.
        if (undo(dirfd, entries)) close_journal(dirfd, entries);
        return false;
    }
    fault_point("after-renames");
    close_journal(dirfd, entries);
    return true;
}

void recover_folder(const std::string& dir, int dirfd, std::FILE* err) {
    // A journal that cannot be settled keeps every file it names for a run
    // that can change the folder.
    if (exists(dirfd, kJournalName) && !settle_journal(dir, dirfd, err)) return;
    for (const std::string& name : leftovers(dirfd)) {
        if (::unlinkat(dirfd, name.c_str(), 0) == 0)
            std::fprintf(err, "eqls-rec: %s: removed %s, left by a build that was stopped\n",
                         dir.c_str(), name.c_str());
        else
            std::fprintf(err, "eqls-rec: %s/%s: left by a build that was stopped: %s\n",
                         dir.c_str(), name.c_str(), std::strerror(errno));
    }
    sync_folder(dirfd);
}

void lock_for_reading(const std::string& dir, FolderLock& lock, std::FILE* err) {
    std::string why;
    if (!lock.acquire(dir, FolderLock::Shared, true, why) || leftovers(lock.fd()).empty()) return;
    if (lock.change(FolderLock::Exclusive)) recover_folder(dir, lock.fd(), err);
    lock.change(FolderLock::Shared);
}

}  // namespace rectool
