// eqls-rec's commands run in the fuzz process through their one entry point,
// and the checks that every command's output must pass.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace fuzz {

// A stream that keeps what is written to it in memory.
class Collected {
public:
    Collected();
    ~Collected();
    Collected(const Collected&) = delete;
    Collected& operator=(const Collected&) = delete;
    std::FILE* file() { return file_; }
    // What was written; the stream is closed then.
    std::string text();

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

struct RecRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `eqls-rec ARGS...`, its standard output and error kept in memory.
RecRun run_rec(const std::vector<std::string>& args);

// Aborts, so that libFuzzer keeps the input, when holds is false.
void require(bool holds);

// A refusal always says why: status 0 done, 1 refused or nothing found
// (with a message), 2 only where usage_allowed.
void require_status(const RecRun& run, bool usage_allowed);

// Text for a terminal or a script: valid UTF-8 with no control byte but the
// line feed (and the carriage return where cr_allowed, for vCard lines).
void require_safe_text(const std::string& text, bool cr_allowed);

// CSV that a script can read: it parses, and every row has the header's
// number of fields.
void require_csv_table(const std::string& text);

}  // namespace fuzz
