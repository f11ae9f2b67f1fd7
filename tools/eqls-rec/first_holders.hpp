// The first record of each text, letter case aside, as the lookups compare
// texts: an open-addressed table of record numbers and hashes, the texts
// themselves left where they are, so that nothing is built per record.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

namespace rectool {

// The n < 8 bytes at p as one word, zero above them, from loads of a fixed
// size (a copy of n bytes would be stored a byte at a time and read back).
inline std::uint64_t short_word(const char* p, std::size_t n) {
    if (n >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        return low | std::uint64_t{high} << (8 * (n - 4));  // the bytes both hold agree
    }
    if (n == 0) return 0;
    const auto byte = [p](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])};
    };
    return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
}

// The text as words with a-z folded, each given to take(word): eight bytes a
// step, the last word holding what is left.
template <class Take>
void folded_words(std::string_view text, Take take) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        take(fold::upper8(w));
    }
    take(fold::upper8(short_word(text.data() + i, text.size() - i)));
}

// A hash of the text with a-z folded.
inline std::uint64_t folded_hash(std::string_view text) {
    std::uint64_t h = text.size() * 0x9E3779B97F4A7C15u;
    folded_words(text, [&h](std::uint64_t w) {
        h = (h ^ w) * 0xC2B2AE3D27D4EB4Fu;
        h ^= h >> 29;
    });
    return h;
}

// A hash of a text of n bytes, a-z folded, where the kWords words at p hold
// it and may be read: each word loaded whole, the bytes past the text
// cleared, without a branch on its length. Not folded_hash's value: a table
// takes one of the two for all its texts.
template <std::size_t kWords>
std::uint64_t folded_hash_in(const char* p, std::size_t n) {
    std::uint64_t h = n * 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < kWords; ++i) {
        const std::uint64_t w = bytewise::load_low_first(p + 8 * i);
        const std::size_t held = n > 8 * i ? n - 8 * i : 0;  // the text's bytes in this word
        const std::uint64_t keep =
            held >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * held)) - 1;
        h = (h ^ fold::upper8(w & keep)) * 0xC2B2AE3D27D4EB4Fu;
        h ^= h >> 29;
    }
    return h;
}

// Whether two texts without a NUL are equal as the lookups compare them
// (stricmp): the same length, and the same bytes with a-z folded.
inline bool folded_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::uint64_t differ = 0;
    std::size_t i = 0;
    folded_words(a, [&](std::uint64_t w) {
        const std::string_view rest = b.substr(std::min(i, b.size()));
        std::uint64_t v;
        if (rest.size() >= 8) {
            std::memcpy(&v, rest.data(), 8);
        } else {
            v = short_word(rest.data(), rest.size());
        }
        differ |= w ^ fold::upper8(v);
        i += 8;
    });
    return differ == 0;
}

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
            if (folded_equal(std::string_view(start_of_(held), length), text)) return held;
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
