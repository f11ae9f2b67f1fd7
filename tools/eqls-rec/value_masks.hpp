// The bytes of a person record that end its values, found for all twenty
// fields at once: check reads every byte of every record, and a value that
// is right must cost no more than a few word operations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/layout.hpp"

namespace rectool {

// A bit for each byte of a record: byte i is bit i % 64 of word i / 64.
struct ValueMasks {
    static constexpr int kWords = (rec::kRecordSize + 63) / 64;
    std::array<std::uint64_t, kWords> zero{};     // the NUL bytes
    std::array<std::uint64_t, kWords> control{};  // the control bytes, the NULs among them
};

// The ways to find the masks: a byte a step (the reference the others are
// tested against), sixteen bytes a step (SSE2), thirty-two (AVX2),
// sixty-four (AVX-512BW).
enum class MaskForm { Bytewise, Sse2, Avx2, Avx512 };
// The forms this machine runs, the fastest last.
std::vector<MaskForm> mask_forms();

// The masks of the rec::kRecordSize bytes at record, in the fastest form
// or in the one named.
ValueMasks value_masks(const char* record);
ValueMasks value_masks(const char* record, MaskForm form);

using MaskWords = std::array<std::uint64_t, ValueMasks::kWords>;

constexpr void set_bit(MaskWords& words, int i) {
    words[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
}

// A bit at the first byte of each field, or at the last.
constexpr MaskWords field_bits(bool last) {
    MaskWords words{};
    for (const rec::Field& f : rec::kFields)
        set_bit(words, last ? f.offset + f.room - 1 : f.offset);
    return words;
}

// Whether the first control byte in the room of each field is a NUL: every
// value has its NUL, and no control byte comes before it. Subtracting a
// field's first-byte bit from its control bits, with a bit added at its last
// byte so that the borrow stops inside the field, flips the bits from its
// first byte up to its first control byte (or its last byte): that end must
// be a NUL. Inline, as it runs for every record, its constants folded.
inline bool values_end_at_nul(const ValueMasks& masks) {
    constexpr MaskWords kFirstBytes = field_bits(false);
    constexpr MaskWords kLastBytes = field_bits(true);
    std::uint64_t borrow = 0, wrong = 0;
#pragma GCC unroll 16
    for (std::size_t w = 0; w < masks.control.size(); ++w) {
        const std::uint64_t ends = masks.control[w] | kLastBytes[w];
        const std::uint64_t first = kFirstBytes[w];
        const std::uint64_t less_first = ends - first;
        const std::uint64_t difference = less_first - borrow;
        borrow = (ends < first) | (less_first < borrow);
        const std::uint64_t first_ends = (ends ^ difference) & ends;
        wrong |= first_ends & ~masks.zero[w];
    }
    return wrong == 0;
}

// The bytes from offset up to the first NUL after it; the record must hold
// one there.
std::size_t text_length(const ValueMasks& masks, int offset);

}  // namespace rectool
