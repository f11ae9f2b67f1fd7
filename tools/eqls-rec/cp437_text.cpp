/*
 * Turns UTF-8 into code page 437 bytes and back, and finds characters that stand for control
 * bytes. The two functions that read UTF-8 step through it with one strict decoder and stop at the
 * first fault, giving its byte offset and a reason. The conversion has to come before the search
 * for control characters, which ends quietly at invalid UTF-8. On the way back control bytes
 * become glyphs, save line feeds the caller wants kept.
 */
#include "cp437_text.hpp"

#include <cstdio>

#include "screen/console/conio.hpp"
#include "screen/console/cp437.hpp"

namespace rectool {
namespace {

// Decodes one UTF-8 sequence at text[at]; returns its length, 0 if invalid.
std::size_t decode(std::string_view text, std::size_t at, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t len = 0;
    char32_t min = 0;
    if (lead < 0x80) return cp = lead, 1;
    // The lead byte gives the length, the first bits and the least code point that needs that
    // length: C3 A9 starts as 3 and ends as (3 << 6) | 0x29 = 0xE9. A form longer than needed,
    // such as C0 80 for 0, stays under min and is refused below.
    if ((lead & 0xE0) == 0xC0) len = 2, cp = lead & 0x1F, min = 0x80;
    if ((lead & 0xF0) == 0xE0) len = 3, cp = lead & 0x0F, min = 0x800;
    if ((lead & 0xF8) == 0xF0) len = 4, cp = lead & 0x07, min = 0x10000;
    // Has to come before the loop, which would read past the view when a sequence is cut short.
    if (len == 0 || at + len > text.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return cp < min || cp > 0x10FFFF || surrogate ? 0 : len;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The character and its code point; the character itself only where no
// terminal takes it for a control (C1 controls, bidirectional marks).
std::string describe(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    const bool harmless = cp >= 0xA0 && !(cp >= 0x2000 && cp <= 0x206F) && cp != 0xFEFF;
    if (!harmless) return name;
    std::string shown;
    append_utf8(shown, cp);
    return shown + " (" + name + ")";
}

}  // namespace

bool utf8_to_cp437(std::string_view utf8, std::string& out, TextFault& fault) {
    out.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = decode(utf8, at, cp);
        // On a fault out keeps what was converted before it, so out is whole only when true is
        // returned.
        if (len == 0) return fault = {at, "not valid UTF-8"}, false;
        if (cp == 0) return fault = {at, "a NUL character cannot be stored"}, false;
        const int byte = con::cp437_from_unicode(cp);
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
        const std::size_t len = decode(utf8, at, cp);
        if (len == 0) return false;
        const int byte = con::cp437_from_unicode(cp);
        if (byte >= 0 && is_control(static_cast<unsigned char>(byte))) {
            // From 128 up the character is a glyph whose code page 437 byte is a control one, so
            // the reason names that byte.
            const std::string what = cp < 128 ? " is a control character"
                                              : " stands for control byte " + std::to_string(byte);
            fault = {at, describe(cp) + what + ", which the card cannot draw"};
            return true;
        }
        at += len;
    }
    return false;
}

std::string cp437_to_utf8(std::string_view bytes, bool keep_newline) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool control = is_control(byte);
        // Tested first, so that a line feed to be kept does not go through the glyph table as
        // other control bytes do.
        if (byte == '\n' && keep_newline)
            out.push_back('\n');
        else
            append_utf8(out, control || byte >= 128 ? con::cp437_glyph(byte) : byte);
    }
    return out;
}

std::string fold_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(con::upcase(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace rectool
