// eqls-rec in this process, through its command line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Runs `eqls-rec ARGS...`; what it prints goes to out, and what it says on
// standard error comes back in said. The exit status.
int run_rec(const std::vector<std::string>& args, std::FILE* out, std::string& said);

// /dev/null as a stream, for output that only costs its writing.
std::FILE* null_stream();

}  // namespace bench
