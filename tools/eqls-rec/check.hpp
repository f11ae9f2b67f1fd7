// eqls-rec check: what is wrong with a pair of record files, judged as the
// reader reads them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "source.hpp"

namespace rectool {

// What check finds, one line each, starting with the file's path.
struct CheckReport {
    std::vector<std::string> problems;  // none when the pair is sound
    std::vector<std::string> warnings;  // what the reader copes with, but not as meant
};
CheckReport check_files(const Source& persons, const Source& directories);

// Checks dir/mas<YY>.rec and dir/sub<YY>.rec, printing the problems to out
// and the warnings to err, and there last, where there are problems, how
// many in how many records; after finishing or undoing a replacement that a build left cut short
// there (told on err). 0 when there are no problems, 1 otherwise.
int run_check(const std::string& dir, const std::string& year, std::FILE* out, std::FILE* err,
              bool wait = true);

}  // namespace rectool
