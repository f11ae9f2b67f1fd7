#include "csv_reader.hpp"

namespace rectool {
namespace {

class Parser {
public:
    Parser(std::string_view data, std::vector<CsvRow>& rows, CsvFault& fault)
        : data_(data), rows_(rows), fault_(fault) {
        if (data_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    bool run() {
        while (pos_ < data_.size()) {
            if (at_line_end()) {
                skip_line_end();  // an empty line holds no row
                continue;
            }
            if (!read_row()) return false;
        }
        return true;
    }

private:
    bool at_line_end() const { return data_[pos_] == '\n' || data_.substr(pos_, 2) == "\r\n"; }
    bool at_value_end() const {
        return pos_ >= data_.size() || data_[pos_] == ',' || at_line_end();
    }
    // A CR without its LF outside quotes: old Mac line ends, which would
    // otherwise make one long line of the whole file.
    bool at_lone_cr() const { return data_[pos_] == '\r' && !at_line_end(); }
    void skip_line_end() {
        pos_ += data_[pos_] == '\r' ? 2 : 1;
        ++line_;
    }

    bool read_row() {
        CsvRow row;
        for (;;) {
            CsvCell cell{{}, line_};
            const bool ok = pos_ < data_.size() && data_[pos_] == '"'
                                ? quoted(cell.text, row.size())
                                : plain(cell.text, row.size());
            if (!ok) return false;
            row.push_back(std::move(cell));
            if (pos_ >= data_.size()) break;
            if (data_[pos_] != ',') {
                skip_line_end();
                break;
            }
            ++pos_;
        }
        rows_.push_back(std::move(row));
        return true;
    }

    bool plain(std::string& text, std::size_t column) {
        while (!at_value_end()) {
            if (data_[pos_] == '"')
                return fail(column, "a quote inside a value that is not quoted");
            if (at_lone_cr()) return fail(column, kLoneCr);
            text.push_back(data_[pos_++]);
        }
        return true;
    }

    bool quoted(std::string& text, std::size_t column) {
        const int start = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= data_.size()) {
                line_ = start;
                return fail(column, "a quoted value is not closed");
            }
            const char c = data_[pos_++];
            if (c == '\n') ++line_;
            if (c != '"') {
                text.push_back(c);
            } else if (pos_ < data_.size() && data_[pos_] == '"') {
                text.push_back('"');
                ++pos_;
            } else {
                if (at_value_end()) return true;
                return fail(column, at_lone_cr() ? kLoneCr : "text after the closing quote");
            }
        }
    }

    bool fail(std::size_t column, const char* reason) {
        fault_ = {line_, static_cast<int>(column), reason};
        return false;
    }

    std::string_view data_;
    std::vector<CsvRow>& rows_;
    CsvFault& fault_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

bool read_csv(std::string_view data, std::vector<CsvRow>& rows, CsvFault& fault) {
    rows.clear();
    return Parser(data, rows, fault).run();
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
