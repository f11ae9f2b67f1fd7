// Comma-separated values as RFC 4180 has them: quoted values may hold commas,
// doubled quotes and line breaks; rows end with LF or CR LF (a lone CR
// outside quotes is refused, it is no line end here); a UTF-8 byte
// order mark at the start is skipped. Bytes inside a value are kept as they
// are, so the reader serves any ASCII-compatible encoding.
#pragma once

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

// Every row of data; a line with nothing on it is no row. False, with the
// first fault, when a quote is misplaced or never closed.
bool read_csv(std::string_view data, std::vector<CsvRow>& rows, CsvFault& fault);

// One value as a CSV field: quoted when it holds a comma, a quote, a line
// break or a carriage return.
std::string csv_field(std::string_view value);

}  // namespace rectool
