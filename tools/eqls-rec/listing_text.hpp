// The directory listing as text: the report's entry rows without their
// column bars, or CSV with a header row.
#pragma once

#include <string>
#include <vector>

#include "command.hpp"
#include "data/core.hpp"

namespace rectool {

// The rows of the entries, each ending in a line feed: the report's entry
// row less its bars as the report's writes leave it (UTF-8, the blanks at
// its end dropped), or CSV.
std::string listing_text(const core::Persons& persons, const std::vector<int>& entries,
                         Format format);

}  // namespace rectool
