#include "shell/failed_start.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "data/journal.hpp"

namespace {

// The current folder's absolute path; "." where it cannot be told.
std::string current_folder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

std::string absolute(const char* file) {
    if (file[0] == '/') return file;
    const std::string dir = current_folder();
    return (dir == "/" ? "" : dir) + "/" + file;
}

// The reason is found again here, after the error box, whose key wait may
// have changed errno: the header check reports only that it failed.
std::string reason(const char* file) {
    const int fd = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    const int got = fstat(fd, &st);
    const int saved = errno;
    close(fd);
    if (got != 0) return std::strerror(saved);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return "not a person file (bad header)";
}

}  // namespace

std::string person_file_failure(const char* file) {
    const std::string year = rec::year_of(file);
    if (const auto journal = rec::pending_journal(AT_FDCWD, year))
        return absolute(rec::kJournalName) + ": " + rec::cut_short_text(*journal) + "; " +
               rec::repair_text(current_folder(), year);
    return absolute(file) + ": " + reason(file);
}
