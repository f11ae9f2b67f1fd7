// The directory names a build collects, from a names file or from the
// persons' values: kept in the order first seen, each checked against what
// the directory field takes.
#pragma once

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/layout.hpp"
#include "refusals.hpp"
#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

namespace rectool {

// A name of at most rec::kDirNameMax bytes as the directory lookup compares
// it: its bytes folded in three words, the first byte lowest, zeros after
// it; and its size, never 0.
struct NameKey {
    std::uint64_t words[(rec::kDirNameMax + 7) / 8];
    int size;
};

NameKey name_key(std::string_view name);

// The key of a value where a person record holds it, at `at` in a field of
// Room bytes: the bytes after a value are zeros up to its room, so the key
// is read a word at once. Its size is 0 for an empty value.
template <int Room>
NameKey record_key(const char* at) {
    static_assert(Room <= rec::kDirNameMax + 1);
    NameKey key;
    for (int w = 0; w < static_cast<int>(std::size(key.words)); ++w) {
        const int past_room = 8 * (w + 1) - Room;
        std::uint64_t word = past_room >= 8 ? 0 : bytewise::load_low_first(at + 8 * w);
        if (past_room > 0 && past_room < 8) word &= ~std::uint64_t{0} >> (8 * past_room);
        key.words[w] = fold::upper8(word);
    }
    // The value's last byte is the highest one that is not zero.
    key.size = 0;
    for (int w = static_cast<int>(std::size(key.words)) - 1; w >= 0; --w) {
        if (key.words[w] != 0) {
            key.size = 8 * w + (63 - std::countl_zero(key.words[w])) / 8 + 1;
            break;
        }
    }
    return key;
}

// The names seen so far, each with the line it was first seen on: an
// open-addressed table, at most half full, whose slots hold the keys
// themselves, so that hashing and comparing a name take a few word
// operations and a probe one read (a build looks up four values a person).
class SeenNames {
public:
    // The line the name of key was first seen on, or 0 (lines count from 1)
    // when it is new and now taken, with line.
    int insert(const NameKey& key, int line);

private:
    struct Slot {
        NameKey key;  // of size 0 in an empty slot
        int line;
    };

    static std::size_t hash_of(const NameKey& key);
    void grow();

    std::vector<Slot> slots_ = std::vector<Slot>(1024, Slot{});
    std::size_t held_ = 0;
};

// Collects names in order, refusing what the directory field could not take.
class NameList {
public:
    NameList(const std::string& path, Refusals& refusals) : path_(path), refusals_(refusals) {}

    // A name from line of field, whose refusal is told in the order `order`
    // among the line's (Refusals::add).
    void add(std::string_view name, int line, std::string_view field, int order = 0);
    // The same, for a name whose key is made already (of at most
    // rec::kDirNameMax bytes).
    void add(std::string_view name, const NameKey& key, int line, std::string_view field,
             int order = 0);
    // Names that differ only in letter case become one instead of a refusal.
    void merge_case() { merge_case_ = true; }
    std::vector<std::string> take() { return std::move(names_); }

private:
    void refuse(std::string_view name, int line, std::string_view field, int order);

    const std::string& path_;
    Refusals& refusals_;
    std::vector<std::string> names_;
    SeenNames seen_;
    bool merge_case_ = false;
    bool over_ = false;
};

}  // namespace rectool
