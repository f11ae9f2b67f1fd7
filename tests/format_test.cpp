// The record format's plain functions and the UTF-8 codec, against literal
// bytes and sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "data/layout.hpp"
#include "text/case_fold.hpp"
#include "text/utf8.hpp"

namespace {

// Pins down the record format's arithmetic, the ASCII case folding and the UTF-8 codec with values
// written out by hand, so a changed constant or range shows up here. Most tests walk a table and
// name the row that fails. The eight-byte fold is the exception: it is measured against the
// one-byte fold, which the test before it has checked over the 256 byte values.
TEST(RecordFormat, ParseCountStopsAtItsWidthOrItsNul) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view digits;
        int value;
    } cases[] = {
        {"00042"sv, 42}, {"4\0x"sv, 4}, {"\0\0\0"sv, 0}, {""sv, 0},
        {"12a"sv, -1},   {" 12"sv, -1}, {"999"sv, 999},  {std::string_view("12345", 3), 123},
        {"\xB0"sv, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(rec::parse_count(c.digits), c.value) << c.digits;
}

// Works in two steps: the file's size gives the number of whole records, and that number then
// limits the count read from the header.
TEST(RecordFormat, CountsAreClampedToTheWholeRecordsPresent) {
    struct Case {
        const char* what;
        std::size_t size;
        long count;
        // For 128 + 612 + 611 bytes, 1223 remain after the header, which is one whole record; a
        // count of 3 is then cut to 1. A count of -1 is already below what is present, so it
        // passes through and still marks a header without digits.
        long present, clamped;
    } cases[] = {
        {"no header", 100, 3, 0, 0},
        {"header only", 128, 3, 0, 0},
        {"a record and a part", 128 + 612 + 611, 3, 1, 1},
        {"count below the records", 128 + 612 * 3, 2, 3, 2},
        {"count of them all", 128 + 612 * 3, 3, 3, 3},
        {"a count that is not digits stays", 128 + 612, -1, 1, -1},
    };
    for (const auto& c : cases) {
        const long present = rec::records_present(c.size, rec::kHeaderSize, rec::kRecordSize);
        EXPECT_EQ(present, c.present) << c.what;
        EXPECT_EQ(rec::clamp_to_present(c.count, present), c.clamped) << c.what;
    }
    // The directory file has other sizes: 126 bytes less a header of 4 leave 122, which is two
    // records of 41 and an incomplete one of 40.
    EXPECT_EQ(rec::records_present(4 + 41 * 2 + 40, rec::kDirHeaderSize, rec::kDirRecordSize), 2);
}

TEST(RecordFormat, SlicesCoverTheRecordsFirst154Bytes) {
    EXPECT_EQ(rec::slice_offset(0), 0);
    EXPECT_EQ(rec::slice_offset(1), 22);
    // The end of the last slice, its offset plus its length, ties the number of slices to their
    // length; changing one alone breaks this.
    EXPECT_EQ(rec::slice_offset(rec::kSlices - 1) + rec::kSliceLen, 154);
}

TEST(CaseFold, OnlyAsciiLettersFold) {
    for (int c = 0; c < 256; ++c) {
        const bool small = c >= 97 && c <= 122, capital = c >= 65 && c <= 90;
        // Small and capital letters lie 32 apart. The test uses numbers instead of library calls,
        // so no locale can change what counts as a letter.
        EXPECT_EQ(fold::upper(c), small ? c - 32 : c) << c;
        EXPECT_EQ(fold::lower(c), capital ? c + 32 : c) << c;
    }
}

// The eight-byte fold is upper on each byte, whatever its neighbours: every
// byte value in every lane, beside bytes that fold and bytes that do not.
TEST(CaseFold, EightBytesFoldAsEachByteDoes) {
    for (int lane = 0; lane < 8; ++lane)
        for (int c = 0; c < 256; ++c)
            for (std::uint64_t around : {std::uint64_t{0}, std::uint64_t{0x7A61FF807B604140u}}) {
                // Lane 0 is the lowest byte; lane 2, for example, gives a shift of 16.
                const int shift = 8 * lane;
                // Clears the lane in the surrounding value and sets c there. The second
                // surrounding value has letters that fold, such as 0x7A and 0x61, beside
                // neighbours that do not, such as 0x7B and 0x60, so a carry from one lane into
                // another would show.
                const std::uint64_t x =
                    (around & ~(0xFFull << shift)) | static_cast<std::uint64_t>(c) << shift;
                std::uint64_t expected = 0;
                for (int b = 0; b < 8; ++b)
                    expected |= static_cast<std::uint64_t>(fold::upper((x >> (8 * b)) & 0xFF))
                                << (8 * b);
                // ASSERT stops at the first mismatch, which keeps one broken lane from printing
                // thousands of failures.
                ASSERT_EQ(fold::upper8(x), expected) << "lane " << lane << " byte " << c;
            }
}

// Takes ints so that values from 0x80 up can be listed without narrowing errors. Appending byte by
// byte also keeps a 0x00, at which a plain string literal would be cut.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// The valid rows sit on the edges of each length's range, and the refused ones just beyond: 0xED
// 0x9F 0xBF is U+D7FF, while 0xED 0xA0 0x80 would be the first surrogate.
TEST(Utf8, DecodesValidSequencesAndRefusesEveryOtherForm) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t length;  // 0: invalid
        char32_t cp;
    } cases[] = {
        {"ASCII", bytes({0x41}), 1, 0x41},
        {"NUL", bytes({0x00}), 1, 0},
        {"first of two bytes", bytes({0xC2, 0x80}), 2, 0x80},
        {"last of two bytes", bytes({0xDF, 0xBF}), 2, 0x7FF},
        {"first of three bytes", bytes({0xE0, 0xA0, 0x80}), 3, 0x800},
        {"below the surrogates", bytes({0xED, 0x9F, 0xBF}), 3, 0xD7FF},
        {"last of three bytes", bytes({0xEF, 0xBF, 0xBF}), 3, 0xFFFF},
        {"first of four bytes", bytes({0xF0, 0x90, 0x80, 0x80}), 4, 0x10000},
        {"the maximum", bytes({0xF4, 0x8F, 0xBF, 0xBF}), 4, 0x10FFFF},
        {"followed by more", bytes({0xE2, 0x82, 0xAC, 0x41}), 3, 0x20AC},
        {"lone continuation", bytes({0x80}), 0, 0},
        {"overlong two bytes (C0)", bytes({0xC0, 0x80}), 0, 0},
        {"overlong two bytes (C1)", bytes({0xC1, 0xBF}), 0, 0},
        {"overlong three bytes", bytes({0xE0, 0x9F, 0xBF}), 0, 0},
        {"overlong four bytes", bytes({0xF0, 0x8F, 0xBF, 0xBF}), 0, 0},
        {"surrogate", bytes({0xED, 0xA0, 0x80}), 0, 0},
        {"past the maximum", bytes({0xF4, 0x90, 0x80, 0x80}), 0, 0},
        {"lead F5", bytes({0xF5, 0x80, 0x80, 0x80}), 0, 0},
        {"lead FF", bytes({0xFF}), 0, 0},
        {"cut short by the end", bytes({0xE2, 0x82}), 0, 0},
        {"cut short by ASCII", bytes({0xE2, 0x41, 0xAC}), 0, 0},
        {"third byte no continuation", bytes({0xF0, 0x90, 0xC0, 0x80}), 0, 0},
    };
    for (const auto& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(text::utf8::decode(c.text, 0, cp), c.length) << c.what;
        // The code point is compared for valid sequences alone; what decode leaves in cp after a
        // refusal is not laid down here.
        if (c.length) {
            EXPECT_EQ(static_cast<unsigned>(cp), static_cast<unsigned>(c.cp)) << c.what;
        }
    }
}

