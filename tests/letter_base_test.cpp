// The base forms that find compares letters by: every letter of U+00C0 to
// U+017F (those code page 437 holds among them) against Python's Unicode
// decomposition, the letters that have none against a table here; the
// code page's other letters and signs; UTF-8 queries and what they refuse.
#include "text/letter_base.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "eqls_rec/support.hpp"
#include "support/harness.hpp"
#include "text/utf8.hpp"

namespace {

std::string form_text(const text::BaseForm& form) {
    return std::string(form.bytes, form.size);
}

std::string utf8_of(char32_t cp) {
    std::string s;
    text::utf8::append(s, cp);
    return s;
}

// The letters of the range that decompose into no letter and accents, and
// what they compare as.
const std::map<char32_t, std::string> kUndecomposed = {
    {0x00C6, "AE"}, {0x00E6, "AE"}, {0x00D0, "D"},  {0x00F0, "D"},  {0x00D8, "O"},  {0x00F8, "O"},
    {0x00DE, "TH"}, {0x00FE, "TH"}, {0x00DF, "SS"}, {0x0110, "D"},  {0x0111, "D"},  {0x0126, "H"},
    {0x0127, "H"},  {0x0131, "I"},  {0x0132, "IJ"}, {0x0133, "IJ"}, {0x0138, "K"},  {0x013F, "L"},
    {0x0140, "L"},  {0x0141, "L"},  {0x0142, "L"},  {0x0149, "'N"}, {0x014A, "NG"}, {0x014B, "NG"},
    {0x0152, "OE"}, {0x0153, "OE"}, {0x0166, "T"},  {0x0167, "T"},  {0x017F, "S"},
};

class LetterBase : public ::testing::Test {
protected:
    test::TempDir dir;  // for the Python script
};

TEST_F(LetterBase, EveryLetterOfLatin1AndExtendedAIsItsDecompositionsLetter) {
    // Python prints each code point of the range with the capital of the
    // one ASCII letter its canonical decomposition starts with, all else in
    // it accents, or "-" where it has no such decomposition.
    const std::string listed = rectest::python(
        "import unicodedata as u\n"
        "for cp in range(0xC0, 0x180):\n"
        "    d = u.normalize('NFD', chr(cp))\n"
        "    plain = d[0].isascii() and d[0].isalpha() and all(u.combining(c) for c in d[1:])\n"
        "    print('%X %s' % (cp, d[0].upper() if plain and len(d) > 1 else '-'))\n");
    std::istringstream lines(listed);
    int seen = 0;
    for (std::string hex, base; lines >> hex >> base; ++seen) {
        const auto cp = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
        SCOPED_TRACE(utf8_of(cp) + " U+" + hex);
        text::BaseForm form;
        const bool has = text::code_point_base(cp, form);
        if (base != "-") {
            EXPECT_EQ(kUndecomposed.count(cp), 0u) << "listed as undecomposed";
            ASSERT_TRUE(has);
            EXPECT_EQ(form_text(form), base);
        } else if (const auto it = kUndecomposed.find(cp); it != kUndecomposed.end()) {
            ASSERT_TRUE(has);
            EXPECT_EQ(form_text(form), it->second);
        } else if (cp == 0x00F7) {  // ÷: a sign the code page holds, as its byte
            ASSERT_TRUE(has);
            EXPECT_EQ(form_text(form), "\xF6");
        } else {
            EXPECT_EQ(cp, 0x00D7u) << "the range's only character without a form is ×";
            EXPECT_FALSE(has);
        }
    }
    EXPECT_EQ(seen, 0x180 - 0xC0);
}

TEST_F(LetterBase, EachCodePage437ByteIsTheFormOfItsCharacter) {
    const auto& bases = text::cp437_bases();
    // Every form is of one or two bytes, and folding it again changes
    // nothing: a typed text's forms compare with a record's as they are.
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        SCOPED_TRACE("byte " + std::to_string(b));
        ASSERT_GE(bases[byte].size, 1);
        for (int k = 0; k < bases[byte].size; ++k) {
            const auto unit = static_cast<unsigned char>(bases[byte].bytes[k]);
            EXPECT_EQ(form_text(bases[unit]), std::string(1, static_cast<char>(unit)));
        }
    }
    const struct {
        std::string bytes;
        std::string form;
    } cases[] = {
        {"a", "A"},       {"Z", "Z"},       {"7", "7"},       {"*", "*"},
        {"\x82", "E"},    {"\x90", "E"},    {"\x81", "U"},    {"\x9A", "U"},     // é É ü Ü
        {"\xA4", "N"},    {"\xA5", "N"},    {"\x87", "C"},    {"\x80", "C"},     // ñ Ñ ç Ç
        {"\x86", "A"},    {"\x8F", "A"},    {"\x98", "Y"},    {"\x9F", "F"},     // å Å ÿ ƒ
        {"\x91", "AE"},   {"\x92", "AE"},   {"\xE1", "SS"},                      // æ Æ ß
        {"\xE5", "\xE4"}, {"\xE4", "\xE4"}, {"\xED", "\xE8"}, {"\xE0", "\xE0"},  // σ Σ φ α
        {"\xB0", "\xB0"}, {"\xAB", "\xAB"}, {"\xA6", "\xA6"}, {"\x9B", "\x9B"},  // ░ ½ ª ¢
    };
    for (const auto& c : cases) {
        const auto byte = static_cast<unsigned char>(c.bytes[0]);
        EXPECT_EQ(form_text(bases[byte]), c.form) << "byte " << static_cast<int>(byte);
    }
}

