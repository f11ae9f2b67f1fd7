// Comma-separated values as RFC 4180 has them: quoted values may hold commas,
// doubled quotes and line breaks; rows end with LF or CR LF (a lone CR
// outside quotes is refused, it is no line end here); a UTF-8 byte
// order mark at the start is skipped. Bytes inside a value are kept as they
// are, so the reader serves any ASCII-compatible encoding.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rectool {

// Why a file with old Mac line ends is refused, here and in the names file.
inline constexpr const char* kLoneCr = "line ends are lone CR characters; use LF or CRLF";

struct CsvCell {
    std::string text;
    int line = 0;  // the line the value starts on, from 1
};
using CsvRow = std::vector<CsvCell>;

struct CsvFault {
    int line = 0;
    int column = 0;  // 0-based position of the value in its row
    std::string reason;
};

// A value as the cursor gives it: a view into the data, or, for a quoted
// value with doubled quotes, into the cursor's own copy of it.
struct CsvField {
    std::string_view text;
    int line = 0;
};

// The rows of a CSV text one at a time, each value a view, so that a large
// file is read without a copy of every row.
class CsvCursor {
public:
    explicit CsvCursor(std::string_view data);

    // The next row of data into row, its views valid until the next call;
    // false at the end of the data. A row cut short by a misplaced or
    // unclosed quote or a lone CR is given empty, with fault() describing
    // it; the reading goes on at the line after the fault (for a quote never
    // closed, the line after the one it opened on), so that one run finds
    // every fault of a file.
    bool next(std::vector<CsvField>& row);
    const CsvFault* fault() const { return faulted_ ? &fault_ : nullptr; }
    // Whether every value of the row last given is printable ASCII (32-126)
    // and none was quoted: such text is its own code page 437 and holds no
    // control byte, so it needs no conversion.
    bool printable() const { return printable_; }

private:
    bool printable_row(std::vector<CsvField>& row);
    bool at_line_end() const;
    bool at_value_end() const;
    bool at_lone_cr() const;
    void skip_line_end();
    bool plain(std::size_t column, CsvField& field);
    bool quoted(std::size_t column, CsvField& field);
    bool fail(std::size_t column, const char* reason, std::size_t resume_from);

    std::string_view data_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool faulted_ = false;
    bool printable_ = false;
    CsvFault fault_;
    // Per column, a quoted value with doubled quotes; a deque, so that the
    // texts of the columns before stay where they are as it grows.
    std::deque<std::string> unquoted_;
};

// Every row of data; a line with nothing on it is no row, nor is a row cut
// short by a fault. False, with the first fault, when a quote is misplaced
// or never closed.
bool read_csv(std::string_view data, std::vector<CsvRow>& rows, CsvFault& fault);

// One value as a CSV field: quoted when it holds a comma, a quote, a line
// break or a carriage return.
std::string csv_field(std::string_view value);

}  // namespace rectool
