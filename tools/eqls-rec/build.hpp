// eqls-rec build: the person file and the directory file from a profiles CSV
// and, optionally, a file of directory names.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "refusals.hpp"

namespace rectool {

struct RecordFiles {
    std::vector<unsigned char> persons;      // mas<YY>.rec
    std::vector<unsigned char> directories;  // sub<YY>.rec
};

// Both files' bytes; false with every refusal when the input does not fit.
bool make_record_files(const Source& profiles, const std::optional<Source>& names,
                       const std::string& year, RecordFiles& files, Refusals& refusals);

struct BuildRequest {
    std::string profiles;
    std::optional<std::string> directories;
    std::string year;
    std::string out_dir = ".";
};

// Writes out_dir/mas<YY>.rec and out_dir/sub<YY>.rec, both or neither: each
// goes to a temporary file first, and only when both are written are they
// renamed into place. Refusals and failures go to err. The exit status.
int run_build(const BuildRequest& request, std::FILE* err);

}  // namespace rectool
