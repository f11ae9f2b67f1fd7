// UTF-8 and code page 437 in eqls-rec: what converts, what is refused, and
// that every byte a file can hold comes back through its printed form.
#include <gtest/gtest.h>

#include <string>

#include "text/cp437_text.hpp"

namespace {

using text::TextFault;

// Checks the conversion between UTF-8 and code page 437 in both directions against literal bytes,
// then the letter folding on stored text. The two directions meet in one test, which prints the
// byte values 1 to 255 and converts them back. On failure utf8_to_cp437 returns false and fills a
// TextFault, whose place and wording are compared exactly.
TEST(EqlsRecText, ConvertsToCodePage437) {
    const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"Ana", "Ana"},
        {"Jos\xC3\xA9", "Jos\x82"},      // é
        {"M\xC3\xBCller", "M\x81ller"},  // ü
        {"Pe\xC3\xB1"
         "a",
         "Pe\xA4"
         "a"},                     // ñ
        {"\xE2\x98\xBA", "\x01"},  // ☺
        {"\xE2\x8C\x82", "\x7F"},  // ⌂
        {"a\nb", "a\nb"},
        {"\xC2\xA0", "\xFF"},  // no-break space
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        TextFault fault;
        ASSERT_TRUE(text::utf8_to_cp437(c.utf8, out, fault)) << c.utf8 << ": " << fault.reason;
        EXPECT_EQ(out, c.bytes) << c.utf8;
    }
}

TEST(EqlsRecText, RefusesWhatCannotBeStored) {
    const struct {
        std::string utf8;
        // The byte offset at which the refused character starts, not a count of characters; for a
        // broken sequence it is the offset of its first byte.
        std::size_t at;
        // A character that could disturb a terminal, such as U+009B or U+202E, is named by its
        // number alone, while the euro sign is also shown itself.
        std::string reason;
    } cases[] = {
        {"ab\xE2\x82\xAC", 2, "\xE2\x82\xAC (U+20AC) has no code page 437 form"},  // €
        {"S\xC3\xA3o", 1, "\xC3\xA3 (U+00E3) has no code page 437 form"},          // ã
        {"x\xC2\x9B", 1, "U+009B has no code page 437 form"},                      // C1 CSI
        {"\xE2\x80\xAE", 0, "U+202E has no code page 437 form"},                   // bidi
        {"\xF0\x9F\x98\x80", 0, "\xF0\x9F\x98\x80 (U+1F600) has no code page 437 form"},
        {std::string("a\0b", 3), 1, "a NUL character cannot be stored"},
        {"\xC3", 0, "not valid UTF-8"},
        {"a\xFF", 1, "not valid UTF-8"},
        {"\xC0\xAF", 0, "not valid UTF-8"},          // overlong
        {"\xED\xA0\x80", 0, "not valid UTF-8"},      // surrogate
        {"\xF4\x90\x80\x80", 0, "not valid UTF-8"},  // above U+10FFFF
        {"\xE2\x82", 0, "not valid UTF-8"},          // cut short
    };
    for (const auto& c : cases) {
        std::string out;
        TextFault fault;
        EXPECT_FALSE(text::utf8_to_cp437(c.utf8, out, fault)) << c.utf8;
        EXPECT_EQ(fault.at, c.at) << c.utf8;
        EXPECT_EQ(fault.reason, c.reason) << c.utf8;
    }
}

TEST(EqlsRecText, EveryByteComesBackAndNoControlIsPrinted) {
    std::string all;
    // Starts at 1 because a NUL is refused on the way back.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (bool keep_newline : {false, true}) {
        const std::string shown = text::cp437_to_utf8(all, keep_newline);
        for (char c : shown) {
            const auto u = static_cast<unsigned char>(c);
            const bool allowed_newline = keep_newline && u == '\n';
            // Looks at single bytes of the UTF-8 text. The bytes of a multi-byte character are 128
            // or more and pass, so just real control characters and DEL fail.
            EXPECT_TRUE(allowed_newline || (u >= 32 && u != 127)) << "byte " << int(u);
        }
        std::string back;
        TextFault fault;
        ASSERT_TRUE(text::utf8_to_cp437(shown, back, fault)) << fault.reason;
        // Must hold for both settings: a newline comes back as the same byte whether it was kept
        // or printed as a sign.
        EXPECT_EQ(back, all);
    }
    EXPECT_EQ(text::cp437_to_utf8("\r\x1B", false), "\xE2\x99\xAA\xE2\x86\x90");  // ♪←
    EXPECT_EQ(text::cp437_to_utf8("a\nb", false),
              "a\xE2\x97\x99"
              "b");  // ◙
}

TEST(EqlsRecText, FoldsOnlyAToZ) {
    // Includes the ASCII neighbours of the letter ranges, @ [ ` and {, and two accented code page
    // 437 letters, which stay small.
    EXPECT_EQ(text::fold_case("abz AZ {}~`@[\x82\x81"), "ABZ AZ {}~`@[\x82\x81");
}

}  // namespace
