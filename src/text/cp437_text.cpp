#include "text/cp437_text.hpp"

#include <array>
#include <cstdio>

#include "text/case_fold.hpp"
#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace text {
namespace {

// The character and its code point; the character itself only where no
// terminal takes it for a control (C1 controls, bidirectional marks).
std::string describe(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    const bool harmless = cp >= 0xA0 && !(cp >= 0x2000 && cp <= 0x206F) && cp != 0xFEFF;
    if (!harmless) return name;
    std::string shown;
    utf8::append(shown, cp);
    return shown + " (" + name + ")";
}

}  // namespace

bool utf8_to_cp437(std::string_view utf8, std::string& out, TextFault& fault) {
    out.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::decode(utf8, at, cp);
        if (len == 0) return fault = {at, "not valid UTF-8"}, false;
        if (cp == 0) return fault = {at, "a NUL character cannot be stored"}, false;
        const int byte = cp437_from_unicode(cp);
        if (byte < 0) {
            fault = {at, describe(cp) + " has no code page 437 form"};
            return false;
        }
        out.push_back(static_cast<char>(byte));
        at += len;
    }
    return true;
}

bool find_control(std::string_view utf8, TextFault& fault) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::decode(utf8, at, cp);
        if (len == 0) return false;
        const int byte = cp437_from_unicode(cp);
        if (byte >= 0 && is_control(static_cast<unsigned char>(byte))) {
            const std::string what = cp < 128 ? " is a control character"
                                              : " stands for control byte " + std::to_string(byte);
            fault = {at, describe(cp) + what + ", which the card cannot draw"};
            return true;
        }
        at += len;
    }
    return false;
}

const Utf8Glyph& cp437_utf8_glyph(unsigned char byte) {
    static const auto table = [] {
        std::array<Utf8Glyph, 256> glyphs{};
        for (std::size_t b = 0; b < glyphs.size(); ++b) {
            const auto c = static_cast<unsigned char>(b);
            std::string utf8;
            utf8::append(utf8, is_control(c) || c >= 128 ? cp437_glyph(c) : c);
            utf8.copy(glyphs[b].bytes, sizeof glyphs[b].bytes);
            glyphs[b].size = static_cast<std::uint8_t>(utf8.size());
        }
        return glyphs;
    }();
    return table[byte];
}

std::string cp437_to_utf8(std::string_view bytes, bool keep_newline) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const Utf8Glyph& glyph = cp437_utf8_glyph(byte);
        if (byte == '\n' && keep_newline)
            out.push_back('\n');
        else
            out.append(glyph.bytes, glyph.size);
    }
    return out;
}

std::string fold_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(fold::upper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace text
