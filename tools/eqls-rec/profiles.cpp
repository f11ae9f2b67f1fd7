#include "profiles.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "csv_reader.hpp"
#include "data/number_field.hpp"
#include "first_holders.hpp"
#include "record_writer.hpp"
#include "text/byte_words.hpp"
#include "text/cp437_text.hpp"

namespace rectool {

std::string_view PersonRecords::records() const {
    const auto* data = reinterpret_cast<const char*>(file.data());
    return {data + rec::kHeaderSize, file.size() - static_cast<std::size_t>(rec::kHeaderSize)};
}

std::string_view PersonRecords::value(int person, rec::FieldId id) const {
    const rec::Field& f = rec::kFields[id];
    const auto* at =
        reinterpret_cast<const char*>(file.data()) + rec::person_offset(person) + f.offset;
    const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(f.room));
    return {at, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - at)
                    : static_cast<std::size_t>(f.room)};
}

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

bool read_header(const std::vector<CsvField>& row, const std::string& path, Columns& columns,
                 Refusals& refusals) {
    std::array<bool, rec::kFieldCount> seen{};
    bool ok = true;
    for (std::size_t c = 0; c < row.size(); ++c) {
        const CsvField& cell = row[c];
        const int order = static_cast<int>(c);
        const auto id = recwriter::field_by_name(std::string(cell.text));
        if (!id) {
            refusals.add(path, cell.line, shown(cell.text), "unknown column", order);
            ok = false;
        } else if (seen[*id]) {
            refusals.add(path, cell.line, cell.text, "column named twice", order);
            ok = false;
        } else {
            seen[*id] = true;
            columns.push_back(*id);
        }
    }
    if (!seen[rec::IDNO]) {
        refusals.add(path, row.front().line, "idno", "no such column; every person needs one",
                     static_cast<int>(row.size()));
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

std::optional<ValueFault> value_fault(rec::FieldId id, std::string_view bytes) {
    const core::NumberFault number = core::number_fault(id, bytes);
    const auto value = [bytes] {
        std::string text(1, '"');
        text.append(text::cp437_to_utf8(bytes, false)).push_back('"');
        return text;
    };
    if (number == core::NumberFault::NotDigits)
        return ValueFault{value() + " is not digits only; a number is digits only, or nothing",
                          "not digits"};
    const std::size_t room = static_cast<std::size_t>(rec::kFields[id].room) - 1;
    switch (misfit_of(id, bytes)) {
        case Misfit::IdentifierLength:
            return ValueFault{chars(bytes.size()) + "; an identifier has 6", "identifier length"};
        case Misfit::TooLong:
            return ValueFault{chars(bytes.size()) + ", room for " + std::to_string(room),
                              "too long"};
        case Misfit::EndsInBlank:
            return ValueFault{
                "ends in a blank, which the search field drops, so it could never be found",
                "ends in a blank"};
        case Misfit::None:
            break;
    }
    if (number == core::NumberFault::None) return std::nullopt;
    // The age is in the listing's entries too.
    const char* shown_by = id == rec::AGE ? "the card and the listing show" : "the card shows";
    return ValueFault{value() + " has " + std::to_string(bytes.size()) + " digits; " + shown_by +
                          " " + std::to_string(core::number_digits(id)),
                      "too many digits"};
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

// The most rows a CSV text can hold after its header: one a line. Counted
// sixteen bytes a step, as it looks at every byte of megabytes: each lane of
// a counter adds the line feeds of its column, up to 255 chunks at a time.
std::size_t rows_at_most(std::string_view text) {
    using bytewise::Chunk, bytewise::kChunk;
    std::size_t rows = 0, at = 0;
    while (at + kChunk <= text.size()) {
        Chunk lanes{};
        for (int n = 0; n < 255 && at + kChunk <= text.size(); ++n, at += kChunk)
            lanes -= reinterpret_cast<Chunk>(bytewise::load_chunk(text.data() + at) == '\n');
        for (std::size_t i = 0; i < kChunk; ++i) rows += lanes[i];
    }
    return rows + static_cast<std::size_t>(std::count(text.begin() + at, text.end(), '\n'));
}

// Where a person's identifier starts among the records taken so far.
struct IdentifierOf {
    const PersonRecords* persons;
    const char* operator()(long person) const {
        return persons->value(static_cast<int>(person), rec::IDNO).data();
    }
};

// Asks for the memory of a buffer of megabytes in large pages where the
// system gives them, so that filling it takes a few page faults instead of
// one every 4 KiB; only a hint, so its result does not matter.
void in_large_pages(void* data, std::size_t size) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A value's bytes into its place in a record, in words that may overlap but
// never pass its end: values are short, and a call to memcpy for each of the
// twenty of a row cost more than the copy.
void put_value(unsigned char* to, const char* from, std::size_t size) {
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) std::memcpy(to + at, from + at, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = static_cast<unsigned char>(from[0]);
        to[size / 2] = static_cast<unsigned char>(from[size / 2]);
        to[size - 1] = static_cast<unsigned char>(from[size - 1]);
    }
}

class ProfileReader {
public:
    ProfileReader(const SourceText& source, PersonRecords& persons, PersonSink& sink,
                  Transliteration& letters)
        : path_(source.path),
          text_(source.text),
          persons_(persons),
          sink_(sink),
          letters_(letters) {}

    // Every refusal of the text into refusals: the rows' and the faults of
    // the CSV itself, which cut short only the row they are in.
    void read(Refusals& refusals) {
        CsvCursor cursor(text_);
        std::vector<CsvField> row;
        bool taking = false;
        int header_line = 1;
        if (cursor.next(row)) {
            for (const CsvField& cell : row) header_.emplace_back(cell.text);
            if (const CsvFault* fault = cursor.fault()) {
                csv_fault(*fault);
            } else {
                taking = read_header(row, path_, columns_, found_);
                header_line = row.front().line;
            }
        } else {
            refusals.add(path_, 1, "header", "no header row");
        }
        reserve();
        // Past a bad header or the last person the rest is still read, for
        // the faults of the CSV further on.
        while (cursor.next(row)) {
            if (const CsvFault* fault = cursor.fault()) {
                csv_fault(*fault);
                continue;
            }
            if (!taking) continue;
            if (persons_.count() == rec::kMaxPersons) {
                found_.add(path_, row.front().line, "row",
                           "more than " + std::to_string(rec::kMaxPersons) + " persons", -1);
                taking = false;
                continue;
            }
            take_row(row, cursor.printable());
        }
        if (taking && persons_.count() == 0 && found_.empty())
            found_.add(path_, header_line, "header", "no persons after the header");
        refusals.add_all(found_);
    }

private:
    void reserve() {
        const std::size_t most =
            std::min(rows_at_most(text_), static_cast<std::size_t>(rec::kMaxPersons));
        persons_.file.reserve(static_cast<std::size_t>(rec::person_offset(static_cast<int>(most))));
        in_large_pages(persons_.file.data(), persons_.file.capacity());
        persons_.file.assign(static_cast<std::size_t>(rec::kHeaderSize), 0);
        persons_.lines.reserve(most);
        identifiers_.emplace(most, IdentifierOf{&persons_});
        sink_.expect(most);
    }

    // A fault of the CSV, named by the column it is in where the header
    // names one, and told in the order of that column's field.
    void csv_fault(const CsvFault& fault) {
        const auto column = static_cast<std::size_t>(fault.column);
        const bool named = column < header_.size();
        const int order = column < columns_.size() ? static_cast<int>(columns_[column])
                                                   : rec::kFieldCount + fault.column;
        found_.add(path_, fault.line, named ? shown(header_[column]) : "header", fault.reason,
                   order);
    }

    // The row's values straight into the next record. The person stays when
    // its identifier suits, though another value may not: nothing is written
    // then, but the rows after it are judged as they would be.
    void take_row(const std::vector<CsvField>& row, bool printable) {
        if (row.size() != columns_.size()) {
            found_.add(path_, row.front().line, "row",
                       counted(row.size(), "value") + " where the header names " +
                           std::to_string(columns_.size()),
                       -1, "values");
            return;
        }
        const std::size_t start = persons_.file.size();
        persons_.file.resize(start + static_cast<std::size_t>(rec::kRecordSize));
        // Held apart from the vectors, which the record's byte stores could
        // otherwise change for all the compiler knows, and so be read again
        // for every value.
        unsigned char* const record = persons_.file.data() + start;
        const CsvField* const cells = row.data();
        const rec::FieldId* const ids = columns_.data();
        const std::size_t values = row.size();
        std::array<int, rec::kFieldCount> lines{};
        bool ok = true;
        for (std::size_t c = 0; c < values; ++c) {
            lines[ids[c]] = cells[c].line;
            ok = take_value(cells[c], ids[c], printable, record) && ok;
        }
        // An identifier that suits has been laid in; one refused left the
        // zeros of a fresh record.
        const bool idno_suits = ok || record[rec::kFields[rec::IDNO].offset] != 0;
        if (idno_suits && unique_identifier(lines[rec::IDNO], start)) {
            persons_.lines.push_back({lines[rec::IDNO], lines[rec::NAME]});
            sink_.taken(persons_, persons_.count() - 1, lines);
            return;
        }
        persons_.file.resize(start);
    }

    // A value of printable ASCII is its own code page 437 text.
    bool take_value(const CsvField& cell, rec::FieldId id, bool printable, unsigned char* record) {
        if (!printable && !convert(cell, id)) return false;
        const std::string_view bytes = printable ? cell.text : value_;
        if (misfit_of(id, bytes) != Misfit::None ||
            core::number_fault(id, bytes) != core::NumberFault::None)
            return refuse(cell.line, id, bytes);
        put_value(record + rec::kFields[id].offset, bytes.data(), bytes.size());
        return true;
    }

    // The reasons are written out only for a value that does not suit, and
    // apart from the taking of the others.
    [[gnu::noinline]] bool refuse(int line, rec::FieldId id, std::string_view bytes) {
        const auto fault = value_fault(id, bytes);
        found_.add(path_, line, rec::kFields[id].name, fault->reason, id, fault->kind);
        return false;
    }

    // The value as code page 437 into value_; false, with its refusal, when it
    // has no such form or holds a control. Out of line: most rows are
    // printable ASCII and never come here.
    [[gnu::noinline]] bool convert(const CsvField& cell, rec::FieldId id) {
        text::TextFault fault;
        const char* const field = rec::kFields[id].name;
        const bool converted =
            letters_.convert(cell.text, value_, fault, path_, cell.line, field, id);
        if (converted && !(text::has_control(value_) && text::find_control(cell.text, fault)))
            return true;
        const auto before = cell.text.begin() + static_cast<std::ptrdiff_t>(fault.at);
        const int line = cell.line + static_cast<int>(std::count(cell.text.begin(), before, '\n'));
        const char c = cell.text[fault.at];
        const bool readme = id >= rec::README1 && id <= rec::README5;
        const bool line_break = converted && readme && (c == '\n' || c == '\r');
        found_.add(path_, line, field,
                   line_break ? readme_break(id) : letters_.reason(cell.text, fault), id);
        return false;
    }

    // The identifier search finds the first match only, letter case aside.
    bool unique_identifier(int line, std::size_t record) {
        const auto* at = reinterpret_cast<const char*>(persons_.file.data()) + record;
        const std::string_view idno(at, 6);
        const long earlier = identifiers_->first_of(idno, persons_.count());
        if (earlier == persons_.count()) return true;
        found_.add(path_, line, "idno",
                   text::cp437_to_utf8(idno, false) + " is already the identifier on line " +
                       std::to_string(persons_.lines[static_cast<std::size_t>(earlier)].idno),
                   rec::IDNO, "repeated identifier");
        return false;
    }

    const std::string& path_;
    std::string_view text_;
    PersonRecords& persons_;
    PersonSink& sink_;
    Transliteration& letters_;
    Refusals found_;
    std::vector<std::string> header_;
    Columns columns_;
    std::string value_;  // the value being taken, as code page 437
    // The first person of each identifier, letter case aside; sized by start
    // for the rows the text can hold.
    std::optional<FirstHolders<IdentifierOf>> identifiers_;
};

}  // namespace

void read_profiles(const SourceText& source, PersonRecords& persons, Refusals& refusals,
                   PersonSink& sink, Transliteration& letters) {
    persons = {};
    ProfileReader(source, persons, sink, letters).read(refusals);
}

}  // namespace rectool
