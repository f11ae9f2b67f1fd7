// A site's folders as trees of files: listed, checked against the marker's
// list, removed, and files read and written whole.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace rectool::site {

// The reason errno gives.
std::string reason();

// Calls f(name, is_folder) for each entry of the folder open as fd, in the
// order of their inodes: removing files in that order touches the file
// system's tables block by block rather than at random, several times faster.
template <typename F>
bool each_entry(int fd, F f) {
    const int copy = ::dup(fd);
    DIR* d = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!d) {
        if (copy >= 0) ::close(copy);
        return false;
    }
    struct Entry {
        ino_t inode;
        std::string name;
        bool folder;
    };
    std::vector<Entry> entries;
    for (dirent* e; (e = ::readdir(d));) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            folder = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({e->d_ino, name, folder});
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.inode < b.inode; });
    for (const Entry& e : entries) f(e.name, e.folder);
    return true;
}

// Removes the folder name in dirfd and everything in it, following no link;
// a folder of many files by several threads.
bool remove_tree(int dirfd, const std::string& name);
// The paths of the files under the folder fd, from its top, into paths.
bool files_under(int fd, const std::string& prefix, std::vector<std::string>& paths);
bool read_all(int fd, std::string& text);
bool write_all(int fd, std::string_view bytes);
// Whether the folder fd holds only what the site it marks (marker, the file
// of the paths it wrote) wrote; why not in what.
bool only_the_site(int fd, const char* marker, std::string& what);

}  // namespace rectool::site
