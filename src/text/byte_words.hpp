// Bytes tested eight or sixteen at a time: the scans and writers that look at
// every byte of a record file take a word, or a vector of the compilers'
// extension (SSE2 on x86-64, NEON on Arm), a step.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bytewise {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHigh = 0x80 * kOnes;

// The eight bytes at p as a number, the first byte lowest, on any machine.
inline std::uint64_t load_low_first(const void* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// The high bit of each byte of w that is zero; exact at the lowest one.
constexpr std::uint64_t zero_bytes(std::uint64_t w) {
    return (w - kOnes) & ~w & kHigh;
}

// The bytes of w below its first zero byte kept, the others zeroed; all of
// w when it holds none.
constexpr std::uint64_t before_zero(std::uint64_t w) {
    const std::uint64_t zero = zero_bytes(w);
    return w & (((zero & (~zero + 1)) >> 7) - 1);
}

// Sixteen bytes as one value; a comparison of two gives its lanes as
// Lanes, all ones where it holds.
using Chunk = unsigned char __attribute__((vector_size(16)));
using Lanes = signed char __attribute__((vector_size(16)));
inline constexpr std::size_t kChunk = sizeof(Chunk);

inline Chunk load_chunk(const void* p) {
    Chunk v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The lanes of a comparison that hold, one bit each, lane 0 lowest.
inline std::uint32_t lane_bits(Lanes hit) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(hit)));
#else
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kChunk; ++i) bits |= (hit[i] & 1u) << i;
    return bits;
#endif
}

// The lanes of v that hold no printable ASCII (a control byte, DEL, a byte
// from 0x80). One more than DEL wraps to the lowest signed byte, so that one
// signed compare finds them all.
inline Lanes unprintable(Chunk v) {
    return std::bit_cast<Lanes>(v + 1) < ' ' + 1;
}

}  // namespace bytewise
