#include "synced_file.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "fault_hook.hpp"
#include "record_writer.hpp"

namespace rectool {
namespace {

std::string user_name(uid_t uid) {
    const passwd* p = ::getpwuid(uid);
    return p ? p->pw_name : std::to_string(uid);
}

std::string group_name(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? g->gr_name : std::to_string(gid);
}

// Gives the new file open as fd the owner and group of the old file, as far
// as this user may, and then its mode (a change of owner clears the set-id
// bits). What could not be kept is said in note; false when the mode
// cannot be set.
bool take_after(int fd, const struct stat& old, std::string& note) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int error = errno;
        // The owner is out of reach, but the group may be one of ours.
        if (now.st_gid != old.st_gid) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fstat(fd, &now) != 0) return false;
        const bool owner = now.st_uid != old.st_uid, group = now.st_gid != old.st_gid;
        note = std::string(owner && group ? "the owner and group "
                           : owner        ? "the owner "
                                          : "the group ") +
               (owner ? user_name(old.st_uid) : "") + (owner && group ? ":" : "") +
               (group ? group_name(old.st_gid) : "") + " could not be kept, the new file is " +
               user_name(now.st_uid) + ":" + group_name(now.st_gid) + ": " + std::strerror(error);
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The disk is asked to start on each piece as soon as it is in the page
// cache: the sync at the end then waits for the last piece only, not for the
// whole file. On a file system that keeps nothing on a disk the request does
// nothing.
constexpr std::size_t kPiece = std::size_t{2} << 20;

}  // namespace

bool write_early(int fd, const unsigned char* data, std::size_t size, std::size_t at) {
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(kPiece, size - done);
        if (!recwriter::write_all(fd, data + done, n)) return false;
        // Only a request: its failure, if any, is the sync's to report.
        (void)::sync_file_range(fd, static_cast<off_t>(at + done), static_cast<off_t>(n),
                                SYNC_FILE_RANGE_WRITE);
        done += n;
    }
    return true;
}

void remove_if_there(int dirfd, const std::string& name) {
    ::unlinkat(dirfd, name.c_str(), 0);
}

bool sync_folder(int dirfd) {
    return ::fsync(dirfd) == 0;
}

bool write_synced(int dirfd, const std::string& name, const unsigned char* data, std::size_t size,
                  const struct stat* like, std::string& note, const char* step, mode_t mode) {
    // Readable by nobody else until it takes the old file's mode.
    const int fd =
        ::openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 like || mode ? 0600 : 0666);
    if (fd < 0) return false;
    const std::size_t half = size / 2;
    bool ok = write_early(fd, data, half, 0);
    if (ok && step) fault_point(step);
    ok = ok && write_early(fd, data + half, size - half, half) &&
         (!like || take_after(fd, *like, note)) && (!mode || ::fchmod(fd, mode) == 0) &&
         ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) ok = false, saved = errno;
    if (!ok) remove_if_there(dirfd, name);
    errno = saved;
    return ok;
}

bool name_synced(int dirfd, const std::string& name, int fd, const struct stat* like,
                 std::string& note, const char* step) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    bool named = false;
    if ((!like || take_after(fd, *like, note)) &&
        (named = ::linkat(AT_FDCWD, path.c_str(), dirfd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
        if (step) fault_point(step);
        if (::fsync(fd) == 0) return true;
    }
    // The bytes are written again: the room they took is given back first.
    if (named) remove_if_there(dirfd, name);
    (void)!::ftruncate(fd, 0);
    return false;
}

bool keep_old(int dirfd, const std::string& name, const struct stat& st, const std::string& old) {
    remove_if_there(dirfd, old);
    if (::linkat(dirfd, name.c_str(), dirfd, old.c_str(), 0) == 0) return true;
    const int in = ::openat(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(in);
    std::string note;
    return n == 0 && write_synced(dirfd, old, bytes.data(), bytes.size(), &st, note);
}

}  // namespace rectool
