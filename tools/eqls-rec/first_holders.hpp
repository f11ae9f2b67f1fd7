// The first record of each text, letter case aside, as the lookups compare
// texts: an open-addressed table of record numbers and hashes, the texts
// themselves left where they are, so that nothing is built per record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/stricmp.hpp"
#include "text/case_fold.hpp"

namespace rectool {

// A hash of the text with a-z folded, eight bytes a step.
inline std::uint64_t folded_hash(std::string_view text) {
    std::uint64_t h = text.size() * 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < text.size(); i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, std::min<std::size_t>(8, text.size() - i));
        h = (h ^ fold::upper8(w)) * 0xC2B2AE3D27D4EB4Fu;
        h ^= h >> 29;
    }
    return h;
}

// text_of(r) gives the text of record r, as given to first_of.
// start_of(r) gives where the text of record r, as given to first_of,
// starts; at most 65535 records of texts under 256 bytes, so that a slot
// takes four bytes and the table of 32767 persons stays small.
template <class StartOf>
class FirstHolders {
public:
    FirstHolders(std::size_t most, StartOf start_of) : start_of_(start_of), lengths_(most) {
        std::size_t size = 16;
        while (size < 2 * most) size *= 2;
        slots_.resize(size);
    }

    // The first record given with text, letter case aside; r, kept, when
    // there was none. hash is folded_hash(text).
    long first_of(std::string_view text, long r) { return first_of(text, folded_hash(text), r); }
    long first_of(std::string_view text, std::uint64_t h, long r) {
        const auto tag = static_cast<std::uint32_t>(h >> 48) << 16;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) {
                slots_[s] = tag | static_cast<std::uint32_t>(r + 1);
                lengths_[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(text.size());
                return r;
            }
            if ((slot & 0xFFFF0000u) != tag) continue;
            const long held = static_cast<long>(slot & 0xFFFFu) - 1;
            const std::size_t length = lengths_[static_cast<std::size_t>(held)];
            if (length == text.size() &&
                stricmp(start_of_(held), length, text.data(), text.size()) == 0)
                return held;
        }
    }

    // A hint that a text of this hash is looked up soon: its slot is fetched
    // meanwhile, as the slots of thousands of records miss the cache.
    void prefetch(std::uint64_t hash) const {
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }

private:
    StartOf start_of_;
    std::vector<std::uint8_t> lengths_;  // of each record's text, where it is first
    std::vector<std::uint32_t> slots_;   // the hash's top 16 bits, and the record + 1; 0 when empty
};

}  // namespace rectool
