#include "listing_text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "text/byte_words.hpp"

namespace rectool {
namespace {

constexpr int kCols = 80;

// A row is drawn sixteen cells at a time, as what a field holds before its
// NUL is nearly always ordinary text.
using bytewise::Chunk, bytewise::kChunk, bytewise::lane_bits, bytewise::load_chunk;

// The lanes below n (0 to 16) set: the 16 bytes from kPrefixes + 16 - n.
constexpr unsigned char kPrefixes[2 * kChunk] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

Chunk lanes_below(std::size_t n) {
    return load_chunk(kPrefixes + kChunk - n);
}

// One row of the report's screen, written as the console writes: 7 rings, 8
// steps left, 13 goes back to column 1, 10 and a write past the last column
// leave the row, so nothing more of that text lands on it.
class Row {
public:
    // The bytes a write acts on instead of drawing them: 7, 8, 10, 13, and
    // the NUL that ends the text.
    static constexpr bool acts(unsigned char c) {
        constexpr unsigned kActs = 1u << 0 | 1u << 7 | 1u << 8 | 1u << 10 | 1u << 13;
        return c <= 13 && (kActs >> c & 1);
    }
    // A write reads this many bytes past the n it is given.
    static constexpr std::size_t kReadPast = kChunk - 1;
    // The bytes a row takes to be drawn in: a chunk's room past the last
    // column, for the chunk a write stores there.
    static constexpr std::size_t kRoom = kCols + kChunk;

    // A row of blanks drawn in cells, kRoom bytes.
    explicit Row(char* cells) : cells_(cells) { std::memset(cells_, ' ', kRoom); }
    // Draws n bytes of text from column x; the kReadPast bytes after them
    // are read but not drawn.
    void write(int x, const char* text, std::size_t n) {
        // The text a chunk at a time up to its first byte below 14, while it
        // fits the row; from a byte there that is not its NUL, the careful way.
        const auto at = static_cast<std::size_t>(x - 1);
        if (at + n > kCols) return write_acting(x, text, n);
        // Where nothing is drawn from x on, the chunk lands on blanks and is
        // stored with blanks after the text, as most are: reading back cells
        // just stored stalls the processor far longer than the text takes.
        const bool on_blanks = shown_ <= at;
        for (std::size_t done = 0; done < n; done += kChunk) {
            const Chunk v = load_chunk(text + done);
            std::uint32_t stops = lane_bits(v < 14);
            if (n - done < kChunk) stops |= 1u << (n - done);
            const std::size_t stop =
                stops ? static_cast<std::size_t>(std::countr_zero(stops)) : kChunk;
            const Chunk drawn = lanes_below(stop);
            char* const cells = cells_ + at + done;
            const Chunk under = on_blanks ? Chunk{} + ' ' : load_chunk(cells);
            const Chunk row = (v & drawn) | (under & ~drawn);
            std::memcpy(cells, &row, sizeof row);
            // Anything but printable ASCII needs its glyph's UTF-8.
            glyphs_ |= std::bit_cast<Chunk>(bytewise::unprintable(v)) & drawn;
            if (stop == kChunk) continue;
            shown_ = std::max(shown_, at + done + stop);
            if (done + stop < n && text[done + stop] != '\0')
                write_acting(x + static_cast<int>(done + stop), text + done + stop,
                             n - done - stop);
            return;
        }
        shown_ = std::max(shown_, at + n);
    }
    // Draws the digits of value to end in column last, or from column 1
    // where they do not fit: no digit is acted on, so they go straight into
    // the cells.
    void write_number(std::uint32_t value, int last) {
        int size = 1;
        for (std::uint32_t rest = value; rest >= 10; rest /= 10) ++size;
        const int x = std::max(1, last - size + 1);
        std::to_chars(cells_ + x - 1, cells_ + x - 1 + size, value);
        shown_ = std::max(shown_, static_cast<std::size_t>(x - 1 + size));
    }
    // Ends the row drawn in line_room(kRoom) of out: as UTF-8, the blanks at
    // its end dropped, and a line feed.
    void put(TextOutput& out) {
        while (shown_ > 0 && cells_[shown_ - 1] == ' ') --shown_;
        // Where every cell is printable ASCII, the row is its own UTF-8 and
        // stays where it was drawn.
        if (lane_bits(glyphs_ != 0) == 0) {
            cells_[shown_] = '\n';
            out.line_written(shown_ + 1);
            return;
        }
        // put_cp437 writes where the cells lie.
        char cells[kCols];
        std::memcpy(cells, cells_, shown_);
        out.put_cp437(std::string_view(cells, shown_), false);
        out.end_line();
    }

private:
    // write(), a byte at a time: every byte the console acts on.
    void write_acting(int x, const char* text, std::size_t n) {
        glyphs_ = Chunk{} + 1;  // not looked at: every cell is written as put_cp437 writes it
        for (std::size_t i = 0; i < n;) {
            // The bytes up to the next one the console acts on are drawn as
            // they are, a run at a time.
            std::size_t end = i;
            while (end < n && !acts(static_cast<unsigned char>(text[end]))) ++end;
            const auto room = static_cast<std::size_t>(kCols - x + 1);
            const std::size_t drawn = std::min(end - i, room);
            std::memcpy(cells_ + (x - 1), text + i, drawn);
            shown_ = std::max(shown_, static_cast<std::size_t>(x - 1) + drawn);
            if (end - i >= room) return;
            x += static_cast<int>(end - i);
            if (end == n) return;
            switch (text[end]) {
                case 8:
                    x = std::max(x - 1, 1);
                    break;
                case 13:
                    x = 1;
                    break;
                case 7:
                    break;
                default:  // a NUL ends the text; 10 leaves the row
                    return;
            }
            i = end + 1;
        }
    }

