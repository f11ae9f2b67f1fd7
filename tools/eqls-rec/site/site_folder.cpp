#include "site/site_folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "build_signals.hpp"
#include "fault_hook.hpp"
#include "make_folder.hpp"
#include "site/folder_tree.hpp"
#include "site/in_parallel.hpp"

namespace rectool::site {
namespace {

// The test hook's failure of a site's file write, counted across threads.
bool injected_failure() {
    static std::mutex counting;
    const std::lock_guard<std::mutex> hold(counting);
    return fault_fails("site-write");
}

bool exists(int dirfd, const std::string& name) {
    struct stat st;
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int rename_call(int dirfd, const std::string& from, const std::string& to, unsigned flags) {
    if (fault_fails("rename")) return -1;
    return ::renameat2(dirfd, from.c_str(), dirfd, to.c_str(), flags);
}

}  // namespace

std::string temporary_prefix(const std::string& base) {
    return "." + base + ".eqls-site-tmp-";
}

std::string old_name(const std::string& base) {
    return "." + base + ".eqls-site-old";
}

SiteFolder::~SiteFolder() {
    for (const Folder& f : folders_)
        if (!f.name.empty()) {
            ::close(f.fd);
            if (f.old_fd >= 0) ::close(f.old_fd);
        }
    if (old_fd_ >= 0) ::close(old_fd_);
    if (temp_fd_ >= 0) ::close(temp_fd_);
    if (!done_ && !temp_.empty()) remove_tree(parent_, temp_);
    if (parent_ >= 0) ::close(parent_);
}

bool SiteFolder::fail(std::string& why, const std::string& what) {
    why = out_ + ": " + what;
    return false;
}

bool SiteFolder::open(const std::string& out, const std::vector<std::string>& folders,
                      std::string& why) {
    out_ = out;
    std::string path = out;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    base_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base_.empty() || base_ == "." || base_ == ".." || base_ == "/")
        return fail(why, "name the site's own folder");
    // Missing folders above it are made, as build makes its --out.
    if (!make_folder(parent, why)) return false;
    parent_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_ < 0) return fail(why, reason());
    // A run cut short between the fallback's two renames left the old site
    // aside: back in place when nothing took it, else removed.
    if (exists(parent_, old_name(base_))) {
        if (!exists(parent_, base_))
            rename_call(parent_, old_name(base_), base_, 0);
        else
            remove_tree(parent_, old_name(base_));
    }
    // A run's temporary is locked while it runs: one that is not is stale.
    const std::string prefix = temporary_prefix(base_);
    each_entry(parent_, [&](const std::string& name, bool folder) {
        if (!folder || !name.starts_with(prefix)) return;
        const int fd =
            ::openat(parent_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) remove_tree(parent_, name);
        if (fd >= 0) ::close(fd);
    });
    struct stat st;
    if (::fstatat(parent_, base_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return fail(why, "is a symbolic link; name the folder itself");
        if (!S_ISDIR(st.st_mode)) return fail(why, "is not a folder");
        old_fd_ = ::openat(parent_, base_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (old_fd_ < 0) return fail(why, reason());
        std::string what;
        if (!only_the_site(old_fd_, kMarker, what)) return fail(why, what);
    } else if (errno != ENOENT) {
        return fail(why, reason());
    }
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; temp_.empty(); ++tries) {
        unsigned char random[8];
        if (::getrandom(random, sizeof random, 0) != sizeof random) return fail(why, reason());
        std::string name = prefix;
        for (unsigned char r : random) name.push_back(kLetters[r % 36]);
        if (::mkdirat(parent_, name.c_str(), 0777) == 0)
            temp_ = name;
        else if (errno != EEXIST || tries > 8)
            return fail(why, reason());
    }
    temp_fd_ = ::openat(parent_, temp_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (temp_fd_ < 0 || ::flock(temp_fd_, LOCK_EX | LOCK_NB) != 0) return fail(why, reason());
    for (const std::string& f : folders) {
        int fd = -1;
        if (::mkdirat(temp_fd_, f.c_str(), 0777) == 0)
            fd = ::openat(temp_fd_, f.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return fail(why, f + ": " + reason());
        const int old_fd = old_fd_ < 0 ? -1
                                       : ::openat(old_fd_, f.c_str(),
                                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        folders_.push_back({f, fd, old_fd});
    }
    folders_.push_back({"", temp_fd_, old_fd_});
    for (std::size_t i = 0; i < folders_.size(); ++i) by_name_.emplace(folders_[i].name, i);
    return true;
}

bool SiteFolder::same_as_before(const Folder& f, const std::string& name, std::string_view bytes) {
    if (f.old_fd < 0) return false;
    const int fd = ::openat(f.old_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A file linked elsewhere too could change under the site.
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                static_cast<std::size_t>(st.st_size) == bytes.size();
    if (same) {
        std::string old(bytes.size() + 1, '\0');
        std::size_t got = 0;
        for (ssize_t n;
             got < old.size() && (n = ::read(fd, old.data() + got, old.size() - got)) > 0;)
            got += static_cast<std::size_t>(n);
        same = got == bytes.size() && std::string_view(old.data(), got) == bytes;
    }
    ::close(fd);
    return same && ::linkat(f.old_fd, name.c_str(), f.fd, name.c_str(), 0) == 0;
}

const SiteFolder::Folder* SiteFolder::subfolder(std::string_view folder) const {
    const auto at = by_name_.find(folder);
    return at == by_name_.end() ? nullptr : &folders_[at->second];
}

bool SiteFolder::write(std::string_view folder, std::string_view name, std::string_view bytes,
                       std::string& why) {
    std::string path = folder.empty() ? std::string(name) : std::string(folder) + "/" += name;
    const Folder* f = subfolder(folder);
    const std::string file(name);
    if (f && same_as_before(*f, file, bytes)) {
        const std::lock_guard<std::mutex> hold(listing_);
        listed_ += path + "\n";
        return true;
    }
    if (!f) return fail(why, "writing " + path + ": no such folder in the site");
    const int fd = ::openat(f->fd, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && !injected_failure() && write_all(fd, bytes);
    // Only a request to start writing it out, so that finish's sync of this
    // file waits for little; its failure, if any, is that sync's to report.
    if (ok) (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    const int error = errno;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        errno = error;
        return fail(why, "writing " + path + ": " + reason());
    }
    const std::lock_guard<std::mutex> hold(listing_);
    listed_ += path + "\n";
    written_.push_back({f->fd, path});
    return true;
}

bool SiteFolder::finish(std::string& why) {
    if (!write("", kMarker, listed_, why)) return false;
    // Only what the site wrote is synced, not the whole file system (other
    // users' data too). The first sync commits the file system's journal for
    // all the files, whose writing has begun as each was written; the others
    // then wait for little, though each still has the disk flush its cache:
    // eight at once take about half the time one thread does. The files
    // linked from the old site were synced by the run that wrote them.
    std::atomic<bool> ok = true;
    std::mutex failing;
    in_parallel(
        written_.size(),
        [&](std::size_t part, std::size_t parts) {
            const auto [first, end] = share(written_.size(), part, parts);
            for (std::size_t i = first; i < end && ok; ++i) {
                const auto& [dirfd, path] = written_[i];
                // A file of the site's own folder has no slash in its path.
                const std::size_t slash = path.rfind('/');
                const char* name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
                const int fd = ::openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0) continue;
                const std::string what = "syncing " + path + ": " + reason();
                if (fd >= 0) ::close(fd);
                const std::lock_guard<std::mutex> hold(failing);
                if (ok.exchange(false)) why = out_ + ": " + what;
            }
        },
        8, true);
    if (!ok) return false;
    for (const Folder& f : folders_)
        if (::fsync(f.fd) != 0)
            return fail(why, "syncing " + (f.name.empty() ? "." : f.name + "/") + ": " + reason());
    return true;
}

bool SiteFolder::exchange(std::string& why) {
    std::string aside;  // where the old site is after the renames
    {
        HoldSignals held;
        if (!exists(parent_, base_)) {
            if (rename_call(parent_, temp_, base_, RENAME_NOREPLACE) != 0)
                return fail(why, reason());
        } else if (rename_call(parent_, temp_, base_, RENAME_EXCHANGE) == 0) {
            aside = temp_;
        } else if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the exchange: two renames, which the next
            // run finishes when they are cut short.
            if (rename_call(parent_, base_, old_name(base_), RENAME_NOREPLACE) != 0)
                return fail(why, reason());
            fault_point("between-renames");
            if (rename_call(parent_, temp_, base_, RENAME_NOREPLACE) != 0) {
                const std::string what = reason();
                rename_call(parent_, old_name(base_), base_, 0);
                return fail(why, what);
            }
            aside = old_name(base_);
        } else {
            return fail(why, reason());
        }
        done_ = true;
        ::fsync(parent_);
    }
    fault_point("after-renames");
    if (!aside.empty() && !remove_tree(parent_, aside))
        std::fprintf(stderr, "eqls-rec: site: could not remove the old site %s: %s\n",
                     aside.c_str(), reason().c_str());
    return true;
}

}  // namespace rectool::site
