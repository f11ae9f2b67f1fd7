// A folder made with every missing parent, as mkdir -p makes it.
#pragma once

#include <string>

namespace rectool {

// Makes dir and its missing parents, each with the mode the umask leaves of
// 0777; an existing folder is left as it is. False with "dir: reason" in why.
bool make_folder(const std::string& dir, std::string& why);

}  // namespace rectool
