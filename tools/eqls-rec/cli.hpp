// The eqls-rec command line: a command from the table of them (command.hpp),
// --help, --version.
#pragma once

#include <cstdio>

namespace rectool {

// Runs one command line; the exit status: 0 done, 1 refused or faults found,
// 2 a usage error.
int run_cli(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace rectool
