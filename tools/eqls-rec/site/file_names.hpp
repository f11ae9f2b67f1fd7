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

// The folder in p/ that holds the card of stem: one of 256 ("00" to "ff"),
// by a hash of the stem, so that no folder holds many cards (creating files
// in one folder waits on that folder's lock, one thread at a time).
std::string card_folder(std::string_view stem);
inline constexpr int kCardFolders = 256;
// The name of folder number n of those, from 0.
std::string card_folder_name(int n);

// The stems given out so far: a second person with the same identifier has
// the stem and .2, a third .3, and so on.
class FileStems {
public:
    std::string take(std::string_view idno);

private:
    std::set<std::string> taken_;
};

}  // namespace rectool::site
