// eqls-rec dirs: every directory name with the number of entries its listing
// holds, biggest first, names in file order among equals.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "command.hpp"
#include "csv_reader.hpp"
#include "data/messages.hpp"
#include "reader_files.hpp"
#include "text/cp437_text.hpp"
#include "text_output.hpp"

namespace rectool {
namespace {

constexpr option kOptions[] = {kNoWaitOption, {"csv", no_argument, nullptr, kCsv}};

struct Counted {
    std::string name;  // code page 437, as the file holds it
    std::int32_t entries;
};

// Every name of the directory file with the size of its listing, as list
// finds it: a name the directory field cannot hold lists nobody.
std::vector<Counted> count(ReaderFiles& files, int clsno) {
    std::vector<Counted> counted;
    std::vector<std::string> typed;
    std::vector<std::size_t> searched;  // which of counted each typed name is
    for (int i = 0; i < clsno; ++i) {
        counted.push_back({core::directory_name(files.directories(), i), 0});
        const std::string& raw = counted.back().name;
        // The name typed as dirs prints it: each glyph converts back to its
        // byte, and the entry field drops trailing blanks. A name typed as
        // the file holds it is there; another is looked up.
        const std::string cls = raw.substr(0, raw.find_last_not_of(' ') + 1);
        if (cls.size() <= static_cast<std::size_t>(rec::kDirNameMax) &&
            (cls == raw || core::find_directory(files.directories(), clsno, cls.c_str()) >= 0)) {
            typed.push_back(cls);
            searched.push_back(counted.size() - 1);
        }
    }
    const std::vector<std::int32_t> entries = core::directory_counts(files.persons(), typed);
    for (std::size_t k = 0; k < searched.size(); ++k) counted[searched[k]].entries = entries[k];
    return counted;
}

// The digits of a count, for the column of counts.
std::size_t digits(std::int32_t n) {
    std::size_t count = 1;
    for (; n >= 10; n /= 10) ++count;
    return count;
}

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    int status = 0;
    if (!folder_and_year("dirs", p, 2, "the folder and the year code", err, status)) return status;
    ReaderFiles files(p.operands[0], p.operands[1], wait_of(p), err);
    if (!files.ready()) return 1;
    const int clsno = core::directory_count(files.directories());
    if (clsno < 0) {
        tell(err, message::kInvalidDirectories);
        return 1;
    }
    const std::vector<Counted> counted = count(files, clsno);
    // The names' places sorted, not the names: no name is moved.
    std::vector<std::size_t> order(counted.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return counted[a].entries > counted[b].entries;
    });
    const bool csv = format_of(p) == Format::Csv;
    TextOutput text(out);
    if (csv) text.put("directory,entries\n");
    const std::size_t width = order.empty() ? 1 : digits(counted[order.front()].entries);
    for (std::size_t i : order) {
        const auto& [name, entries] = counted[i];
        const auto n = static_cast<std::uint64_t>(entries);
        if (csv) {
            text.put(csv_field(text::cp437_to_utf8(name, false)));
            text.put(',');
            text.put_number(n);
        } else {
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

const Command dirs_command{"dirs", "dirs [--csv] [--no-wait] DIR YY",
                           "  dirs    prints every directory name with the number of entries its\n"
                           "          listing holds, biggest first.\n",
                           kOptions, run};

}  // namespace rectool
