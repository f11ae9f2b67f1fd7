// eqls-rec dirs: every directory name with the number of entries its listing
// holds, biggest first, names in file order among equals.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "command.hpp"
#include "csv_reader.hpp"
#include "data/messages.hpp"
#include "reader_files.hpp"
#include "replacement.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

constexpr option kOptions[] = {kNoWaitOption, {"csv", no_argument, nullptr, kCsv}};

struct Counted {
    std::string name;  // UTF-8
    std::int32_t entries;
};

// Every name of the directory file with the size of its listing, as list
// finds it: a name the directory field cannot hold lists nobody.
std::vector<Counted> count(ReaderFiles& files, int clsno) {
    std::vector<Counted> counted;
    std::vector<std::string> typed;
    std::vector<std::size_t> searched;  // which of counted each typed name is
    for (int i = 0; i < clsno; ++i) {
        const std::string raw = core::directory_name(files.directories(), i);
        counted.push_back({text::cp437_to_utf8(raw, false), 0});
        std::string cls;
        // A name typed as the file holds it is there; another is looked up.
        if (as_typed(counted.back().name, rec::kDirNameMax, cls) &&
            (cls == raw || core::find_directory(files.directories(), clsno, cls.c_str()) >= 0)) {
            typed.push_back(cls);
            searched.push_back(counted.size() - 1);
        }
    }
    const std::vector<std::int32_t> entries = core::directory_counts(files.persons(), typed);
    for (std::size_t k = 0; k < searched.size(); ++k) counted[searched[k]].entries = entries[k];
    return counted;
}

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    int status = 0;
    if (!folder_and_year("dirs", p, 2, "the folder and the year code", err, status)) return status;
    FolderLock lock;
    if (!lock_for_reading(p.operands[0], p.operands[1], wait_of(p), lock, err)) return 1;
    ReaderFiles files(p.operands[0], p.operands[1], err);
    if (!files.ready()) return 1;
    const int clsno = core::directory_count(files.directories());
    if (clsno < 0) {
        tell(err, message::kInvalidDirectories);
        return 1;
    }
    std::vector<Counted> counted = count(files, clsno);
    std::stable_sort(counted.begin(), counted.end(),
                     [](const Counted& a, const Counted& b) { return a.entries > b.entries; });
    const Format format = format_of(p);
    std::string text = format == Format::Csv ? "directory,entries\n" : "";
    const std::size_t width = counted.empty() ? 1 : std::to_string(counted.front().entries).size();
    for (const auto& [name, entries] : counted) {
        const std::string n = std::to_string(entries);
        if (format == Format::Csv)
            text += csv_field(name) + "," + n + "\n";
        else
            text += std::string(width - n.size(), ' ') + n + " " + name + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}

}  // namespace

const Command dirs_command{"dirs", "dirs [--csv] [--no-wait] DIR YY",
                           "  dirs    prints every directory name with the number of entries its\n"
                           "          listing holds, biggest first.\n",
                           kOptions, run};

}  // namespace rectool
