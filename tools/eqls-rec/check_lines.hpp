// What the parts of eqls-rec check share: the file they judge and the lines
// they write about it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rectool {

// A file's bytes as check reads them, and the name it reports them under.
struct CheckedFile {
    const std::string& path;
    std::string_view text;
    std::size_t ignored = 0;  // bytes past the format's limit, left unread
};

// Lines of the form "path: what".
class Problems {
public:
    explicit Problems(std::vector<std::string>& lines) : lines_(lines) {}
    void add(const std::string& path, const std::string& what) {
        lines_.push_back(path + ": " + what);
    }

private:
    std::vector<std::string>& lines_;
};

// Bytes of a file in quotes, as they can be shown on a terminal.
std::string quoted(std::string_view bytes);

inline std::string record_label(long r) {
    return "record " + std::to_string(r) + ": ";
}

// The problem with a count of records that does not fit the file it heads.
void check_count(const CheckedFile& file, int counted, long present, long stray,
                 std::string_view digits, Problems& problems);

// One problem for each control byte of a value, after label: the screen
// would act on it instead of drawing it.
void check_controls(const std::string& path, const std::string& label, std::string_view text,
                    Problems& problems);

}  // namespace rectool
