// The peer of eqls-rec site in make bench: a hugo source folder (the minimal
// template kept in bench/hugo) with one content file per person and per
// directory, written from the dumped CSV and the directory names before
// anything is timed.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Writes the template and the content into source (made anew); false with
// why when a file cannot be written.
bool write_hugo_source(const std::string& csv, const std::vector<std::string>& directories,
                       const std::string& source, std::string& why);

}  // namespace bench
