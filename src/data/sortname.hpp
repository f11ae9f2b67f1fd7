// Name-ordered indexes of record numbers, in the very order that inserting
// the records one by one by binary search gives, equal names included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/record_file.hpp"
#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

// A name of N bytes as numbers that compare, word by word, as the names
// compare ignoring case: a-z folded to A-Z, every byte from the first NUL on
// zero, and a zero byte after the N read; eight bytes a word, the first the
// most significant.
template <std::size_t N>
using NameKey = std::array<std::uint64_t, (N + 1 + 7) / 8>;

// The key of the name in the N bytes at text. Each word is loaded whole (the
// last one as the eight bytes that end at the N-th) and folded with no
// branch on where the name ends: the listing folds the name of every person
// it finds while the record is at hand, and find the head of nearly every
// name; always inlined there.
template <std::size_t N>
[[gnu::always_inline]] inline NameKey<N> fold_key(const char* text) {
    static_assert(N >= 8, "the last word is loaded as the eight bytes before the N-th");
    NameKey<N> key{};
    std::uint64_t before_end = ~std::uint64_t{0};  // all ones until a NUL is read
#pragma GCC unroll 8
    for (std::size_t w = 0; w < key.size(); ++w) {
        // The text's bytes of this word, byte 0 lowest; past the N read, zero.
        const std::size_t at = 8 * w;
        std::uint64_t v = 0;
        if (at + 8 <= N)
            v = bytewise::load_low_first(text + at);
        else if (at < N)
            v = bytewise::load_low_first(text + N - 8) >> (8 * (at + 8 - N));
        key[w] = __builtin_bswap64(fold::upper8(bytewise::before_zero(v) & before_end));
        before_end &= bytewise::zero_bytes(v) ? 0 : ~std::uint64_t{0};
    }
    return key;
}

// Negative, zero or positive as the name of a sorts before, with or after
// the name of b.
template <std::size_t N>
int compare_keys(const NameKey<N>& a, const NameKey<N>& b) {
    for (std::size_t w = 0; w < a.size(); ++w)
        if (a[w] != b[w]) return a[w] < b[w] ? -1 : 1;
    return 0;
}

// A key's first two words and its position among the keys: the sort moves
// these, and reads the rest of a key only where both words are equal.
struct KeyHead {
    std::uint64_t k0;
    std::uint64_t k1;
    std::uint32_t at;
};

// Negative, zero or positive as the name of a (of keys_a) sorts before, with
// or after the name of b (of keys_b).
template <std::size_t N>
int compare_heads(const KeyHead& a, const NameKey<N>* keys_a, const KeyHead& b,
                  const NameKey<N>* keys_b) {
    if (a.k0 != b.k0) return a.k0 < b.k0 ? -1 : 1;
    if (a.k1 != b.k1) return a.k1 < b.k1 ? -1 : 1;
    return compare_keys<N>(keys_a[a.at], keys_b[b.at]);
}

// The heads of keys in the order of their names, those of equal names in no
// particular order.
template <std::size_t N>
std::vector<KeyHead> key_order(const std::vector<NameKey<N>>& keys);

// The person records in name order. add only notes the record number; the
// order of everything added is laid when it is first read (get, getarray),
// from one read of each added name, so the person file must be open then.
class sortname {
public:
    // The names are read from the reader's person file, sized for totalstud.
    sortname();
    // The names are read from persons, sized for total records.
    sortname(RecordFile& persons, int total);
    ~sortname();
    sortname(const sortname&) = delete;
    sortname& operator=(const sortname&) = delete;

    // Inserts person record refno at its place in the name order.
    void add(int refno);
    // The bytes of a record's name that the order compares.
    static constexpr std::size_t kNameBytes = 31;
    using Key = NameKey<kNameBytes>;
    // The record number at 0-based position sortedpos; 0 outside the order.
    int get(int sortedpos);
    // The order as an array of ints, every entry past the last added 0; valid
    // until the next add and while the object lives.
    int* getarray();

private:
    void lay();

    RecordFile& file;
    std::size_t room;        // the total at construction, the least getarray holds
    std::vector<int> added;  // in the order of the calls to add
    std::vector<int> order;
    bool laid = true;
};

// Fills order[0..clsno-1] with the directory record numbers in name order.
void sortclass(int* order, int clsno);
