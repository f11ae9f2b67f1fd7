#include "value_masks.hpp"

#include "text/cp437_text.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace rectool {
namespace {

using Words = std::array<std::uint64_t, ValueMasks::kWords>;

constexpr void set_bit(Words& words, int i) {
    words[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
}

// A bit at the first byte of each field, and at the last.
constexpr Words field_bits(bool last) {
    Words words{};
    for (const rec::Field& f : rec::kFields)
        set_bit(words, last ? f.offset + f.room - 1 : f.offset);
    return words;
}
constexpr Words kFirstBytes = field_bits(false);
constexpr Words kLastBytes = field_bits(true);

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
ValueMasks sse2(const char* record) {
    constexpr int kChunk = 16;
    constexpr int kChunks = rec::kRecordSize / kChunk;
    const __m128i below_space = _mm_set1_epi8(31);
    const __m128i del = _mm_set1_epi8(127);
    const __m128i nul = _mm_setzero_si128();
    ValueMasks masks;
    for (int c = 0; c < kChunks; ++c) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + c * kChunk));
        // A byte at most 31 is its own minimum with 31.
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, below_space), v);
        const __m128i control = _mm_or_si128(low, _mm_cmpeq_epi8(v, del));
        const auto word = static_cast<std::size_t>(c / 4);
        const int shift = (c % 4) * kChunk;
        masks.zero[word] |=
            std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul)))}
            << shift;
        masks.control[word] |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(control))}
                               << shift;
    }
    for (int i = kChunks * kChunk; i < rec::kRecordSize; ++i)
        mark_byte(masks, i, static_cast<unsigned char>(record[i]));
    return masks;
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
    if (__builtin_cpu_supports("avx512bw")) forms.push_back(MaskForm::Avx512);
#endif
    return forms;
}

ValueMasks value_masks(const char* record, MaskForm form) {
    switch (form) {
#if defined(__x86_64__)
        case MaskForm::Sse2:
            return sse2(record);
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

// Subtracting a field's first-byte bit from its control bits, with a bit
// added at its last byte so that the borrow stops inside the field, flips
// the bits from its first byte up to its first control byte (or its last
// byte): that end must be a NUL.
bool values_end_at_nul(const ValueMasks& masks) {
    std::uint64_t borrow = 0, wrong = 0;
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
