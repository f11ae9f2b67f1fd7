#include "directory_sizes.hpp"

#include <algorithm>
#include <numeric>

#include "data/messages.hpp"

namespace rectool {

int directories_of(ReaderFiles& files, std::FILE* err) {
    const int clsno = core::directory_count(files.directories());
    if (clsno < 0) tell(err, message::kInvalidDirectories);
    return clsno;
}

bool typed_directory(ReaderFiles& files, int clsno, const std::string& raw, std::string& cls) {
    // Each glyph converts back to its byte, and the entry field drops
    // trailing blanks. A name typed as the file holds it is there; another
    // is looked up.
    cls = raw.substr(0, raw.find_last_not_of(' ') + 1);
    return cls.size() <= static_cast<std::size_t>(rec::kDirNameMax) &&
           (cls == raw || core::find_directory(files.directories(), clsno, cls.c_str()) >= 0);
}

std::vector<DirectorySize> directory_sizes(ReaderFiles& files, int clsno) {
    std::vector<DirectorySize> counted;
    std::vector<std::string> typed;
    std::vector<std::size_t> searched;  // which of counted each typed name is
    for (int i = 0; i < clsno; ++i) {
        counted.push_back({core::directory_name(files.directories(), i), 0, i});
        std::string cls;
        if (typed_directory(files, clsno, counted.back().name, cls)) {
            typed.push_back(cls);
            searched.push_back(counted.size() - 1);
        }
    }
    const std::vector<std::int32_t> entries = core::directory_counts(files.persons(), typed);
    for (std::size_t k = 0; k < searched.size(); ++k) counted[searched[k]].entries = entries[k];
    // Stable: equals keep the file's order.
    std::stable_sort(
        counted.begin(), counted.end(),
        [](const DirectorySize& a, const DirectorySize& b) { return a.entries > b.entries; });
    return counted;
}

}  // namespace rectool
