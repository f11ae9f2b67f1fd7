// The bytes that a CSV value holds as they are, in the profiles read and in
// the text written: printable ASCII but the comma and the quote. Sixteen are
// tested at once, as nearly every value is such text.
#pragma once

#include <bit>
#include <cstdint>

#include "text/byte_words.hpp"

namespace rectool {

// The bytes of v that are not plain (a NUL, a control byte, DEL, a byte from
// 0x80, a comma, a quote), one bit each, the first byte lowest.
inline std::uint32_t not_plain(bytewise::Chunk v) {
    return bytewise::lane_bits(bytewise::unprintable(v) | (v == ',') | (v == '"'));
}

inline std::uint32_t not_plain(const char* p) {
    return not_plain(bytewise::load_chunk(p));
}

}  // namespace rectool
