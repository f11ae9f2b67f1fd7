// find's text patterns on code page 437 texts: the whole text or a part,
// `*` for any run of characters, letters by their base forms or exactly.
#include "data/text_pattern.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::TextPattern;
using Letters = TextPattern::Letters;

// Each case builds a pattern and calls it on a text. The bytes above 127 are code page 437 codes,
// such as \x82 for é and \x9A for Ü. Matching and failing cases stand side by side, so a matcher
// that accepts too much fails here as surely as one that accepts too little.
TEST(TextPattern, MatchesWholeTextsPartsAndStars) {
    constexpr bool kWhole = true, kPart = false;
    // Some texts are split into two literals because a hex escape takes in every hex digit after
    // it: in "\xA1a" the a would become part of the number. "M\x9ALLER" needs no split, as L is
    // not a hex digit.
    const struct {
        std::string value;
        // Whole ties the pattern to both ends of the text: "n*w*k" fails on "New Yorker" because
        // er follows the last k. A part may lie anywhere.
        bool whole;
        Letters letters;
        std::string text;
        bool matches;
    } cases[] = {
        // Base forms: case and accents aside, in the value and in the text.
        {"garcia", kWhole, Letters::Base,
         "Garc\xA1"
         "a",
         true},  // García
        {"GARCIA", kPart, Letters::Base,
         "Jos\x82 garc\xA1"
         "a",
         true},
        {"muller", kWhole, Letters::Base, "M\x9ALLER", true},  // MÜLLER
        {"STRASSE", kWhole, Letters::Base,
         "Stra\xE1"
         "e",
         true},  // Straße
        {"sse", kPart, Letters::Base,
         "Stra\xE1"
         "e",
         true},                                         // ß's second s
        {"AE", kWhole, Letters::Base, "\x92", true},    // Æ
        {"\xE4", kWhole, Letters::Base, "\xE5", true},  // Σ is σ
        {"garcia", kWhole, Letters::Base, "Garcias", false},
        {"Garcia", kPart, Letters::Base, "Garci", false},
        // Exactly: only a-z fold.
        {"garcia", kWhole, Letters::Exact, "GARCIA", true},
        {"garcia", kWhole, Letters::Exact,
         "Garc\xA1"
         "a",
         false},
        {"M\x9ALLER", kWhole, Letters::Exact, "m\x9Aller", true},
        {"M\x9ALLER", kWhole, Letters::Exact, "M\x81ller", false},  // Ü is not ü
        {"garc*a", kWhole, Letters::Exact,
         "Garc\xA1"
         "a",
         true},
        // Stars, both ways of comparing alike.
        {"new *", kWhole, Letters::Base, "New York", true},
        {"new *", kWhole, Letters::Base, "Newark", false},
        {"new *", kWhole, Letters::Base, "new ", true},
        {"*york", kWhole, Letters::Base, "NEW YORK", true},
        {"*york", kWhole, Letters::Base, "York Beach", false},
        {"*engineer*", kWhole, Letters::Exact, "Civil Engineer", true},
        {"*engineer*", kWhole, Letters::Exact, "Engineering", true},
        {"*engineer*", kWhole, Letters::Exact, "Engine", false},
        {"n*w*k", kWhole, Letters::Base, "Newark", true},
        {"n*w*k", kWhole, Letters::Base, "New York", true},
        {"n*w*k", kWhole, Letters::Base, "New Yorker", false},
        {"a*a", kWhole, Letters::Base, "a", false},  // the parts never overlap
        {"a*a", kWhole, Letters::Base, "aa", true},
        {"ab*bc", kWhole, Letters::Base, "abc", false},
        {"a**b", kWhole, Letters::Base, "ab", true},
        {"*", kWhole, Letters::Base, "", true},
        {"*", kWhole, Letters::Base, "anything", true},
        {"", kWhole, Letters::Base, "", true},
        {"", kWhole, Letters::Base, "x", false},
        {"x*y*z", kPart, Letters::Base, "..x..y..z..", true},
        {"x*y*z", kPart, Letters::Base, "..x..z..y..", false},
    };
    for (const auto& c : cases) {
        const TextPattern pattern(c.value, c.whole, c.letters);
        EXPECT_EQ(pattern(c.text), c.matches)
            << "'" << c.value << "' " << (c.whole ? "whole" : "part")
            << (c.letters == Letters::Exact ? " exact" : "") << " on '" << c.text << "'";
    }
}

// The name starts at offset 300 of 306 bytes, so folding or searching that stops early, say after
// 256 bytes, misses it.
TEST(TextPattern, ALongTextIsFoldedWhole) {
    const std::string text = std::string(300, 'x') +
                             "Garc\xA1"
                             "a";
    EXPECT_TRUE(TextPattern("GARCIA", false, Letters::Base)(text));
    // The pattern's x takes the first x, and the star has to stretch over the other 299.
    EXPECT_TRUE(TextPattern("x*garcia", true, Letters::Base)(text));
    // Exact comparison keeps \xA1 apart from I, which shows that the matches above come from
    // folding the accent.
    EXPECT_FALSE(TextPattern("garcia", false, Letters::Exact)(text));
}

}  // namespace
