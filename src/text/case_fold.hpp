// The system's one case fold: a-z count as A-Z and no other byte changes (code
// page 437's accented letters stay as they are). It depends on nothing, so
// every layer, the console's upcase included, folds the same way.
#pragma once

#include <cstdint>

#include "text/byte_words.hpp"

namespace fold {

constexpr int upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The letter upper maps to c, for c in A-Z; any other c as it is.
constexpr int lower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The bit of each of eight bytes that folding changes, and the only one: two
// words that differ in other bits hold different texts in every spelling.
constexpr std::uint64_t kCaseBits = 0x2020202020202020u;

// upper on each of the eight bytes of x at once, with no branch: the scans
// that compare a word with every record fold eight bytes a step.
constexpr std::uint64_t upper8(std::uint64_t x) {
    using bytewise::kHigh, bytewise::kOnes;
    const std::uint64_t low7 = x & ~kHigh;
    // A byte's high bit: its low seven bits are at least 'a', or past 'z'.
    const std::uint64_t from_a = low7 + (0x80 - 'a') * kOnes;
    const std::uint64_t past_z = low7 + (0x80 - 'z' - 1) * kOnes;
    const std::uint64_t small = from_a & ~past_z & ~x & kHigh;
    return x - (small >> 2);  // 0x80 >> 2 is 'a' - 'A'
}

}  // namespace fold
