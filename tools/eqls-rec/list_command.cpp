// eqls-rec list: the listing of main-menu entry 2 on standard output, from
// the data core's search, as the reader finds the directory.
#include <optional>
#include <string>
#include <vector>

#include "command.hpp"
#include "data/messages.hpp"
#include "listing_text.hpp"
#include "reader_files.hpp"

namespace rectool {
namespace {

constexpr option kOptions[] = {kNoWaitOption, {"csv", no_argument, nullptr, kCsv}};

// The entries of the directory named as the directory field takes it, as
// entry 2 finds it; nullopt after the reader's message when the field could
// not name a directory of the file.
std::optional<std::vector<int>> search(ReaderFiles& files, const std::string& utf8,
                                       std::FILE* err) {
    std::string cls;
    if (!as_typed(utf8, rec::kDirNameMax, cls)) return std::nullopt;
    const int clsno = core::directory_count(files.directories());
    if (clsno < 0) tell(err, message::kInvalidDirectories);
    if (clsno < 0 || core::find_directory(files.directories(), clsno, cls.c_str()) < 0)
        return std::nullopt;
    return core::listing_entries(files.persons(), cls.c_str());
}

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    int status = 0;
    if (!folder_and_year("list", p, 3, "the folder, the year code and the directory", err, status))
        return status;
    ReaderFiles files(p.operands[0], p.operands[1], wait_of(p), err);
    if (!files.ready()) return 1;
    const std::optional<std::vector<int>> entries = search(files, p.operands[2], err);
    if (!entries || entries->empty()) {
        tell(err, message::kNoSuchDirectory);
        return 1;
    }
    TextOutput text(out);
    write_listing(files.persons(), *entries, format_of(p), text);
    return 0;
}

}  // namespace

const Command list_command{
    "list", "list [--csv] [--no-wait] DIR YY NAME",
    "  list    prints the listing of directory NAME, as the reader's report\n"
    "          has it: one entry a line, or CSV with a header row.\n",
    kOptions, run};

}  // namespace rectool
