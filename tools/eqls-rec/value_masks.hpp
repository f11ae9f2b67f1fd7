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
// tested against), sixteen bytes a step (SSE2), sixty-four (AVX-512BW).
enum class MaskForm { Bytewise, Sse2, Avx512 };
// The forms this machine runs, the fastest last.
std::vector<MaskForm> mask_forms();

// The masks of the rec::kRecordSize bytes at record, in the fastest form
// or in the one named.
ValueMasks value_masks(const char* record);
ValueMasks value_masks(const char* record, MaskForm form);

// Whether the first control byte in the room of each field is a NUL: every
// value has its NUL, and no control byte comes before it.
bool values_end_at_nul(const ValueMasks& masks);

// The bytes from offset up to the first NUL after it; the record must hold
// one there.
std::size_t text_length(const ValueMasks& masks, int offset);

}  // namespace rectool
