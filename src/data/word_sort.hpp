// Items in the order of a 64-bit word of each: the name orders sort on the
// first eight folded bytes of their names this way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A stable radix sort, eleven bits of the word a pass from the lowest, that
// passes over a digit every item shares: six passes over the items whatever
// their words, where comparing them mispredicts a branch at nearly every
// step. word(item) gives an item's word; it may look the word up elsewhere.
// A word of fewer than 64 bits may say so (Bits): fewer passes.
template <int Bits = 64, class Item, class Word>
void sort_on_word(std::vector<Item>& items, Word word) {
    if (items.empty()) return;
    constexpr int kBits = 11;
    constexpr int kDigits = (Bits + kBits - 1) / kBits;
    constexpr std::uint64_t kMask = (1u << kBits) - 1;
    const auto digit = [](std::uint64_t w, int d) { return (w >> (kBits * d)) & kMask; };
    std::vector<std::array<std::uint32_t, kMask + 1>> count(kDigits);
    for (const Item& item : items) {
        const std::uint64_t w = word(item);
        for (int d = 0; d < kDigits; ++d) ++count[d][digit(w, d)];
    }
    std::vector<Item> other(items.size());
    for (int d = 0; d < kDigits; ++d) {
        std::array<std::uint32_t, kMask + 1>& start = count[d];
        if (start[digit(word(items[0]), d)] == items.size()) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& c : start) sum += std::exchange(c, sum);
        for (const Item& item : items) other[start[digit(word(item), d)]++] = item;
        items.swap(other);
    }
}
