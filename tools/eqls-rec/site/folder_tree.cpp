/*
 * Walks folders through open descriptors, so each step resolves a single name inside a folder
 * already held open, and O_NOFOLLOW refuses a link standing in a folder's place. remove_tree
 * empties a folder before removing it; files_under gathers paths relative to the top, which
 * only_the_site compares with the list read from the marker file. Both walks go on past an entry
 * that fails and report false at the end.
 */
#include "site/folder_tree.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>

#include "site/in_parallel.hpp"

namespace rectool::site {

std::string reason() {
    return std::strerror(errno);
}

bool remove_tree(int dirfd, const std::string& name) {
    const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<std::string> files;
    bool ok = true;
    // Sub-folders go at once, while files are only gathered, to be shared among threads below. The
    // recursive call stands before && ok so that one failure does not spare the later folders.
    const bool listed = each_entry(fd, [&](const std::string& entry, bool folder) {
        if (folder)
            ok = remove_tree(fd, entry) && ok;
        else
            files.push_back(entry);
    });
    std::atomic<bool> removed = true;
    in_parallel(files.size(), [&](std::size_t part, std::size_t parts) {
        // With 1000 files in 3 parts the ranges are [0,333), [333,666) and [666,1000): no gap, no
        // overlap.
        const auto [first, end] = share(files.size(), part, parts);
        for (std::size_t i = first; i < end; ++i)
            if (::unlinkat(fd, files[i].c_str(), 0) != 0) removed = false;
    });
    ::close(fd);
    return ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) == 0 && ok && listed && removed;
}

bool files_under(int fd, const std::string& prefix, std::vector<std::string>& paths) {
    bool ok = true;
    // The lambda clears ok during the walk, so ok must be read after each_entry returns, hence on
    // the right of &&.
    ok = each_entry(fd,
                    [&](const std::string& name, bool folder) {
                        if (!folder) return paths.push_back(prefix + name);
                        const int sub = ::openat(fd, name.c_str(),
                                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                        ok = sub >= 0 && files_under(sub, prefix + name + "/", paths) && ok;
                        if (sub >= 0) ::close(sub);
                    }) &&
         ok;
    return ok;
}

bool read_all(int fd, std::string& text) {
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked; the loop offers the rest again.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool only_the_site(int fd, const char* marker_name, std::string& what) {
    std::vector<std::string> paths;
    if (!files_under(fd, "", paths)) {
        what = reason();
        return false;
    }
    // A folder without files passes with no marker, even if it has empty sub-folders.
    if (paths.empty()) return true;
    const int marker = ::openat(fd, marker_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    std::string listed;
    const bool read = marker >= 0 && read_all(marker, listed);
    if (marker >= 0) ::close(marker);
    if (!read) {
        what = "holds files that eqls-rec site did not make (no " + std::string(marker_name) + ")";
        return false;
    }
    std::set<std::string> known{marker_name};
    for (std::size_t at = 0; at < listed.size();) {
        // A last line without a newline counts too: find gives npos and min turns it into the
        // size.
        const std::size_t end = std::min(listed.find('\n', at), listed.size());
        known.insert(listed.substr(at, end - at));
        at = end + 1;
    }
    for (const std::string& p : paths)
        if (!known.count(p)) {
            what = "holds " + p + ", which eqls-rec site did not make";
            return false;
        }
    return true;
}

}  // namespace rectool::site
