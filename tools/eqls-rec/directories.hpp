// The names of the directory file: read from a file of names, one a line, or
// taken from the persons' state, city, occupation and race.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "name_list.hpp"
#include "profiles.hpp"
#include "refusals.hpp"
#include "transliteration.hpp"

namespace rectool {

// The distinct non-empty values of state, city, occupation and race, person
// by person in that order, as first seen, each person taken as it is read.
// Values equal but for letter case count as one: the directory lookup
// ignores case and would only ever find the first of them.
class PersonDirectories {
public:
    explicit PersonDirectories(const std::string& path) : list_(path, found_) {
        list_.merge_case();
    }

    // Person number person of persons, lines[id] the line each value is on.
    void add(const PersonRecords& persons, int person,
             const std::array<int, rec::kFieldCount>& lines);

    // The names; what they refuse is added to refusals.
    std::vector<std::string> take(Refusals& refusals);

private:
    Refusals found_;
    NameList list_;
};

// One name a line, UTF-8, LF or CR LF, converted by letters; empty lines
// are skipped.
std::vector<std::string> read_directory_names(const Source& source, Refusals& refusals,
                                              Transliteration& letters);

}  // namespace rectool
