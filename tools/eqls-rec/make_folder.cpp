#include "make_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace rectool {
namespace {

// Makes one folder; true when it is there now.
bool make_one(const std::string& path, int& fault) {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    fault = errno;
    struct stat st {};
    // Someone else's folder, made before or meanwhile, is as good.
    return fault == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool make_folder(const std::string& dir, std::string& why) {
    for (std::size_t end = dir.find_first_not_of('/');
         end != std::string::npos && end <= dir.size();) {
        end = dir.find('/', end);
        const std::string path = dir.substr(0, end);
        int fault = 0;
        if (!make_one(path, fault)) {
            if (fault == EEXIST) fault = ENOTDIR;
            why = path + ": " + std::strerror(fault);
            return false;
        }
        if (end == std::string::npos) break;
        end = dir.find_first_not_of('/', end);
    }
    return true;
}

}  // namespace rectool
