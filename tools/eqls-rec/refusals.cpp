/*
 * Collects the problems found in input files and turns them into the text that is told. Each
 * problem is stored as it comes, with its file as an index into the list of paths, and nothing is
 * ordered until the lines are asked for. The lines are then made from a sorted copy in two passes,
 * one that counts alike problems and one that writes, so asking for them leaves the collection
 * unchanged.
 */
#include "refusals.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace rectool {

std::size_t Refusals::file_of(const std::string& path) {
    // An index is the path's place in order of first naming, which is also the file order that
    // sorting uses; paths are compared as plain text.
    const auto at = std::find(paths_.begin(), paths_.end(), path);
    if (at != paths_.end()) return static_cast<std::size_t>(at - paths_.begin());
    paths_.push_back(path);
    return paths_.size() - 1;
}

void Refusals::add(const std::string& path, int line, std::string_view field,
                   std::string_view reason, int order, std::string_view kind) {
    refusals_.push_back({file_of(path), line, order, std::string(field),
                         std::string(kind.empty() ? reason : kind), std::string(reason)});
}

void Refusals::add_all(const Refusals& others) {
    // An index means something only beside its own path list, so each file goes through its path
    // and gets a new index here.
    for (const Refusal& r : others.refusals_)
        add(others.paths_[r.file], r.line, r.field, r.reason, r.order, r.kind);
}

std::vector<Refusals::Refusal> Refusals::sorted() const {
    std::vector<Refusal> all = refusals_;
    // Stable, so problems equal in file, line and order stay in the order they were added.
    std::stable_sort(all.begin(), all.end(), [](const Refusal& a, const Refusal& b) {
        return std::tie(a.file, a.line, a.order) < std::tie(b.file, b.line, b.order);
    });
    return all;
}

std::vector<std::string> Refusals::lines() const {
    const std::vector<Refusal> all = sorted();
    using Kind = std::tuple<std::size_t, std::string, std::string>;
    // For each kind, how many there are and the line of its last.
    std::map<Kind, std::pair<std::size_t, int>> totals;
    for (const Refusal& r : all) {
        auto& [count, last] = totals[{r.file, r.field, r.kind}];
        ++count;
        // The walk is in line order, so the last value written is the highest line.
        last = r.line;
    }
    std::map<Kind, std::size_t> told;
    std::vector<std::string> lines;
    for (const Refusal& r : all) {
        const Kind kind{r.file, r.field, r.kind};
        const std::size_t n = ++told[kind];
        // With 13 alike, the first 10 are told in full, the 11th becomes "and 3 more lines", and
        // the 12th and 13th are passed over.
        if (n > kShownPerKind + 1) continue;
        const std::string at =
            paths_[r.file] + ":" + std::to_string(r.line) + ": " + r.field + ": ";
        if (n <= kShownPerKind) {
            lines.push_back(at + r.reason);
            continue;
        }
        const auto& [count, last] = totals[kind];
        lines.push_back(at + "and " + std::to_string(count - kShownPerKind) +
                        " more lines with the same problem (first at line " +
                        std::to_string(r.line) + ", last at line " + std::to_string(last) + ")");
    }
    return lines;
}

std::string Refusals::summary() const {
    std::set<std::pair<std::size_t, int>> places;
    // A set, so two problems on one line of a file count as one line, while the same line number
    // in two files counts as two.
    for (const Refusal& r : refusals_) places.insert({r.file, r.line});
    const auto counted = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return counted(refusals_.size(), "problem") + " on " + counted(places.size(), "line");
}

}  // namespace rectool
