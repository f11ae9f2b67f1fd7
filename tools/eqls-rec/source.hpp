// A file read whole, with the name it is reported under.
#pragma once

#include <string>

namespace rectool {

struct Source {
    std::string path;
    std::string text;
};

// False, with "path: reason" in why, when the file cannot be read.
bool read_source(const std::string& path, Source& source, std::string& why);

}  // namespace rectool