    char* cells_;
    // The cells up to the last one drawn; every cell after them is a blank.
    std::size_t shown_ = 0;
    // Not zero where a drawn cell is not printable ASCII.
    Chunk glyphs_ = {};
};

// The report's running number: right-aligned in columns 2-4, one wider from
// column 1.
constexpr int kNumberX = 2, kNumberLen = 3;

// Every shown field is read with the bytes a write reads past it.
static_assert(std::all_of(std::begin(core::kShown), std::end(core::kShown), [](const auto& f) {
    return rec::kFields[f.field].offset + f.len + 1 + Row::kReadPast <= rec::kRecordSize;
}));

// Entry c (0-based), the person record at record.
void put_entry_row(const char* record, std::uint32_t c, TextOutput& out) {
    Row row(out.line_room(Row::kRoom));
    // Each field's write on its own, with its column and length known when
    // compiling.
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        (row.write(core::kShown[i].x, record + rec::kFields[core::kShown[i].field].offset,
                   static_cast<std::size_t>(core::kShown[i].len + 1)),
         ...);
    }
    (std::make_index_sequence<std::size(core::kShown)>());
    row.write_number(c + 1, kNumberX + kNumberLen - 1);
    row.put(out);
}

// The fields the report shows, each whole.
constexpr auto kShownFields = [] {
    std::array<rec::Field, std::size(core::kShown)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = rec::kFields[core::kShown[i].field];
    return fields;
}();

// Entry c (0-based), the person record at record, as a CSV row: each shown
// field whole, however few of its bytes the report's column shows.
void put_entry_csv(const char* record, std::uint32_t c, TextOutput& out) {
    out.put_number(c + 1);
    out.put(',');
    out.put_csv_row(std::string_view(record, rec::kRecordSize), kShownFields, false);
}

// Person record r, whole: in the file where it holds all of it, else copied
// into copy, the bytes the file lacks zero.
const char* record_of(const core::Persons& persons, int r, char (&copy)[rec::kRecordSize]) {
    if (const char* record = persons.file.bytes(rec::person_offset(r), rec::kRecordSize))
        return record;
    core::read_person(persons, r, copy);
    return copy;
}

}  // namespace

void write_listing(const core::Persons& persons, const std::vector<int>& entries, Format format,
                   TextOutput& out) {
    if (format == Format::Csv) {
        out.put("no");
        for (const core::ShownField& f : core::kShown) {
            out.put(',');
            out.put(rec::kFields[f.field].name);
        }
        out.end_line();
    }
    // The entries lie anywhere in the file: the shown bytes of those a few
    // rows on are fetched while this one is written.
    constexpr std::size_t kAhead = 8;
    constexpr long kShownEnd = rec::kFields[rec::CITY].offset + rec::kFields[rec::CITY].room - 1;
    char copy[rec::kRecordSize];
    for (std::size_t c = 0; c < entries.size(); ++c) {
        if (c + kAhead < entries.size())
            for (long at : {0L, 64L, kShownEnd})
                persons.file.prefetch(rec::person_offset(entries[c + kAhead]) + at);
        const auto number = static_cast<std::uint32_t>(c);
        const char* record = record_of(persons, entries[c], copy);
        if (format == Format::Csv)
            put_entry_csv(record, number, out);
        else
            put_entry_row(record, number, out);
    }
}

}  // namespace rectool
