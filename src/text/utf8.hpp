// UTF-8's rules in one place: the length a lead byte gives, the range of each
// continuation byte (which leaves out overlong forms, surrogates and
// characters past U+10FFFF), decoding and encoding. Every reader and writer of
// UTF-8 in the project goes through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text::utf8 {

constexpr char32_t kMax = 0x10FFFF;

constexpr bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The bytes of the sequence lead starts: 1 for ASCII, 2-4 for a lead byte, 0
// for a byte that starts no valid sequence (a continuation byte, C0, C1 and
// F5-FF, which could only start overlong forms or characters past kMax).
constexpr int sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead <= 0xF4 ? 4 : 0;
}

// The bits of the character that lead carries.
constexpr char32_t lead_bits(unsigned char lead) {
    const int len = sequence_length(lead);
    return len == 1 ? lead : len == 2 ? lead & 0x1Fu : len == 3 ? lead & 0x0Fu : lead & 0x07u;
}

// The bytes one continuation byte may be.
struct Range {
    unsigned char low, high;
};
constexpr Range kContinuation{0x80, 0xBF};

// The range of the byte after lead: narrower after E0 (overlong), ED
// (surrogates), F0 (overlong) and F4 (past kMax).
constexpr Range second_byte_range(unsigned char lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xED:
            return {0x80, 0x9F};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return kContinuation;
    }
}

// The character so far, with one more continuation byte.
constexpr char32_t add_continuation(char32_t partial, unsigned char byte) {
    return (partial << 6) | (byte & 0x3Fu);
}

// Decodes the sequence at text[at] into cp; its length, or 0 when the bytes
// there are no valid sequence (cp is then unspecified).
constexpr std::size_t decode(std::string_view text, std::size_t at, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int len = sequence_length(lead);
    if (len == 0 || text.size() - at < static_cast<std::size_t>(len)) return 0;
    cp = lead_bits(lead);
    Range range = second_byte_range(lead);
    for (int i = 1; i < len; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if (byte < range.low || byte > range.high) return 0;
        cp = add_continuation(cp, byte);
        range = kContinuation;
    }
    return static_cast<std::size_t>(len);
}

// Appends the encoding of cp, a character no greater than kMax.
inline void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    const int len = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    constexpr unsigned char kLeads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out.push_back(static_cast<char>(kLeads[len] | (cp >> (6 * (len - 1)))));
    for (int i = len - 2; i >= 0; --i)
        out.push_back(static_cast<char>(0x80 | ((cp >> (6 * i)) & 0x3F)));
}

}  // namespace text::utf8
