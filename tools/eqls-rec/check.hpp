// eqls-rec check: what is wrong with a pair of record files, judged as the
// reader reads them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "source.hpp"

namespace rectool {

// One line per problem, each starting with the file's path; empty when the
// pair is sound.
std::vector<std::string> check_files(const Source& persons, const Source& directories);

// Checks dir/mas<YY>.rec and dir/sub<YY>.rec, printing the problems to out,
// after finishing or undoing a replacement that a build left cut short there
// (told on err). 0 when there are no problems, 1 otherwise.
int run_check(const std::string& dir, const std::string& year, std::FILE* out, std::FILE* err,
              bool wait = true);

}  // namespace rectool
