// The directory names a build collects, from a names file or from the
// persons' values: kept in the order first seen, each checked against what
// the directory field takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layout.hpp"
#include "refusals.hpp"

namespace rectool {

// The names seen so far, folded as the directory lookup compares them, each
// with the line it was first seen on: an open-addressed table, at most half
// full, of keys of three words held in the slots themselves, so that
// folding, hashing and comparing a name take a few word operations and a
// probe one read (a build looks up four values a person).
class SeenNames {
public:
    // The line a name of 1 to rec::kDirNameMax bytes was first seen on, or 0
    // (lines count from 1) when it is new and now taken, with line.
    int insert(std::string_view name, int line);

private:
    struct Entry {
        std::uint64_t words[(rec::kDirNameMax + 7) / 8];  // zeros after the name
        int size;                                         // 0 in an empty slot
        int line;
    };

    static std::size_t hash_of(const Entry& entry);
    void grow();

    std::vector<Entry> slots_ = std::vector<Entry>(1024, Entry{});
    std::size_t held_ = 0;
};

// Collects names in order, refusing what the directory field could not take.
class NameList {
public:
    NameList(const std::string& path, Refusals& refusals) : path_(path), refusals_(refusals) {}

    void add(std::string_view name, int line, std::string_view field);
    // Names that differ only in letter case become one instead of a refusal.
    void merge_case() { merge_case_ = true; }
    std::vector<std::string> take() { return std::move(names_); }

private:
    const std::string& path_;
    Refusals& refusals_;
    std::vector<std::string> names_;
    SeenNames seen_;
    bool merge_case_ = false;
    bool over_ = false;
};

}  // namespace rectool