TEST(LetterBaseQueries, TypedTextBecomesTheFormsOfItsCharacters) {
    const struct {
        std::string utf8;
        std::string form;
    } cases[] = {
        {"Garc\xC3\xAD"
         "a",
         "GARCIA"},  // García
        {"GARC\xC3\x8D"
         "A",
         "GARCIA"},  // GARCÍA: Í is not in the code page
        {"Garci\xCC\x81"
         "a",
         "GARCIA"},                         // i and a combining acute
        {"M\xC3\x9CLLER", "MULLER"},        // MÜLLER
        {"HERN\xC3\x81NDEZ", "HERNANDEZ"},  // HERNÁNDEZ
        {"Stra\xC3\x9F"
         "e",
         "STRASSE"},                      // Straße
        {"S\xC3\xB8rensen", "SORENSEN"},  // Sørensen
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "LODZ"},                                      // Łódź
        {"\xC8\x98tefan", "STEFAN"},                   // Ștefan
        {"\xCE\xA3\xCF\x82\xCF\x83", "\xE4\xE4\xE4"},  // Σςσ
        {"\xCE\x94\xCE\xBC\xC2\xB5", "\xEB\xE6\xE6"},  // Δ μ µ
        {"1\xC2\xBD", "1\xAB"},                        // 1½
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        text::TextFault fault;
        EXPECT_TRUE(text::utf8_to_base(c.utf8, out, fault)) << c.utf8 << ": " << fault.reason;
        EXPECT_EQ(out, c.form) << c.utf8;
    }
    const struct {
        std::string utf8;
        std::size_t at;
        std::string reason;
    } refused[] = {
        {"5 \xE2\x82\xAC", 2, "\xE2\x82\xAC (U+20AC) has no code page 437 form and no base letter"},
        {"\xF0\x9F\x98\x80", 0,
         "\xF0\x9F\x98\x80 (U+1F600) has no code page 437 form and no base letter"},
        {"\xD0\x96", 0, "\xD0\x96 (U+0416) has no code page 437 form and no base letter"},  // Ж
        {"\xC7\x8E", 0, "\xC7\x8E (U+01CE) has no code page 437 form and no base letter"},  // ǎ
        {"ab\xFF", 2, "not valid UTF-8"},
        {std::string("a\0b", 3), 1, "a NUL character cannot be stored"},
    };
    for (const auto& c : refused) {
        std::string out;
        text::TextFault fault;
        EXPECT_FALSE(text::utf8_to_base(c.utf8, out, fault)) << c.utf8;
        EXPECT_EQ(fault.at, c.at) << c.utf8;
        EXPECT_EQ(fault.reason, c.reason) << c.utf8;
    }
}

}  // namespace
