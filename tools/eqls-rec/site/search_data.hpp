// The find form's search: the persons' data in the pick list's order, with
// every text folded as find compares it, in script files that call
// eqlsData(part, rows); and find.js, which loads them on a search and filters
// them as eqls-rec find does.
#pragma once

#include <string>
#include <vector>

#include "data/core.hpp"
#include "site/site_options.hpp"

namespace rectool::site {

// A person as the site links it: the record, its identifier and name as find
// prints them (UTF-8), its card page's stem.
struct SitePerson {
    int record;
    std::string idno;
    std::string name;
    std::string stem;
    char initial;  // the name's first byte, as the order compares it
};

// The persons in a part of the search data.
inline constexpr std::size_t kDataPart = 4096;

// The script of data part `part` (from 1): persons[first, first + kDataPart).
void data_script(const core::Persons& persons, const std::vector<SitePerson>& order,
                 std::size_t part, const SiteOptions& options, std::string& out);

// find.js: the search code with the letter tables find compares by, and the
// number of data parts.
std::string find_script(std::size_t parts);

}  // namespace rectool::site
