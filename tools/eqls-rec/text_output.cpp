#include "text_output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "text/cp437_text.hpp"

namespace rectool {
namespace {

// What writing a byte takes: itself, its glyph from the table, quotes around
// the value, or nothing more (a NUL ends the text).
enum ByteClass : unsigned char { kItself, kGlyph, kQuotes, kNewline, kEnd };
constexpr std::array<ByteClass, 256> kClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (std::size_t b = 0; b < classes.size(); ++b)
        classes[b] = b >= 32 && b < 127 ? kItself : kGlyph;
    classes[','] = classes['"'] = kQuotes;
    classes['\n'] = kNewline;
    classes[0] = kEnd;
    return classes;
}();

// The most bytes one byte's glyph takes.
constexpr std::size_t kGlyphMax = sizeof(text::Utf8Glyph::bytes);

}  // namespace

TextOutput::TextOutput(std::FILE* out)
    : out_(out), data_(std::make_unique<char[]>(kBuffer)), capacity_(kBuffer) {}

void TextOutput::make_room(std::size_t n) {
    flush();
    if (capacity_ - size_ >= n) return;
    const std::size_t capacity = std::max(2 * capacity_, size_ + n);
    auto data = std::make_unique<char[]>(capacity);
    std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void TextOutput::put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    size_ += text.size();
}

void TextOutput::put_number(std::uint64_t n) {
    char* at = room(20);
    size_ += static_cast<std::size_t>(std::to_chars(at, at + 20, n).ptr - at);
}

bool TextOutput::put_glyphs(std::string_view bytes, bool keep_newline, Quoting quoting) {
    // A byte takes at most its glyph's bytes, or a doubled quote.
    char* at = room(kGlyphMax * bytes.size());
    char* const start = at;
    bool whole = true;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const ByteClass kind = kClasses[byte];
        if (kind == kItself) {
            *at++ = c;
            continue;
        }
        if (kind == kEnd) break;
        if (kind == kQuotes || (kind == kNewline && keep_newline)) {
            if (quoting == Quoting::Refused) {
                whole = false;
                break;
            }
            if (c == '"' && quoting == Quoting::Inside) *at++ = '"';
            *at++ = c;
            continue;
        }
        const text::Utf8Glyph& glyph = text::cp437_utf8_glyph(byte);
        std::memcpy(at, glyph.bytes, kGlyphMax);
        at += glyph.size;
    }
    if (whole) size_ += static_cast<std::size_t>(at - start);
    return whole;
}

void TextOutput::put_cp437(std::string_view bytes, bool keep_newline) {
    put_glyphs(bytes, keep_newline, Quoting::None);
}

void TextOutput::put_csv(std::string_view bytes, bool keep_newline) {
    // Every other byte's glyph lies above ASCII, so only these need quotes;
    // the value is written again, quoted, when one comes.
    if (put_glyphs(bytes, keep_newline, Quoting::Refused)) return;
    put('"');
    put_glyphs(bytes, keep_newline, Quoting::Inside);
    put('"');
}

void TextOutput::end_line() {
    put('\n');
    if (out_ && size_ >= kBuffer / 2) flush();
}

void TextOutput::flush() {
    if (!out_ || size_ == 0) return;
    std::fwrite(data_.get(), 1, size_, out_);
    size_ = 0;
}

}  // namespace rectool
