// The letters code page 437 lacks between U+00C0 and U+017F, and what is
// written for each; the conversion that writes them so.
#include "text/latin_letters.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "text/cp437.hpp"
#include "text/cp437_text.hpp"
#include "text/utf8.hpp"

namespace {

// Each letter of the first text is written as the word at its place in the
// second.
const struct {
    const char* letters;
    const char* written;
} kLetters[] = {
    {"ÀÁÂÃÈÊËÌÍÎÏÐ", "A A A A E E E I I I I D"},    {"ÒÓÔÕØÙÚÛÝÞãð", "O O O O Ö U U U Y Th a d"},
    {"õøýþĀāĂăĄąĆć", "o ö y th A a A a A a C c"},   {"ĈĉĊċČčĎďĐđĒē", "C c C c C c D d D d E e"},
    {"ĔĕĖėĘęĚěĜĝĞğ", "E e E e E e E e G g G g"},    {"ĠġĢģĤĥĦħĨĩĪī", "G g G g H h H h I i I i"},
    {"ĬĭĮįİıĲĳĴĵĶķ", "I i I i I i IJ ij J j K k"},  {"ĸĹĺĻļĽľĿŀŁłŃ", "k L l L l L l L l L l N"},
    {"ńŅņŇňŉŊŋŌōŎŏ", "n N n N n 'n NG ng O o O o"}, {"ŐőŒœŔŕŖŗŘřŚś", "Ö ö OE oe R r R r R r S s"},
    {"ŜŝŞşŠšŢţŤťŦŧ", "S s S s S s T t T t T t"},    {"ŨũŪūŬŭŮůŰűŲų", "U u U u U u U u Ü ü U u"},
    {"ŴŵŶŷŸŹźŻżŽžſ", "W w Y y Y Z z Z z Z z s"},
};

std::map<char32_t, std::string> expected_replacements() {
    std::map<char32_t, std::string> expected;
    for (const auto& row : kLetters) {
        const std::string letters = row.letters, written = row.written;
        std::size_t word = 0;
        for (std::size_t at = 0; at < letters.size();) {
            char32_t cp = 0;
            at += text::utf8::decode(letters, at, cp);
            const std::size_t end = std::min(written.find(' ', word), written.size());
            expected[cp] = written.substr(word, end - word);
            word = end + 1;
        }
    }
    return expected;
}

// Every code point of the range, letter by letter: a letter the code page
// lacks has its replacement, which the code page can write; one it holds,
// and the sign ×, which is no letter, has none.
TEST(LatinLetters, ReplaceEveryLetterTheCodePageLacks) {
    const std::map<char32_t, std::string> expected = expected_replacements();
    ASSERT_EQ(expected.size(), 156u);
    for (char32_t cp = 0xC0; cp <= 0x17F; ++cp) {
        const auto want = expected.find(cp);
        const std::string got(text::latin_replacement(cp));
        if (want == expected.end()) {
            EXPECT_TRUE(text::cp437_from_unicode(cp) >= 0 || cp == 0xD7)
                << std::hex << static_cast<unsigned>(cp);
            EXPECT_EQ(got, "") << std::hex << static_cast<unsigned>(cp);
            continue;
        }
        EXPECT_LT(text::cp437_from_unicode(cp), 0) << std::hex << static_cast<unsigned>(cp);
        EXPECT_EQ(got, want->second) << std::hex << static_cast<unsigned>(cp);
        std::string bytes;
        text::TextFault fault;
        EXPECT_TRUE(text::utf8_to_cp437(got, bytes, fault))
            << std::hex << static_cast<unsigned>(cp);
    }
    for (const char32_t other : {0xBFu, 0x180u, 0x192u, 0x20ACu, 0x1F600u})
        EXPECT_EQ(text::latin_replacement(other), "") << std::hex << static_cast<unsigned>(other);
}

// With a list to note them in, letters are replaced and noted once each, in
// the order met; without one, the first is refused; other characters the
// code page lacks are refused either way.
TEST(LatinLetters, ConvertWithReplacementsOnlyWhenAsked) {
    std::string bytes;
    text::TextFault fault;
    std::u32string replaced;
    ASSERT_TRUE(text::utf8_to_cp437("Tromsø Þórr Łódź ø", bytes, fault, &replaced));
    EXPECT_EQ(bytes,
              "Troms\x94 Th\xA2rr L\xA2"
              "dz \x94");
    EXPECT_EQ(replaced, (std::u32string{0xF8, 0xDE, 0x141, 0x17A}));

    EXPECT_FALSE(text::utf8_to_cp437("Tromsø", bytes, fault));
    EXPECT_EQ(fault.at, 5u);
    EXPECT_EQ(fault.reason, "ø (U+00F8) has no code page 437 form");

    replaced.clear();
    EXPECT_FALSE(text::utf8_to_cp437("ã 5 €", bytes, fault, &replaced));
    EXPECT_EQ(fault.at, 5u);
    EXPECT_EQ(fault.reason, "€ (U+20AC) has no code page 437 form");
}

}  // namespace
