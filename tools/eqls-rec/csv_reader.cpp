#include "csv_reader.hpp"

#include <algorithm>

namespace rectool {
namespace {

// The bytes that end a value that is not quoted, or that it may not hold.
constexpr bool stops_plain(char c) {
    return c == ',' || c == '\n' || c == '\r' || c == '"';
}

}  // namespace

CsvCursor::CsvCursor(std::string_view data) : data_(data) {
    if (data_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

bool CsvCursor::at_line_end() const {
    return data_[pos_] == '\n' || data_.substr(pos_, 2) == "\r\n";
}
bool CsvCursor::at_value_end() const {
    return pos_ >= data_.size() || data_[pos_] == ',' || at_line_end();
}
// A CR without its LF outside quotes: old Mac line ends, which would
// otherwise make one long line of the whole file.
bool CsvCursor::at_lone_cr() const {
    return data_[pos_] == '\r' && !at_line_end();
}
void CsvCursor::skip_line_end() {
    pos_ += data_[pos_] == '\r' ? 2 : 1;
    ++line_;
}

bool CsvCursor::next(std::vector<CsvField>& row) {
    row.clear();
    if (failed_) return false;
    while (pos_ < data_.size() && at_line_end()) skip_line_end();  // an empty line holds no row
    if (pos_ >= data_.size()) return false;
    for (;;) {
        CsvField field{{}, line_};
        const std::size_t column = row.size();
        const bool ok = data_[pos_] == '"' ? quoted(column, field) : plain(column, field);
        if (!ok) return false;
        row.push_back(field);
        if (pos_ >= data_.size()) return true;
        if (data_[pos_] != ',') {
            skip_line_end();
            return true;
        }
        ++pos_;
        if (pos_ >= data_.size()) {  // a comma at the very end: one more empty value
            row.push_back({{}, line_});
            return true;
        }
    }
}

bool CsvCursor::plain(std::size_t column, CsvField& field) {
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !stops_plain(data_[pos_])) ++pos_;
    field.text = data_.substr(start, pos_ - start);
    if (at_value_end()) return true;
    if (data_[pos_] == '"') return fail(column, "a quote inside a value that is not quoted");
    return fail(column, kLoneCr);
}

bool CsvCursor::quoted(std::size_t column, CsvField& field) {
    const int start_line = line_;
    const std::size_t start = ++pos_;
    std::string* copy = nullptr;  // made at the first doubled quote
    std::size_t from = start;     // the bytes not yet in the copy
    for (;;) {
        const std::size_t close = data_.find('"', pos_);
        if (close == std::string_view::npos) {
            line_ = start_line;
            return fail(column, "a quoted value is not closed");
        }
        line_ +=
            static_cast<int>(std::count(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                        data_.begin() + static_cast<std::ptrdiff_t>(close), '\n'));
        pos_ = close + 1;
        if (pos_ < data_.size() && data_[pos_] == '"') {
            if (!copy) {
                if (unquoted_.size() <= column) unquoted_.resize(column + 1);
                copy = &unquoted_[column];
                copy->clear();
            }
            copy->append(data_.substr(from, pos_ - from));  // up to and with one quote
            from = ++pos_;
            continue;
        }
        if (copy) {
            copy->append(data_.substr(from, close - from));
            field.text = *copy;
        } else {
            field.text = data_.substr(start, close - start);
        }
        if (at_value_end()) return true;
        return fail(column, at_lone_cr() ? kLoneCr : "text after the closing quote");
    }
}

bool CsvCursor::fail(std::size_t column, const char* reason) {
    fault_ = {line_, static_cast<int>(column), reason};
    failed_ = true;
    return false;
}

bool read_csv(std::string_view data, std::vector<CsvRow>& rows, CsvFault& fault) {
    rows.clear();
    CsvCursor cursor(data);
    std::vector<CsvField> row;
    while (cursor.next(row)) {
        CsvRow& cells = rows.emplace_back();
        for (const CsvField& f : row) cells.push_back({std::string(f.text), f.line});
    }
    if (!cursor.fault()) return true;
    fault = *cursor.fault();
    return false;
}

std::string csv_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace rectool
