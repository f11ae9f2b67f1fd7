// A folder on the tmpfs at /dev/shm for what the whole-process rows write.
#pragma once

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// A folder on the tmpfs at /dev/shm, removed with its files at the end. build
// syncs the pair it replaces and no peer syncs anything: on a disk those
// syncs are the disk's time, on a tmpfs they cost nothing for both sides.
class MemoryFolder {
public:
    MemoryFolder() {
        struct statfs fs;
        std::string templ = "/dev/shm/eqls-bench-XXXXXX";
        if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && mkdtemp(templ.data()))
            path_ = templ;
    }
    ~MemoryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    // Empty where there is no tmpfs at /dev/shm.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
