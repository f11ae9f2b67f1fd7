// The eqls-rec commands that make bench measures, one row each: the command
// line, its in-process budget against a baseline of the same work, and, as a
// whole process, its budget against what a publisher would type instead.
// bench_rec.cpp registers a benchmark and a budget for every row, and
// bench_rec_process.cpp runs every row's command and peer; a new command is
// one more row here.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

// An in-process baseline: its benchmark and what the budget table calls it.
struct Baseline {
    const char* benchmark;
    const char* what;
};

struct RecRow {
    const char* key;  // the benchmark is BM_EqlsRec_<key>
    const char* what;
    // After "eqls-rec"; {name} stands for a value of the generated files
    // (see expand).
    std::vector<std::string> args;
    Baseline baseline;
    // The most the command may take in process against its baseline; 0 for a
    // row whose budget is the whole process's alone (find printing most of
    // the file is measured against its peer, which prints as much).
    double limit;
    // What a publisher would type instead, as a shell takes it apart (see
    // command_words), its output to /dev/null, and the most the whole
    // eqls-rec process may take against it.
    const char* peer;
    double peer_limit;
    double peak_mb = 0;  // the whole process's peak resident memory, when bounded
};

const std::vector<RecRow>& rec_rows();

class GeneratedFiles;
// The values the rows' {name}s stand for in files.
std::map<std::string, std::string> rec_values(const GeneratedFiles& files);

// text with every {name} of values replaced by its value.
std::string expand(const std::string& text, const std::map<std::string, std::string>& values);

}  // namespace bench
