/*
 * Converts text between UTF-8 and code page 437 and reports the first character that stands in the
 * way. Both directions work alike: a word or vector scan measures the run of bytes that are the
 * same in both encodings, the run is copied whole, then one character is converted by itself and
 * the scan starts again. Towards UTF-8 that character comes from a table built on first use;
 * towards the code page it is decoded, looked up and, if the caller allows it, replaced. Faults
 * give the character's byte offset in the UTF-8 input.
 */
#include "text/cp437_text.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "text/byte_words.hpp"
#include "text/case_fold.hpp"
#include "text/cp437.hpp"
#include "text/latin_letters.hpp"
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

// The length of the run of ASCII other than NUL that text starts with, which
// converts to itself; eight bytes a step.
std::size_t ascii_run(std::string_view text) {
    std::size_t n = 0;
    for (std::uint64_t w; n + 8 <= text.size(); n += 8) {
        std::memcpy(&w, text.data() + n, 8);
        // zero_bytes may also mark a byte above a true zero, but it is nonzero only when there is
        // one, so it serves as a yes or no here; the loop below finds the exact byte.
        if ((bytewise::zero_bytes(w) | w) & bytewise::kHigh) break;  // a NUL, or a byte past ASCII
    }
    while (n < text.size() && text[n] != 0 && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

// The length of the run of printable ASCII (32-126) that bytes starts with,
// which is its own UTF-8; sixteen bytes a step.
std::size_t printable_run(std::string_view bytes) {
    std::size_t n = 0;
    for (; n + bytewise::kChunk <= bytes.size(); n += bytewise::kChunk) {
        const bytewise::Chunk chunk = bytewise::load_chunk(bytes.data() + n);
        // Lane 0 is the lowest bit, so the count of trailing zeros is the offset of the first
        // unprintable byte: stops of binary 1000 means three printable bytes before it.
        if (const std::uint32_t stops = bytewise::lane_bits(bytewise::unprintable(chunk)))
            return n + static_cast<std::size_t>(std::countr_zero(stops));
    }
    while (n < bytes.size() && bytes[n] >= ' ' && bytes[n] < 127) ++n;
    return n;
}

}  // namespace

std::string describe_character(char32_t cp) {
    return describe(cp);
}

bool utf8_to_cp437(std::string_view utf8, std::string& out, TextFault& fault,
                   std::u32string* replaced) {
    // Never more bytes than the UTF-8 has: one resize, then each byte in place.
    out.resize(utf8.size());
    char* to = out.data();
    std::size_t at = 0;
    // Leaves out holding just what was converted before the fault, not the full length it was
    // resized to.
    const auto stop = [&](TextFault why) {
        out.resize(static_cast<std::size_t>(to - out.data()));
        fault = std::move(why);
        return false;
    };
    while (at < utf8.size()) {
        const std::size_t run = ascii_run(utf8.substr(at));
        std::memcpy(to, utf8.data() + at, run);
        to += run;
        at += run;
        if (at == utf8.size()) break;
        char32_t cp = 0;
        const std::size_t len = utf8::decode(utf8, at, cp);
        if (len == 0) return stop({at, "not valid UTF-8"});
        if (cp == 0) return stop({at, "a NUL character cannot be stored"});
        const int byte = cp437_from_unicode(cp);
        at += len;
        if (byte >= 0) {
            *to++ = static_cast<char>(byte);
            continue;
        }
        const std::string_view replacement = replaced ? latin_replacement(cp) : "";
        // Without replaced the replacement is empty, so this return also keeps the null pointer
        // from being used below. The offset is at - len because at has already moved past the
        // character.
        if (replacement.empty())
            return stop({at - len, describe(cp) + " has no code page 437 form"});
        // Of at most two letters, each of the code page, for two bytes of UTF-8.
        for (std::size_t r = 0; r < replacement.size();) {
            char32_t letter = 0;
            r += utf8::decode(replacement, r, letter);
            *to++ = static_cast<char>(cp437_from_unicode(letter));
        }
        if (replaced->find(cp) == std::u32string::npos) replaced->push_back(cp);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return true;
}

bool find_control(std::string_view utf8, TextFault& fault) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::decode(utf8, at, cp);
        // Invalid UTF-8 ends the search with fault untouched; a control character after it is not
        // found.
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
            // No terminator is stored, so size has to go with the bytes; three are enough because
            // no code page 437 glyph lies past U+FFFF.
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
    append_cp437_as_utf8(out, bytes, keep_newline);
    return out;
}

void append_cp437_as_utf8(std::string& out, std::string_view bytes, bool keep_newline) {
    // The loop's own step passes the one byte that ended the run: for a, b, byte 1, c the run is
    // 2, byte 1 becomes its glyph, and at goes on at 3.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const std::size_t run = printable_run(bytes.substr(at));
        out.append(bytes.data() + at, run);
        at += run;
        if (at == bytes.size()) break;
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const Utf8Glyph& glyph = cp437_utf8_glyph(byte);
        if (byte == '\n' && keep_newline)
            out.push_back('\n');
        else
            out.append(glyph.bytes, glyph.size);
    }
}

std::string fold_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(fold::upper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace text
