// eqls-rec check on a person file: its header, every value of the records
// the reader reads, the identifiers the identifier search cannot tell apart,
// and the names the name lookup cannot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check_lines.hpp"
#include "file_spans.hpp"

namespace rectool {

// Checks the person file, with a warning for each name that more than one
// person holds. Gives, for each directory name, whether a listing slice of a
// whole record holds it; nullopt when the records mean nothing (no header, a
// wrong mark).
std::optional<std::vector<bool>> check_persons(const std::string& path, const FileSpans& bytes,
                                               const std::vector<std::string_view>& directories,
                                               Problems& problems, TextLines& warnings);

}  // namespace rectool
