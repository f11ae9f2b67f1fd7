#include "listing_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "csv_reader.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

constexpr int kCols = 80;

// One row of the report's screen, written as the console writes: 7 rings, 8
// steps left, 13 goes back to column 1, 10 and a write past the last column
// leave the row, so nothing more of that text lands on it.
class Row {
public:
    Row() { cells_.fill(' '); }
    void write(int x, const char* text, std::size_t n) {
        bool on_row = true;
        for (std::size_t i = 0; i < n && text[i] && on_row; ++i) {
            switch (const auto c = static_cast<unsigned char>(text[i])) {
                case 7:
                    break;
                case 8:
                    x = std::max(x - 1, 1);
                    break;
                case 10:
                    on_row = false;
                    break;
                case 13:
                    x = 1;
                    break;
                default:
                    cells_[static_cast<std::size_t>(x - 1)] = static_cast<char>(c);
                    on_row = ++x <= kCols;
            }
        }
    }
    std::string text() const {
        std::string utf8 =
            text::cp437_to_utf8(std::string_view(cells_.data(), cells_.size()), false);
        while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
        return utf8;
    }

private:
    std::array<char, kCols> cells_;
};

// The report's running number: right-aligned in columns 2-4, one wider from
// column 1.
constexpr int kNumberX = 2, kNumberLen = 3;

// Entry c (0-based), person record r.
std::string entry_row(const core::Persons& persons, std::int32_t c, int r) {
    Row row;
    char string[core::kShownRoom];
    for (const core::ShownField& f : core::kShown) {
        const std::size_t n =
            core::read_shown(persons, r, rec::kFields[f.field].offset, f.len, string);
        row.write(f.x, string, n);
    }
    const std::string number = std::to_string(static_cast<std::uint32_t>(c) + 1);
    row.write(std::max(1, kNumberX + kNumberLen - static_cast<int>(number.size())), number.data(),
              number.size());
    return row.text();
}

}  // namespace

std::string listing_text(const core::Persons& persons, const std::vector<int>& entries,
                         Format format) {
    std::string out;
    if (format == Format::Csv) {
        out += "no";
        for (const core::ShownField& f : core::kShown)
            out.append(",").append(rec::kFields[f.field].name);
        out += '\n';
        for (std::size_t c = 0; c < entries.size(); ++c) {
            out += std::to_string(c + 1);
            for (const core::ShownField& f : core::kShown)
                out.append(",").append(csv_field(
                    text::cp437_to_utf8(core::shown_text(persons, entries[c], f), false)));
            out += '\n';
        }
        return out;
    }
    for (std::size_t c = 0; c < entries.size(); ++c)
        out.append(entry_row(persons, static_cast<std::int32_t>(c), entries[c])).append("\n");
    return out;
}

}  // namespace rectool
