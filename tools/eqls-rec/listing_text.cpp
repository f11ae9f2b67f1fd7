#include "listing_text.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common.hpp"
#include "cp437_text.hpp"
#include "csv_reader.hpp"
#include "data/records.hpp"
#include "features/listing.hpp"
#include "reader_session.hpp"
#include "screen/console/conio.hpp"
#include "screen/console/scripted.hpp"
#include "screen/winclass.hpp"

namespace rectool {
namespace {

// The report's own code draws each entry row on the cells of a console that
// shows nothing and has no key to type (the scripted backend with an empty
// script); the row is then read back as text. The console stays attached to
// it after the command: it lives as long as the program.
class RowCanvas {
public:
    RowCanvas() {
        con::attach(screen_, backend_);
        con::textmode(con::C4350);
        con::set_scroll(false);
    }
    // Entry c, person record curstud, as the report draws it less its bars.
    std::string row(std::int32_t c, int curstud) {
        lineprint(kRow);
        entryrow(kRow, c, curstud);
        std::string bytes;
        for (int x = 1; x <= con::kCols; ++x)
            bytes.push_back(static_cast<char>(screen_.cell(x, kRow).ch));
        std::string text = cp437_to_utf8(bytes, false);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

private:
    static constexpr int kRow = 5;
    static inline con::Screen screen_{7};
    static inline con::ScriptedBackend backend_;
};

// Both files open for the search, each through the reader's opener.
bool open_files() {
    return clsopen("r") == 0 && studopen("r") == 0;
}

// The listing of a directory named as the directory field takes it, as entry
// 2 finds it; nullopt when the field could not name a directory of the file.
std::optional<std::vector<int>> search(const std::string& utf8) {
    std::string cls;
    if (!as_typed(utf8, rec::kDirNameMax, cls) || classcmp(cls.c_str()) < 0) return std::nullopt;
    return listing_entries(cls.c_str());
}

void put(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

}  // namespace

void print_rows(const std::vector<int>& entries, Format format, std::FILE* out) {
    if (format == Format::Csv) {
        std::string header = "no";
        for (const ShownField& f : kShown) header += std::string(",") + rec::kFields[f.field].name;
        put(out, header);
        for (std::size_t c = 0; c < entries.size(); ++c) {
            std::string line = std::to_string(c + 1);
            for (const ShownField& f : kShown)
                line.append(",").append(csv_field(cp437_to_utf8(shown_text(entries[c], f), false)));
            put(out, line);
        }
        return;
    }
    RowCanvas canvas;
    for (std::size_t c = 0; c < entries.size(); ++c)
        put(out, canvas.row(static_cast<std::int32_t>(c), entries[c]));
}

namespace {

// The names of the open directory file in file order, as UTF-8; nullopt after
// the reader's message when its count is not digits.
std::optional<std::vector<std::string>> directory_names() {
    const int clsno = totalCls();
    if (clsno < 0) return std::nullopt;
    std::vector<std::string> names;
    char clsrec[rec::kDirRecordSize];
    clsptr.seek(rec::kDirHeaderSize);
    for (int i = 0; i < clsno; ++i) {
        clsptr.read(clsrec, sizeof clsrec);
        names.push_back(cp437_to_utf8(std::string(clsrec, strnlen(clsrec, sizeof clsrec)), false));
    }
    return names;
}

}  // namespace

int run_list(const std::string& dir, const std::string& year, const std::string& name,
             Format format, std::FILE* out, std::FILE* err) {
    ReaderSession session(dir, year, err);
    if (!session.ready() || !open_files()) return 1;
    const std::optional<std::vector<int>> entries = search(name);
    if (!entries || entries->empty()) {
        error("No Such Directory!");
        return 1;
    }
    print_rows(*entries, format, out);
    return 0;
}

int run_dirs(const std::string& dir, const std::string& year, Format format, std::FILE* out,
             std::FILE* err) {
    ReaderSession session(dir, year, err);
    if (!session.ready() || !open_files()) return 1;
    const std::optional<std::vector<std::string>> names = directory_names();
    if (!names) return 1;
    std::vector<std::pair<std::string, std::size_t>> counts;
    for (const std::string& name : *names) {
        const std::optional<std::vector<int>> entries = search(name);
        counts.emplace_back(name, entries ? entries->size() : 0);
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (format == Format::Csv) put(out, "directory,entries");
    const int width =
        counts.empty() ? 1 : static_cast<int>(std::to_string(counts.front().second).size());
    for (const auto& [name, count] : counts) {
        if (format == Format::Csv) {
            put(out, csv_field(name) + "," + std::to_string(count));
        } else {
            const std::string n = std::to_string(count);
            put(out, std::string(static_cast<std::size_t>(width) - n.size(), ' ') + n + " " + name);
        }
    }
    return 0;
}

}  // namespace rectool
