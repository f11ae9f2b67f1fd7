#include "csv_reader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "plain_bytes.hpp"

namespace rectool {
namespace {

// The bytes that end a value that is not quoted, or that it may not hold,
// as a table: one load a byte instead of four comparisons.
constexpr auto kStopsPlain = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : {',', '\n', '\r', '"'}) stops[c] = true;
    return stops;
}();

constexpr std::size_t kChunk = bytewise::kChunk;

// A value of a printable row holds plain bytes only; any other byte is a
// comma or a line end, where a value ends, or leaves the row to the general
// reading. Of the 16 bytes at `at`, or the size left when fewer (no load
// reaches past them), a bit for each such byte.
std::uint32_t stop_bits(const char* at, std::size_t size) {
    if (size >= kChunk) return not_plain(at);
    char chunk[kChunk];
    std::memset(chunk, 'x', sizeof chunk);
    std::memcpy(chunk, at, size);
    return not_plain(chunk) & ((1u << size) - 1);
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
    faulted_ = false;
    while (pos_ < data_.size() && at_line_end()) skip_line_end();  // an empty line holds no row
    if (pos_ >= data_.size()) return false;
    printable_ = printable_row(row);
    if (printable_) return true;
    row.clear();
    for (;;) {
        CsvField field{{}, line_};
        const std::size_t column = row.size();
        const bool ok = data_[pos_] == '"' ? quoted(column, field) : plain(column, field);
        if (!ok) {
            row.clear();
            return true;
        }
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

// Most rows are printable ASCII and quote nothing: such a row is split at
// its commas sixteen bytes a step. False, with the cursor where it was, for
// any other row.
bool CsvCursor::printable_row(std::vector<CsvField>& row) {
    const char* const data = data_.data();
    const std::size_t size = data_.size();
    std::size_t value = pos_;
    // value and end are inside the data: no bounds check.
    const auto take = [&](std::size_t end) {
        row.push_back({std::string_view(data + value, end - value), line_});
    };
    for (std::size_t chunk = pos_; chunk < size; chunk += kChunk) {
        for (std::uint32_t stops = stop_bits(data + chunk, size - chunk); stops != 0;
             stops &= stops - 1) {
            const std::size_t at = chunk + static_cast<std::size_t>(std::countr_zero(stops));
            if (data[at] == ',') {
                take(at);
                value = at + 1;
                continue;
            }
            const bool crlf = data[at] == '\r' && at + 1 < size && data[at + 1] == '\n';
            if (data[at] != '\n' && !crlf) return false;
            take(at);
            pos_ = at + (crlf ? 2 : 1);
            ++line_;
            return true;
        }
    }
    take(size);
    pos_ = size;
    return true;
}

bool CsvCursor::plain(std::size_t column, CsvField& field) {
    const std::size_t start = pos_;
    const char* at = data_.data() + pos_;
    const char* const end = data_.data() + data_.size();
    while (at != end && !kStopsPlain[static_cast<unsigned char>(*at)]) ++at;
    pos_ = static_cast<std::size_t>(at - data_.data());
    field.text = data_.substr(start, pos_ - start);
    if (at_value_end()) return true;
    if (data_[pos_] == '"') return fail(column, "a quote inside a value that is not quoted", pos_);
    return fail(column, kLoneCr, pos_);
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
            return fail(column, "a quoted value is not closed", start - 1);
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
        return fail(column, at_lone_cr() ? kLoneCr : "text after the closing quote", pos_);
    }
}

// The fault, at the current line; the reading resumes after the first line
// feed from resume_from on, which lies on that line.
bool CsvCursor::fail(std::size_t column, const char* reason, std::size_t resume_from) {
    fault_ = {line_, static_cast<int>(column), reason};
    faulted_ = true;
    const std::size_t end = data_.find('\n', resume_from);
    pos_ = end == std::string_view::npos ? data_.size() : end + 1;
    if (end != std::string_view::npos) ++line_;
    return false;
}

bool read_csv(std::string_view data, std::vector<CsvRow>& rows, CsvFault& fault) {
    rows.clear();
    CsvCursor cursor(data);
    std::vector<CsvField> row;
    bool sound = true;
    while (cursor.next(row)) {
        if (const CsvFault* f = cursor.fault()) {
            if (sound) fault = *f;
            sound = false;
            continue;
        }
        CsvRow& cells = rows.emplace_back();
        for (const CsvField& f : row) cells.push_back({std::string(f.text), f.line});
    }
    return sound;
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
