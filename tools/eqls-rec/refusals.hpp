// What build refuses, one line each in the form file:line: field: reason,
// told in line order and counted rather than flooded; and what it warns of.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "source.hpp"

namespace rectool {

// A line build prints and still writes the files: file:line: field: warning:
// what, told in line order and then in the order of its field.
struct Warning {
    int line;
    int order;
    std::string text;  // the whole line, without its line feed
};

class Refusals {
public:
    // The most lines told of one field and one kind of problem in a file; the
    // rest are summed up in one more line.
    static constexpr std::size_t kShownPerKind = 10;

    // A problem of path at line. Problems of one line are told in the order
    // of `order` (a field's place in the record); `kind` names the problem
    // apart from its value, for counting alike ones (the reason itself where
    // it is empty).
    void add(const std::string& path, int line, std::string_view field, std::string_view reason,
             int order = 0, std::string_view kind = {});
    void add_all(const Refusals& others);
    bool empty() const { return refusals_.empty(); }

    // The lines to tell, each without its line feed: file by file in the
    // order they were first named, by line and order, at most kShownPerKind
    // of one file, field and kind, and where there were more, one line in
    // place of the next that says how many and where.
    std::vector<std::string> lines() const;
    // "N problems on M lines", the lines counted in every file.
    std::string summary() const;

private:
    struct Refusal {
        std::size_t file;  // into paths_
        int line;
        int order;
        std::string field, kind, reason;
    };
    std::size_t file_of(const std::string& path);
    std::vector<Refusal> sorted() const;

    std::vector<std::string> paths_;
    std::vector<Refusal> refusals_;
};

}  // namespace rectool
