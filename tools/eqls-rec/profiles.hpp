// The persons of a profiles CSV: a header row naming record fields, then one
// person a row, every value UTF-8 and checked against its room.
#pragma once

#include <array>
#include <vector>

#include "record_writer.hpp"
#include "refusals.hpp"

namespace rectool {

struct ProfileRow {
    recwriter::Person person;                  // code page 437 bytes, each within its room
    std::array<int, rec::kFieldCount> line{};  // where each value starts
};

// Every person row, or refusals for whatever does not fit the record layout.
std::vector<ProfileRow> read_profiles(const Source& source, Refusals& refusals);

}  // namespace rectool
