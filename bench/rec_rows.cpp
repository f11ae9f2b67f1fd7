#include "rec_rows.hpp"

#include "bench_data.hpp"

namespace bench {

namespace {

const Baseline kOneRead{"BM_SequentialRead", "one sequential read"};
const Baseline kCsvAndPair{"BM_CsvReadAndPairWrite", "CSV read + pair written"};

}  // namespace

// {csv} the profiles, {dir} the folder of the pair built from them, {persons}
// its person file, {scratch} a folder to build into ({disk} one in the
// bench's folder, where the whole processes' {scratch} is on a tmpfs),
// {biggest} the biggest directory, {town} the city most persons live in; for
// the peers also {dump}, the person file dumped as CSV, and {columns}, its
// state, city, occupation and race columns for cut -f.
const std::vector<RecRow>& rec_rows() {
    static const std::vector<RecRow> rows = {
        {"build",
         "build",
         {"build", "{csv}", "--year", "98", "--out", "{scratch}"},
         kCsvAndPair,
         3.0,
         "LC_ALL=C sort {csv} && cp {csv} {scratch}/profiles.csv",
         2.0,
         48},
        {"build_disk",
         "build (on the disk)",
         {"build", "{csv}", "--year", "98", "--out", "{disk}"},
         kCsvAndPair,
         3.0,
         "LC_ALL=C sort {csv} && cp {csv} {disk}/profiles.csv",
         2.0,
         48},
        {"dump", "dump", {"dump", "{persons}"}, kOneRead, 3.0, "cat {persons}", 3.0},
        {"check", "check", {"check", "{dir}", "98"}, kOneRead, 5.0, "cat {persons}", 5.0},
        {"list",
         "list (biggest directory)",
         {"list", "{dir}", "98", "{biggest}"},
         kOneRead,
         2.0,
         "grep -i {biggest} {dump} | LC_ALL=C sort -f",
         0.5},
        {"find",
         "find (age range, sex, city)",
         {"find", "{dir}", "98", "--age", "25-60", "--sex", "female", "--city", "{town}"},
         kOneRead,
         2.0,
         "awk -F, 'NR > 1 && $3 >= 25 && $3 <= 60 && $5 != \"\" && toupper($9) == \"{town}\"' "
         "{dump}",
         0.5},
        {"find_broad",
         "find (one broad filter: an age range)",
         {"find", "{dir}", "98", "--age", "25-60"},
         kOneRead,
         0,
         "awk -F, 'NR > 1 && $3 >= 25 && $3 <= 60' {dump}",
         0.5},
        {"dirs",
         "dirs",
         {"dirs", "{dir}", "98"},
         kOneRead,
         3.0,
         "cut -d, -f{columns} {dump} | tr , '\\n' | sort | uniq -c | sort -rn",
         0.5},
    };
    return rows;
}

std::map<std::string, std::string> rec_values(const GeneratedFiles& files) {
    return {{"csv", files.profiles()},        {"dir", files.folder()},
            {"persons", files.person_file()}, {"scratch", files.scratch()},
            {"disk", files.scratch()},        {"biggest", GeneratedFiles::biggest_directory()},
            {"town", files.busiest_town()}};
}

std::string expand(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = text.find('{', at)) != std::string::npos;) {
        const std::size_t close = text.find('}', open);
        const auto value = close == std::string::npos
                               ? values.end()
                               : values.find(text.substr(open + 1, close - open - 1));
        if (value == values.end()) {
            out += text.substr(at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out += text.substr(at, open - at) + value->second;
        at = close + 1;
    }
    return out + text.substr(at);
}

}  // namespace bench
