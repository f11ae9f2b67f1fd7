// eqls-rec dirs: every directory name with the number of entries its listing
// holds, biggest first, names in file order among equals.
#include <cstdint>
#include <string>

#include "command.hpp"
#include "csv_reader.hpp"
#include "directory_sizes.hpp"
#include "reader_files.hpp"
#include "text/cp437_text.hpp"
#include "text_output.hpp"

namespace rectool {
namespace {

constexpr option kOptions[] = {kNoWaitOption, {"csv", no_argument, nullptr, kCsv}};

// The digits of a count, for the column of counts.
std::size_t digits(std::int32_t n) {
    // Starts at 1 because 0 also prints as one digit; 1234 is divided three times and gives 4. A
    // count below zero would give 1 too.
    std::size_t count = 1;
    for (; n >= 10; n /= 10) ++count;
    return count;
}

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    int status = 0;
    if (!folder_and_year("dirs", p, 2, "the folder and the year code", err, status)) return status;
    ReaderFiles files(p.operands[0], p.operands[1], wait_of(p), err);
    // The directories are counted only when the files are ready; either failure ends as -1 and so
    // as status 1.
    const int clsno = files.ready() ? directories_of(files, err) : -1;
    if (clsno < 0) return 1;
    const std::vector<DirectorySize> counted = directory_sizes(files, clsno);
    const bool csv = format_of(p) == Format::Csv;
    TextOutput text(out);
    if (csv) text.put("directory,entries\n");
    // The counts come sorted with the biggest first, so the first one sets the column width. An
    // empty list has no front to ask.
    const std::size_t width = counted.empty() ? 1 : digits(counted.front().entries);
    for (const auto& [name, entries, record] : counted) {
        const auto n = static_cast<std::uint64_t>(entries);
        if (csv) {
            text.put(csv_field(text::cp437_to_utf8(name, false)));
            text.put(',');
            text.put_number(n);
        } else {
            // With 1234 as the biggest count the width is 4, so 56 gets two blanks before it.
            for (std::size_t pad = digits(entries); pad < width; ++pad) text.put(' ');
            text.put_number(n);
            text.put(' ');
            text.put_cp437(name, false);
        }
        text.end_line();
    }
    return 0;
}

}  // namespace

// command.hpp must be included here: its extern declaration lets the table in cli.cpp link to this
// const object.
const Command dirs_command{"dirs", "dirs [--csv] [--no-wait] DIR YY",
                           "  dirs    prints every directory name with the number of entries its\n"
                           "          listing holds, biggest first.\n",
                           kOptions, run};

}  // namespace rectool
