// The file name of a person's card page, from the identifier: safe and
// unique on any file system, those that ignore letter case (FAT, discs)
// included.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace rectool::site {

// The identifier's bytes (code page 437): a-z and 0-9 as they are, A-Z as
// _ and the letter in lower case, any other byte as - and two hex digits.
// As _ and - stand only for those, two identifiers never share a name.
std::string file_stem(std::string_view idno);

// The stems given out so far: a second person with the same identifier has
// the stem and .2, a third .3, and so on.
class FileStems {
public:
    std::string take(std::string_view idno);

private:
    std::set<std::string> taken_;
};

}  // namespace rectool::site
