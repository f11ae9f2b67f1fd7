// What the parts of eqls-rec check share: the file they judge and the lines
// they write about it.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace rectool {

// A file's bytes as check reads them, and the name it reports them under.
struct CheckedFile {
    const std::string& path;
    std::string_view text;
    std::size_t ignored = 0;  // bytes past the format's limit, left unread
};

// Lines of the form "path: what": a problem of a file as a whole, or of one
// of its records, counted so that a fault repeated in thousands of records
// is told ten times and then summed up.
class Problems {
public:
    static constexpr std::size_t kShownPerKind = 10;

    explicit Problems(std::vector<std::string>& lines) : lines_(lines) {}
    void add(const std::string& path, const std::string& what) {
        lines_.push_back(path + ": " + what);
    }
    // A problem of record r, what naming it ("record R: field: reason"): at
    // most kShownPerKind of one path, field and kind are told.
    void add(const std::string& path, const std::string& what, long r, std::string_view field,
             std::string_view kind);
    // Puts in, where the next of each kind told short would have been, one
    // line for the rest; gives what the closing line says, "N problems in M
    // records" (a problem of a file as a whole counts in no record), or "N
    // problems" where none is in a record.
    std::string finish();

private:
    struct Kind {
        std::size_t count = 0;
        std::size_t at = 0;        // into lines_, where the first untold one would be
        long first = 0, last = 0;  // the records of the first untold one and the last
    };
    std::vector<std::string>& lines_;
    std::map<std::tuple<std::string, std::string, std::string>, Kind> kinds_;
    std::set<std::pair<std::string, long>> records_;
};

// Lines in one text, each begun with a prefix and ended with a line feed:
// check's warnings can run to a megabyte, built and written in one piece.
class TextLines {
public:
    explicit TextLines(std::string_view prefix) : prefix_(prefix) {}
    void reserve(std::size_t bytes) { text_.reserve(bytes); }
    // The text to append the next line to, its prefix written.
    std::string& open() { return text_.append(prefix_); }
    // Ends the line that open() began.
    void close() {
        text_.push_back('\n');
        ends_.push_back(text_.size());
    }
    const std::string& text() const { return text_; }
    // Appends the lines of other, whose prefix is this one's.
    void append(const TextLines& other) {
        const std::size_t at = text_.size();
        text_ += other.text_;
        for (const std::size_t end : other.ends_) ends_.push_back(at + end);
    }
    // The text, taken out: a megabyte of warnings is written, not copied.
    std::string take_text() { return std::move(text_); }
    // Each line without its prefix and its line feed.
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (const std::size_t end : ends_) {
            lines.emplace_back(text_, start + prefix_.size(), end - 1 - start - prefix_.size());
            start = end;
        }
        return lines;
    }

private:
    std::string prefix_;
    std::string text_;
    std::vector<std::size_t> ends_;  // where each line ends, after its line feed
};

// Bytes of a file in quotes, as they can be shown on a terminal: appended to
// out, or as a text of their own.
void append_quoted(std::string& out, std::string_view bytes);
std::string quoted(std::string_view bytes);

inline std::string record_label(long r) {
    return "record " + std::to_string(r) + ": ";
}

// The problem with a count of records that does not fit the file it heads.
void check_count(const CheckedFile& file, int counted, long present, long stray,
                 std::string_view digits, Problems& problems);

// One problem for each control byte of a value, after label: the screen
// would act on it instead of drawing it. With a record, counted as a
// problem of that record's field.
void check_controls(const std::string& path, const std::string& label, std::string_view text,
                    Problems& problems, long record = -1, std::string_view field = {});

}  // namespace rectool
