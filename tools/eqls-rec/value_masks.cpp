#include "value_masks.hpp"

#include "text/cp437_text.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace rectool {
namespace {

void mark_byte(ValueMasks& masks, int i, unsigned char byte) {
    if (byte == 0) set_bit(masks.zero, i);
    if (text::is_control(byte)) set_bit(masks.control, i);
}

ValueMasks bytewise(const char* record) {
    ValueMasks masks;
    for (int i = 0; i < rec::kRecordSize; ++i)
        mark_byte(masks, i, static_cast<unsigned char>(record[i]));
    return masks;
}

#if defined(__x86_64__)
// The last word holds the record's last kTail bytes: two loads of a lane
// each, the second one ending at the record's end, reading nothing past it.
constexpr int kTail = rec::kRecordSize % 64;
constexpr std::size_t kLastWord = rec::kRecordSize / 64;
static_assert(kTail > 32 && kLastWord + 1 == ValueMasks::kWords);

// The NUL and control bits of a lane of bytes.
struct Bits {
    std::uint64_t zero, control;
};

struct Sse2Lane {
    static constexpr int kBytes = 16;
    static Bits bits(const char* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A byte at most 31 is its own minimum with 31.
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v);
        const __m128i control = _mm_or_si128(low, _mm_cmpeq_epi8(v, _mm_set1_epi8(127)));
        return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))),
                static_cast<unsigned>(_mm_movemask_epi8(control))};
    }
};

struct Avx2Lane {
    static constexpr int kBytes = 32;
    __attribute__((target("avx2"))) static Bits bits(const char* p) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(31)), v);
        const __m256i control = _mm256_or_si256(low, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(127)));
        return {static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()))),
                static_cast<std::uint32_t>(_mm256_movemask_epi8(control))};
    }
};

// Each word of masks from the lanes that cover its bytes, built in registers
// and stored once. Its callers flatten it, so that a lane's instructions are
// inlined under their target.
template <class Lane>
ValueMasks by_lanes(const char* record) {
    constexpr int kLane = Lane::kBytes;
    ValueMasks masks;
    const auto put = [&](std::size_t w, long at, int shift) {
        const Bits b = Lane::bits(record + at);
        masks.zero[w] |= b.zero << shift;
        masks.control[w] |= b.control << shift;
    };
#pragma GCC unroll 16
    for (std::size_t w = 0; w < kLastWord; ++w)
#pragma GCC unroll 4
        for (int k = 0; k < 64; k += kLane) put(w, static_cast<long>(64 * w) + k, k);
    for (int k = 0; k + kLane <= kTail; k += kLane)
        put(kLastWord, static_cast<long>(64 * kLastWord) + k, k);
    put(kLastWord, rec::kRecordSize - kLane, kTail - kLane);  // the bits both hold agree
    return masks;
}

__attribute__((flatten)) ValueMasks sse2(const char* record) {
    return by_lanes<Sse2Lane>(record);
}

__attribute__((target("avx2"), flatten)) ValueMasks avx2(const char* record) {
    return by_lanes<Avx2Lane>(record);
}

// A word of masks from each 64 bytes; the last, short one loaded under a mask,
// which reads nothing past the record.
__attribute__((target("avx512bw"))) ValueMasks avx512(const char* record) {
    const __m512i below_space = _mm512_set1_epi8(31);
    const __m512i del = _mm512_set1_epi8(127);
    ValueMasks masks;
    for (std::size_t w = 0; w < masks.zero.size(); ++w) {
        const std::size_t at = 64 * w;
        const std::size_t left = static_cast<std::size_t>(rec::kRecordSize) - at;
        const __mmask64 load = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
        const __m512i v = _mm512_maskz_loadu_epi8(load, record + at);
        masks.zero[w] = _mm512_mask_testn_epi8_mask(load, v, v);
        masks.control[w] = _mm512_mask_cmple_epu8_mask(load, v, below_space) |
                           _mm512_mask_cmpeq_epi8_mask(load, v, del);
    }
    return masks;
}
#endif

}  // namespace

std::vector<MaskForm> mask_forms() {
    std::vector<MaskForm> forms{MaskForm::Bytewise};
#if defined(__x86_64__)
    forms.push_back(MaskForm::Sse2);
    if (__builtin_cpu_supports("avx2")) forms.push_back(MaskForm::Avx2);
    if (__builtin_cpu_supports("avx512bw")) forms.push_back(MaskForm::Avx512);
#endif
    return forms;
}

ValueMasks value_masks(const char* record, MaskForm form) {
    switch (form) {
#if defined(__x86_64__)
        case MaskForm::Sse2:
            return sse2(record);
        case MaskForm::Avx2:
            return avx2(record);
        case MaskForm::Avx512:
            return avx512(record);
#endif
        default:
            return bytewise(record);
    }
}

ValueMasks value_masks(const char* record) {
    static const MaskForm fastest = mask_forms().back();
    return value_masks(record, fastest);
}

std::size_t text_length(const ValueMasks& masks, int offset) {
    auto w = static_cast<std::size_t>(offset / 64);
    const std::uint64_t here = masks.zero[w] >> (offset % 64);
    if (here) return static_cast<std::size_t>(__builtin_ctzll(here));
    while (!masks.zero[++w]) {
    }
    return w * 64 + static_cast<std::size_t>(__builtin_ctzll(masks.zero[w])) -
           static_cast<std::size_t>(offset);
}

}  // namespace rectool
