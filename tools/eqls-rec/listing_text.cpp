#include "listing_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rectool {
namespace {

constexpr int kCols = 80;

// One row of the report's screen, written as the console writes: 7 rings, 8
// steps left, 13 goes back to column 1, 10 and a write past the last column
// leave the row, so nothing more of that text lands on it.
class Row {
public:
    // The bytes a write acts on instead of drawing them: 7, 8, 10, 13, and
    // the NUL that ends the text.
    static constexpr bool acts(unsigned char c) {
        constexpr unsigned kActs = 1u << 0 | 1u << 7 | 1u << 8 | 1u << 10 | 1u << 13;
        return c <= 13 && (kActs >> c & 1);
    }

    Row() { cells_.fill(' '); }
    void write(int x, const char* text, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            // The bytes up to the next one the console acts on are drawn as
            // they are, a run at a time.
            std::size_t end = i;
            while (end < n && !acts(static_cast<unsigned char>(text[end]))) ++end;
            const auto room = static_cast<std::size_t>(kCols - x + 1);
            std::memcpy(&cells_[static_cast<std::size_t>(x - 1)], text + i,
                        std::min(end - i, room));
            if (end - i >= room) return;
            x += static_cast<int>(end - i);
            if (end == n) return;
            switch (text[end]) {
                case 8:
                    x = std::max(x - 1, 1);
                    break;
                case 13:
                    x = 1;
                    break;
                case 7:
                    break;
                default:  // a NUL ends the text; 10 leaves the row
                    return;
            }
            i = end + 1;
        }
    }
    // The row as UTF-8, the blanks at its end dropped, and a line feed.
    void put(TextOutput& out) const {
        std::string_view cells(cells_.data(), cells_.size());
        cells = cells.substr(0, cells.find_last_not_of(' ') + 1);
        out.put_cp437(cells, false);
        out.end_line();
    }

private:
    std::array<char, kCols> cells_;
};

// The report's running number: right-aligned in columns 2-4, one wider from
// column 1.
constexpr int kNumberX = 2, kNumberLen = 3;

// Entry c (0-based), person record r.
void put_entry_row(const core::Persons& persons, std::uint32_t c, int r, TextOutput& out) {
    Row row;
    char string[core::kShownRoom];
    for (const core::ShownField& f : core::kShown) {
        const std::size_t n =
            core::read_shown(persons, r, rec::kFields[f.field].offset, f.len, string);
        row.write(f.x, string, n);
    }
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, c + 1).ptr;
    const int size = static_cast<int>(end - digits);
    row.write(std::max(1, kNumberX + kNumberLen - size), digits, static_cast<std::size_t>(size));
    row.put(out);
}

// The fields the report shows, each whole.
constexpr auto kShownFields = [] {
    std::array<rec::Field, std::size(core::kShown)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = rec::kFields[core::kShown[i].field];
    return fields;
}();

// Entry c (0-based), person record r, as a CSV row: each shown field whole,
// however few of its bytes the report's column shows.
void put_entry_csv(const core::Persons& persons, std::uint32_t c, int r, TextOutput& out) {
    out.put_number(c + 1);
    out.put(',');
    const char* record = persons.file.bytes(rec::person_offset(r), rec::kRecordSize);
    char copy[rec::kRecordSize];
    if (!record) {
        core::read_person(persons, r, copy);
        record = copy;
    }
    out.put_csv_row(std::string_view(record, rec::kRecordSize), kShownFields, false);
}

}  // namespace

void write_listing(const core::Persons& persons, const std::vector<int>& entries, Format format,
                   TextOutput& out) {
    if (format == Format::Csv) {
        out.put("no");
        for (const core::ShownField& f : core::kShown) {
            out.put(',');
            out.put(rec::kFields[f.field].name);
        }
        out.end_line();
    }
    // The entries lie anywhere in the file: the shown bytes of those a few
    // rows on are fetched while this one is written.
    constexpr std::size_t kAhead = 8;
    constexpr long kShownEnd = rec::kFields[rec::CITY].offset + rec::kFields[rec::CITY].room - 1;
    for (std::size_t c = 0; c < entries.size(); ++c) {
        if (c + kAhead < entries.size())
            for (long at : {0L, 64L, kShownEnd})
                persons.file.prefetch(rec::person_offset(entries[c + kAhead]) + at);
        const auto number = static_cast<std::uint32_t>(c);
        if (format == Format::Csv)
            put_entry_csv(persons, number, entries[c], out);
        else
            put_entry_row(persons, number, entries[c], out);
    }
}

}  // namespace rectool
