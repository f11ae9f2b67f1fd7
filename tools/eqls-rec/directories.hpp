// The names of the directory file: read from a file of names, one a line, or
// taken from the persons' state, city, occupation and race.
#pragma once

#include <string>
#include <vector>

#include "profiles.hpp"
#include "refusals.hpp"

namespace rectool {

// The distinct non-empty values of state, city, occupation and race, person
// by person in that order, as first seen. Values equal but for letter case
// count as one: the directory lookup ignores case and would only ever find
// the first of them.
std::vector<std::string> directories_from(const PersonRecords& persons, const std::string& path,
                                          Refusals& refusals);

// One name a line, UTF-8, LF or CR LF; empty lines are skipped.
std::vector<std::string> read_directory_names(const Source& source, Refusals& refusals);

}  // namespace rectool
