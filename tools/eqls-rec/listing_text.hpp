// The directory listing as text: the report's entry rows without their
// column bars, or CSV with a header row.
#pragma once

#include <vector>

#include "command.hpp"
#include "data/core.hpp"
#include "text_output.hpp"

namespace rectool {

// The rows of the entries, each ending in a line feed: the report's entry
// row less its bars as the report's writes leave it (UTF-8, the blanks at
// its end dropped), or CSV with a header row and every field whole.
void write_listing(const core::Persons& persons, const std::vector<int>& entries, Format format,
                   TextOutput& out);

}  // namespace rectool
