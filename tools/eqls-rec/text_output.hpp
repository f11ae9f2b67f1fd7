// The text a command prints, written through one buffer straight from the
// record bytes: the commands that print a whole file add no string per field
// and no copy per row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "data/layout.hpp"

namespace rectool {

class TextOutput {
public:
    // The text goes to out a buffer at a time; without a stream it is all kept
    // for text().
    explicit TextOutput(std::FILE* out = nullptr);
    ~TextOutput() { flush(); }
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    void put(char c) { *room(1) = c, ++size_; }
    void put(std::string_view text);
    void put_number(std::uint64_t n);
    // Code page 437 bytes up to the first NUL as the UTF-8 of their glyphs, as
    // cp437_to_utf8 writes them.
    void put_cp437(std::string_view bytes, bool keep_newline);
    // Fields of rec::kFields of a person record (rec::kRecordSize bytes) as
    // the values of a CSV row, each as put_cp437 writes it and quoted as
    // csv_field quotes the UTF-8, and a line feed.
    void put_csv_row(std::string_view record, std::span<const rec::Field> fields,
                     bool keep_newline);
    // A person record of rec::kRecordSize bytes as put_csv_row writes its
    // fields (rec::kFields, line feeds kept), at a fraction of the cost.
    void put_person_row(const char* record);
    // A line feed; where a stream takes the text, a full buffer goes to it.
    void end_line();
    // A line written in place, for lines built a block at a time: room for n
    // bytes, then line_written with the count of them the line and its line
    // feed take; a full buffer then goes to the stream, as after end_line.
    char* line_room(std::size_t n) { return room(n); }
    void line_written(std::size_t size) {
        size_ += size;
        if (out_ && size_ >= kBuffer / 2) flush();
    }

    // Hands what is buffered to the stream.
    void flush();
    // Everything written, when there is no stream.
    std::string text() const { return {data_.get(), size_}; }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;
    // Where n more bytes go; the buffer grows when there is no stream to
    // hand it to.
    char* room(std::size_t n) {
        if (capacity_ - size_ < n) make_room(n);
        return data_.get() + size_;
    }
    void make_room(std::size_t n);

    std::FILE* out_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // The fields of the last CSV row and the most bytes such a row takes,
    // worked out once for all the rows of a file.
    std::span<const rec::Field> row_fields_;
    std::size_t row_most_ = 0;
};

}  // namespace rectool
