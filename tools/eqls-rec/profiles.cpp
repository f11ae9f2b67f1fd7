#include "profiles.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "csv_reader.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

using Columns = std::vector<rec::FieldId>;

// A header as it may be shown on a terminal, cut to its first kShownMost
// characters: a huge cell is never echoed whole.
constexpr std::size_t kShownMost = 60;
std::string shown(std::string_view utf8) {
    if (utf8.empty()) return "(empty)";
    std::string bytes;
    text::TextFault fault;
    if (!text::utf8_to_cp437(utf8, bytes, fault)) return "(not code page 437)";
    const bool cut = bytes.size() > kShownMost;
    if (cut) bytes.resize(kShownMost);
    return text::cp437_to_utf8(bytes, false) + (cut ? "..." : "");
}

bool read_header(const CsvRow& row, const std::string& path, Columns& columns, Refusals& refusals) {
    std::array<bool, rec::kFieldCount> seen{};
    bool ok = true;
    for (const CsvCell& cell : row) {
        const auto id = recwriter::field_by_name(cell.text);
        if (!id) {
            refusals.add(path, cell.line, shown(cell.text), "unknown column");
            ok = false;
        } else if (seen[*id]) {
            refusals.add(path, cell.line, cell.text, "column named twice");
            ok = false;
        } else {
            seen[*id] = true;
            columns.push_back(*id);
        }
    }
    if (!seen[rec::IDNO]) {
        refusals.add(path, row.front().line, "idno", "no such column; every person needs one");
        ok = false;
    }
    return ok;
}

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}
std::string chars(std::size_t n) {
    return counted(n, "character");
}

}  // namespace

std::optional<std::string> misfit(rec::FieldId id, std::string_view bytes) {
    const std::size_t room = static_cast<std::size_t>(rec::kFields[id].room) - 1;
    if (id == rec::IDNO && bytes.size() != 6) return chars(bytes.size()) + "; an identifier has 6";
    if (bytes.size() > room) return chars(bytes.size()) + ", room for " + std::to_string(room);
    const bool searched = id == rec::IDNO || id == rec::NAME;
    if (searched && !bytes.empty() && bytes.back() == ' ')
        return "ends in a blank, which the search field drops, so it could never be found";
    return std::nullopt;
}

namespace {

// A line break in a readme line: the card shows each readme field as one row,
// so the text after the break belongs in the next one.
std::string readme_break(rec::FieldId id) {
    const std::string why = "a line break, which the card cannot draw: ";
    if (id == rec::README5)
        return why + "readme5 is the last readme line, so the text must be shorter";
    return why + "put the text after it into the next readme field, " + rec::kFields[id + 1].name;
}

bool take_value(const CsvCell& cell, rec::FieldId id, const std::string& path, std::string& out,
                Refusals& refusals) {
    text::TextFault fault;
    const char* name = rec::kFields[id].name;
    const bool converted = text::utf8_to_cp437(cell.text, out, fault);
    if (!converted || text::find_control(cell.text, fault)) {
        const auto before = cell.text.begin() + static_cast<std::ptrdiff_t>(fault.at);
        const int line = cell.line + static_cast<int>(std::count(cell.text.begin(), before, '\n'));
        const char c = cell.text[fault.at];
        const bool readme = id >= rec::README1 && id <= rec::README5;
        const bool line_break = converted && readme && (c == '\n' || c == '\r');
        refusals.add(path, line, name, line_break ? readme_break(id) : fault.reason);
        return false;
    }
    if (auto reason = misfit(id, out)) {
        refusals.add(path, cell.line, name, *reason);
        return false;
    }
    return true;
}

class ProfileReader {
public:
    ProfileReader(const std::string& path, Refusals& refusals) : path_(path), refusals_(refusals) {}

    void read(const std::vector<CsvRow>& rows, std::vector<ProfileRow>& out) {
        if (rows.empty()) return refusals_.add(path_, 1, "header", "no header row");
        if (!read_header(rows.front(), path_, columns_, refusals_)) return;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (out.size() == rec::kMaxPersons) {
                return refusals_.add(path_, rows[r].front().line, "row",
                                     "more than " + std::to_string(rec::kMaxPersons) + " persons");
            }
            ProfileRow person;
            if (take_row(rows[r], person)) out.push_back(std::move(person));
        }
    }

private:
    bool take_row(const CsvRow& row, ProfileRow& person) {
        if (row.size() != columns_.size()) {
            refusals_.add(path_, row.front().line, "row",
                          counted(row.size(), "value") + " where the header names " +
                              std::to_string(columns_.size()));
            return false;
        }
        bool ok = true;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const rec::FieldId id = columns_[c];
            person.line[id] = row[c].line;
            ok = take_value(row[c], id, path_, person.person[id], refusals_) && ok;
        }
        return ok && unique_identifier(person);
    }

    // The identifier search finds the first match only, letter case aside.
    bool unique_identifier(const ProfileRow& person) {
        const std::string& idno = person.person[rec::IDNO];
        const int line = person.line[rec::IDNO];
        const auto [it, fresh] = identifiers_.emplace(text::fold_case(idno), line);
        if (fresh) return true;
        refusals_.add(path_, line, "idno",
                      text::cp437_to_utf8(idno, false) + " is already the identifier on line " +
                          std::to_string(it->second));
        return false;
    }

    const std::string& path_;
    Refusals& refusals_;
    Columns columns_;
    std::unordered_map<std::string, int> identifiers_;
};

}  // namespace

std::vector<ProfileRow> read_profiles(const Source& source, Refusals& refusals) {
    std::vector<CsvRow> rows;
    CsvFault fault;
    std::vector<ProfileRow> out;
    if (!read_csv(source.text, rows, fault)) {
        const bool named = !rows.empty() && static_cast<std::size_t>(fault.column) < rows[0].size();
        const std::string field = named ? shown(rows[0][fault.column].text) : "header";
        refusals.add(source.path, fault.line, field, fault.reason);
        return out;
    }
    ProfileReader(source.path, refusals).read(rows, out);
    return out;
}

}  // namespace rectool
