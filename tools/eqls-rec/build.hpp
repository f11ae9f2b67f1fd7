// eqls-rec build: the person file and the directory file from a profiles CSV
// and, optionally, a file of directory names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "refusals.hpp"
#include "written_ahead.hpp"

namespace rectool {

struct RecordFiles {
    std::vector<unsigned char> persons;      // mas<YY>.rec
    std::vector<unsigned char> directories;  // sub<YY>.rec
    // What the files hold that a reader cannot use whole, each a line
    // file:line: field: warning: ... ending in a line feed, in line order:
    // persons of the same name, persons marked as both sexes, letters
    // written as others.
    std::string warnings;
    // An unnamed file of the output folder that holds persons already, or -1.
    int persons_written = -1;
    // The hash of persons for the journal (rec::content_hash).
    std::uint64_t persons_hash = 0;
};

// Both files' bytes and their warnings; false with every refusal when the
// input does not fit. With transliterate, a letter code page 437 lacks is
// written as its replacement (text/latin_letters.hpp) instead of refused.
// With ahead, the person file is written there as it is read.
bool make_record_files(const SourceText& profiles, const std::optional<Source>& names,
                       const std::string& year, RecordFiles& files, Refusals& refusals,
                       bool transliterate = false, WrittenAhead* ahead = nullptr);

struct BuildRequest {
    std::string profiles;
    std::optional<std::string> directories;
    std::string year;
    std::string out_dir = ".";
    bool wait = true;  // for another build into out_dir to end, or refuse
    bool transliterate = false;
};

// Writes out_dir/mas<YY>.rec and out_dir/sub<YY>.rec together, making
// out_dir, once the input has passed, when it is missing (as mkdir -p
// does), holding the folder's
// lock for the whole run (see replacement.hpp): the folder keeps the old pair
// or gets the new one whole. Refusals, warnings and failures go to err. The
// exit status; a warning leaves it 0.
int run_build(const BuildRequest& request, std::FILE* err);

}  // namespace rectool
