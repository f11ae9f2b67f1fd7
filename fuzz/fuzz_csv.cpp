// Arbitrary bytes as a profiles CSV and as a file of directory names: the CSV
// reader and the UTF-8 to code page 437 conversion, checked by round trips
// (a written field reads back as itself, converted text converts back, and a
// built person file dumps to a CSV that builds the same bytes).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build.hpp"
#include "csv_reader.hpp"
#include "dump.hpp"
#include "text/cp437_text.hpp"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Every row written back with csv_field reads as the same values. A row of
// one empty value is written as an empty line, which holds no row.
void fields_round_trip(const std::vector<rectool::CsvRow>& rows) {
    for (const rectool::CsvRow& row : rows) {
        if (row.size() == 1 && row[0].text.empty()) continue;
        std::string line = "first\n";
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c ? "," : "") + rectool::csv_field(row[c].text);
        std::vector<rectool::CsvRow> again;
        rectool::CsvFault fault;
        require(rectool::read_csv(line + "\n", again, fault));
        require(again.size() == 2 && again[1].size() == row.size());
        for (std::size_t c = 0; c < row.size(); ++c) require(again[1][c].text == row[c].text);
    }
}

// Code page 437 text shown as UTF-8 converts back to the same bytes.
void text_round_trip(std::string_view utf8) {
    std::string bytes, again;
    text::TextFault fault;
    if (!text::utf8_to_cp437(utf8, bytes, fault)) {
        require(fault.at < utf8.size() && !fault.reason.empty());
        return;
    }
    for (const bool keep_newline : {false, true}) {
        require(text::utf8_to_cp437(text::cp437_to_utf8(bytes, keep_newline), again, fault));
        require(again == bytes);
    }
}

void build_round_trip(const std::string& text) {
    rectool::RecordFiles files, again;
    rectool::Refusals as_names, refusals;
    const std::optional<rectool::Source> names = rectool::Source{"names.txt", text};
    rectool::make_record_files({"p.csv", "idno\n980001\n"}, names, "98", files, as_names);
    if (!rectool::make_record_files({"p.csv", text}, std::nullopt, "98", files, refusals)) return;
    rectool::DumpText dump;
    std::string why;
    require(rectool::dump_text(
        {reinterpret_cast<const char*>(files.persons.data()), files.persons.size()}, dump, why));
    rectool::Refusals none;
    require(rectool::make_record_files({"dump.csv", dump.text}, std::nullopt, "98", again, none));
    require(again.persons == files.persons);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<rectool::CsvRow> rows;
    rectool::CsvFault fault;
    if (rectool::read_csv(text, rows, fault))
        fields_round_trip(rows);
    else
        require(!fault.reason.empty() && fault.line >= 1);
    text_round_trip(text);
    for (const rectool::CsvRow& row : rows)
        for (const rectool::CsvCell& cell : row) text_round_trip(cell.text);
    build_round_trip(text);
    return 0;
}
