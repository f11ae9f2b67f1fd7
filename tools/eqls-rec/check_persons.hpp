// eqls-rec check on a person file: its header, every value of the records
// the reader reads, the identifiers the identifier search cannot tell apart,
// and the names the name lookup cannot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check_lines.hpp"

namespace rectool {

// Checks the person file, with a warning for each name that more than one
// person holds. Gives the bytes of its whole records, in which the directory
// names are looked for; nullopt when they mean nothing (no header, a wrong
// mark).
std::optional<std::string_view> check_persons(const CheckedFile& file, Problems& problems,
                                              std::vector<std::string>& warnings);

}  // namespace rectool
