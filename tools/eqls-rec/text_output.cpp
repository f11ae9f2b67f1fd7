#include "text_output.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "plain_bytes.hpp"
#include "text/byte_words.hpp"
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

// The most bytes one byte takes: its glyph's, or a doubled quote.
constexpr std::size_t kGlyphMax = sizeof(text::Utf8Glyph::bytes);

// How a comma, a quote and a kept line feed are written: as they are (no
// CSV), not at all (the value needs quotes), or inside quotes, a quote
// doubled.
enum class Quoting { None, Refused, Inside };

// Writes the glyphs of bytes up to the first NUL at `at`, which has room for
// kGlyphMax a byte, and moves it past them; false, at the first byte that
// needs quotes, when they are refused.
bool write_glyphs(std::string_view bytes, bool keep_newline, Quoting quoting, char*& at) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Sixteen bytes at a time while they are their own glyph in any CSV
        // value, as most bytes of a record are.
        if (bytes.size() - i >= bytewise::kChunk) {
            const bytewise::Chunk v = bytewise::load_chunk(bytes.data() + i);
            std::memcpy(at, &v, sizeof v);
            const std::uint32_t stops = not_plain(v);
            const std::size_t plain =
                stops ? static_cast<std::size_t>(std::countr_zero(stops)) : bytewise::kChunk;
            at += plain;
            i += plain;
            if (plain == bytewise::kChunk) continue;
        }
        const char c = bytes[i++];
        const auto byte = static_cast<unsigned char>(c);
        const ByteClass kind = kClasses[byte];
        if (kind == kItself) {
            *at++ = c;
        } else if (kind == kEnd) {
            return true;
        } else if (kind == kQuotes || (kind == kNewline && keep_newline)) {
            if (quoting == Quoting::Refused) return false;
            if (c == '"' && quoting == Quoting::Inside) *at++ = '"';
            *at++ = c;
        } else {
            const text::Utf8Glyph& glyph = text::cp437_utf8_glyph(byte);
            std::memcpy(at, glyph.bytes, kGlyphMax);
            at += glyph.size;
        }
    }
    return true;
}

// A CSV value at `at`, quoted when it needs quotes; room as write_glyphs
// needs and two more bytes.
void write_csv(std::string_view bytes, bool keep_newline, char*& at) {
    char* const start = at;
    if (write_glyphs(bytes, keep_newline, Quoting::Refused, at)) return;
    at = start;
    *at++ = '"';
    write_glyphs(bytes, keep_newline, Quoting::Inside, at);
    *at++ = '"';
}

// A value of a person record that needs quotes or glyphs, as write_csv writes
// it; apart, so that the pointer of the common path stays in a register.
[[gnu::noinline]] char* write_value_csv(std::string_view value, bool keep_newline, char* at) {
    write_csv(value, keep_newline, at);
    return at;
}

// Every field's room is read 16 bytes a step inside the record.
static_assert(std::all_of(rec::kFields.begin(), rec::kFields.end(), [](const rec::Field& f) {
    return f.offset + 16 * ((f.room + 15) / 16) <= rec::kRecordSize;
}));

// A field's value in a person record, room bytes at value, as write_csv
// writes it; room for 16 bytes more at `at`. Most fields of most records are
// empty, and a plain value (most are) is stored from its chunks as loaded.
// Inlined where room is a constant, so that the loop over the chunks unrolls
// and each exit is taken at the same chunk for most records (a field's values
// are of like lengths).
[[gnu::always_inline]] inline void write_record_value(const char* value, std::size_t room,
                                                      bool keep_newline, char*& at) {
    if (*value == '\0') return;
    const std::size_t chunks = (room + 15) / 16;
    for (std::size_t c = 0; c < chunks; ++c) {
        const bytewise::Chunk v = bytewise::load_chunk(value + 16 * c);
        std::memcpy(at + 16 * c, &v, sizeof v);
        // A bit for each byte that ends the plain run, and one just past the room.
        std::uint32_t stop = not_plain(v);
        if (c + 1 == chunks) stop |= std::uint32_t{1} << (room - 16 * c);
        if (!stop) continue;
        const std::size_t end = 16 * c + static_cast<std::size_t>(std::countr_zero(stop));
        if (end == room || value[end] == '\0') {
            at += end;
            return;
        }
        break;
    }
    at = write_value_csv(std::string_view(value, room), keep_newline, at);
}

// Field F of a person record after the comma before it, line feeds kept; its
// offset and room constants.
template <std::size_t F>
void write_person_value(const char* record, char*& at) {
    if constexpr (F > 0) *at++ = ',';
    constexpr rec::Field field = rec::kFields[F];
    write_record_value(record + field.offset, static_cast<std::size_t>(field.room), true, at);
}

// The most bytes a CSV row of fields takes: each value's glyphs, quotes and
// comma, the line feed, and the 16 bytes that a chunk stored whole may run past.
constexpr std::size_t row_most(std::span<const rec::Field> fields) {
    std::size_t most = 1 + 16;
    for (const rec::Field& f : fields) most += kGlyphMax * static_cast<std::size_t>(f.room) + 3;
    return most;
}
constexpr std::size_t kPersonRowMost = row_most(rec::kFields);

template <std::size_t... F>
void write_person_values(const char* record, char*& at, std::index_sequence<F...>) {
    (write_person_value<F>(record, at), ...);
}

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

void TextOutput::put_cp437(std::string_view bytes, bool keep_newline) {
    char* const start = room(kGlyphMax * bytes.size());
    char* at = start;
    write_glyphs(bytes, keep_newline, Quoting::None, at);
    size_ += static_cast<std::size_t>(at - start);
}

void TextOutput::put_csv_row(std::string_view record, std::span<const rec::Field> fields,
                             bool keep_newline) {
    if (fields.data() != row_fields_.data() || fields.size() != row_fields_.size()) {
        row_fields_ = fields;
        row_most_ = row_most(fields);
    }
    char* const start = room(row_most_);
    char* at = start;
    for (const rec::Field& f : fields) {
        if (&f != fields.data()) *at++ = ',';
        write_record_value(record.data() + f.offset, static_cast<std::size_t>(f.room), keep_newline,
                           at);
    }
    *at++ = '\n';
    line_written(static_cast<std::size_t>(at - start));
}

void TextOutput::put_person_row(const char* record) {
    char* const start = room(kPersonRowMost);
    char* at = start;
    write_person_values(record, at, std::make_index_sequence<rec::kFieldCount>());
    *at++ = '\n';
    line_written(static_cast<std::size_t>(at - start));
}

void TextOutput::end_line() {
    *room(1) = '\n';
    line_written(1);
}

void TextOutput::flush() {
    if (!out_ || size_ == 0) return;
    std::fwrite(data_.get(), 1, size_, out_);
    size_ = 0;
}

}  // namespace rectool
