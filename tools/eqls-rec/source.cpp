#include "source.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace rectool {

bool read_source(const std::string& path, Source& source, std::string& why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    source.path = path;
    source.text.clear();
    char buffer[65536];
    std::size_t n = 0;
    while (file && (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        source.text.append(buffer, n);
    if (!file || std::ferror(file.get())) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace rectool
