// Starts whole processes from a small helper forked when the benchmark
// program begins. A child's peak resident memory (ru_maxrss) starts at the
// high-water mark of the process it was forked from, and this program grows
// large as it runs eqls-rec in process; from the helper, a child's peak is
// its own.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Forks the helper; call first thing in main. stop_launcher ends it.
void start_launcher();
void stop_launcher();

struct Outcome {
    double ms = 0;      // from the start to the end of its wait
    long peak_kb = 0;   // ru_maxrss
    bool done = false;  // exited with status 0
};

// Runs argv[0] (a path) with standard input and output on /dev/null and
// standard error into err_path.
Outcome run_process(const std::vector<std::string>& argv, const std::string& err_path);

}  // namespace bench