TEST(Utf8, DecodesAtAnOffset) {
    const std::string text = bytes({0x41, 0xC3, 0xA9});
    char32_t cp = 0;
    EXPECT_EQ(text::utf8::decode(text, 1, cp), 2u);
    EXPECT_EQ(cp, 0xE9u);
    // Offset 2 falls on the second byte of the character, and a continuation byte cannot start
    // one, so the length is 0.
    EXPECT_EQ(text::utf8::decode(text, 2, cp), 0u);
}

// Takes both sides of each length change, such as 0x7FF and 0x800. In between, 0x2591 splits into
// the bits 0010, 010110 and 010001, giving E2 96 91.
TEST(Utf8, EncodesEachLengthAsWritten) {
    struct Case {
        char32_t cp;
        std::string text;
    } cases[] = {
        {0x7F, bytes({0x7F})},
        {0x80, bytes({0xC2, 0x80})},
        {0x7FF, bytes({0xDF, 0xBF})},
        {0x800, bytes({0xE0, 0xA0, 0x80})},
        {0x2591, bytes({0xE2, 0x96, 0x91})},
        {0xFFFF, bytes({0xEF, 0xBF, 0xBF})},
        {0x10000, bytes({0xF0, 0x90, 0x80, 0x80})},
        {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF})},
    };
    for (const auto& c : cases) {
        // Starts with a character already there to show that append adds to the string and does
        // not overwrite it.
        std::string out = "x";
        text::utf8::append(out, c.cp);
        EXPECT_EQ(out, "x" + c.text) << std::hex << static_cast<unsigned>(c.cp);
    }
}

}  // namespace
