// The persons of a profiles CSV: a header row naming record fields, then one
// person a row, every value UTF-8 and checked against its room.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "record_writer.hpp"
#include "refusals.hpp"

namespace rectool {

struct ProfileRow {
    recwriter::Person person;                  // code page 437 bytes, each within its room
    std::array<int, rec::kFieldCount> line{};  // where each value starts
};

// The reason a value, as code page 437 bytes, does not suit its field: longer
// than its room, an identifier not of 6 characters, an identifier or name
// ending in a blank (the search field drops it). nullopt when it suits.
std::optional<std::string> misfit(rec::FieldId id, std::string_view bytes);

// Every person row, or refusals for whatever does not fit the record layout.
std::vector<ProfileRow> read_profiles(const Source& source, Refusals& refusals);

}  // namespace rectool
