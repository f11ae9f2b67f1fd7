// Where a site is written: a temporary folder beside --out, filled file by
// file, then put in the place of the old site in one exchange, so that a
// server never serves half a site and a failed or killed run leaves the old
// one whole. The marker .eqls-site lists every path the site wrote; an
// --out that holds anything else, or is a symbolic link, is refused.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rectool::site {

inline constexpr const char* kMarker = ".eqls-site";

class SiteFolder {
public:
    SiteFolder() = default;
    ~SiteFolder();
    SiteFolder(const SiteFolder&) = delete;
    SiteFolder& operator=(const SiteFolder&) = delete;

    // Checks --out, finishes what a cut-short run left, removes its stale
    // temporaries and makes a fresh temporary folder with the sub-folders
    // given. False with why.
    bool open(const std::string& out, const std::vector<std::string>& folders, std::string& why);
    // One file of the site, its path from the site's top: sub-folder/name or
    // name. False with why (the disk full, say). Threads may write at once.
    bool write(std::string_view folder, std::string_view name, std::string_view bytes,
               std::string& why);
    // Writes the marker and syncs the files written and the folders. False
    // with why.
    bool finish(std::string& why);
    // Exchanges the finished folder with the old site, which is then removed.
    // False with why, the old site then in place.
    bool exchange(std::string& why);

private:
    // The sub-folders: the new site's, and where the old site has them, its
    // own (-1 where it has not), for the files that stay as they were.
    struct Folder {
        std::string name;
        int fd;
        int old_fd;
    };
    const Folder* subfolder(std::string_view folder) const;
    // Links the old site's file into the new one where it holds bytes: the
    // file is not written again, and removing the old site frees nothing.
    bool same_as_before(const Folder& f, const std::string& name, std::string_view bytes);
    bool fail(std::string& why, const std::string& what);

    std::string out_;   // as given
    std::string base_;  // its last component
    std::string temp_;  // the temporary's name in parent_
    int parent_ = -1;   // the folder that holds --out
    int temp_fd_ = -1;
    std::vector<Folder> folders_;
    std::map<std::string, std::size_t, std::less<>> by_name_;  // into folders_
    int old_fd_ = -1;                                          // the old site, while it is read
    std::mutex listing_;
    std::string listed_;  // the marker's lines
    // The files written (not linked): their folder's descriptor and path.
    std::vector<std::pair<int, std::string>> written_;
    bool done_ = false;
};

// The names a cut-short run may leave beside --out named base.
std::string temporary_prefix(const std::string& base);
std::string old_name(const std::string& base);

}  // namespace rectool::site
