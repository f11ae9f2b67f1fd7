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

// Runs the command line of words (see command_words): each program started
// directly, found on the PATH where its name has no slash, with the
// NAME=value words before it added to its environment; a pipeline's programs
// at once, each one's standard output the next one's input; the pipeline
// after kAndThen only when the one before succeeded. The first program reads
// /dev/null, the last writes there, and every standard error goes into
// err_path. Done when the last pipeline's last program exits with 0; the peak
// is that of the largest process.
Outcome run_process(const std::vector<std::string>& words, const std::string& err_path);

}  // namespace bench
