// What build refuses, one line each in the form file:line: field: reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source.hpp"

namespace rectool {

class Refusals {
public:
    void add(const std::string& path, int line, std::string_view field, std::string_view reason) {
        lines_.push_back(path + ":" + std::to_string(line) + ": " + std::string(field) + ": " +
                         std::string(reason));
    }
    void add_all(const Refusals& others) {
        lines_.insert(lines_.end(), others.lines_.begin(), others.lines_.end());
    }
    bool empty() const { return lines_.empty(); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace rectool
