// What the terminal backend maps without a terminal: text attributes to
// colour pairs and video attributes, key codes and typed characters to the
// system's key codes, and code page 437 bytes to a narrow terminal's glyphs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/console/colour_map.hpp"
#include "screen/console/key_map.hpp"
#include "screen/console/keys.hpp"
#include "screen/console/line_drawing.hpp"
#include "text/cp437.hpp"

namespace {

using con::ColourDepth;

// The keys the map must give are written as the keyboard's numbers, not as
// the named constants the map is written with, so that a wrong number there
// shows: scan codes Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79,
// Down 80, PgDn 81, Ins 82, Del 83, F1-F10 59-68; Enter 13, Tab 9,
// Backspace 8, Escape 27.
constexpr int ext(int scan_code) {
    return key::extended(scan_code);
}

TEST(TerminalColour, AnsiNumbersSwapRedAndBlue) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int d = 0; d < 16; ++d) EXPECT_EQ(con::ansi_colour(d), expected[d]) << "colour " << d;
}

// The screen's colours where the terminal has 256 and a pair to spare;
// --colors=terminal the 16 as before; NO_COLOR (set, not empty) none.
TEST(TerminalColour, DepthFromColoursPairsAndChoice) {
    using con::ColourChoice;
    struct Case {
        int colours, pairs;
        ColourChoice choice;
        ColourDepth depth;
    } cases[] = {
        {256, 65536, ColourChoice::Screen, ColourDepth::Fixed},
        {256, 129, ColourChoice::Screen, ColourDepth::Fixed},
        {256, 128, ColourChoice::Screen, ColourDepth::Sixteen},
        {256, 65536, ColourChoice::Terminal, ColourDepth::Sixteen},
        {256, 65536, ColourChoice::None, ColourDepth::None},
        {16, 256, ColourChoice::Screen, ColourDepth::Sixteen},
        {16, 128, ColourChoice::Screen, ColourDepth::Sixteen},
        {16, 64, ColourChoice::Screen, ColourDepth::Eight},
        {8, 64, ColourChoice::Screen, ColourDepth::Eight},
        {8, 64, ColourChoice::Terminal, ColourDepth::Eight},
        {8, 64, ColourChoice::None, ColourDepth::None},
        {8, 63, ColourChoice::Screen, ColourDepth::None},
        {2, 2, ColourChoice::Screen, ColourDepth::None},
        {0, 0, ColourChoice::Screen, ColourDepth::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(con::colour_depth(c.colours, c.pairs, c.choice), c.depth)
            << c.colours << " colours, " << c.pairs << " pairs, choice "
            << static_cast<int>(c.choice);
}

TEST(TerminalColour, ChoiceFromOptionAndNoColor) {
    using con::ColourChoice;
    EXPECT_EQ(con::colour_choice(false, nullptr), ColourChoice::Screen);
    EXPECT_EQ(con::colour_choice(false, ""), ColourChoice::Screen);
    EXPECT_EQ(con::colour_choice(true, nullptr), ColourChoice::Terminal);
    EXPECT_EQ(con::colour_choice(true, ""), ColourChoice::Terminal);
    EXPECT_EQ(con::colour_choice(false, "1"), ColourChoice::None);
    EXPECT_EQ(con::colour_choice(true, "0"), ColourChoice::None);
}

// The palette entries that stand for the 16 colours with 256: within 10 of
// each VGA text-mode colour in every channel, from the 6 x 6 x 6 cube
// (16-231) and the grey ramp (232-255), which themes do not change.
TEST(TerminalColour, FixedEntriesAreTheVgaColours) {
    const int vga[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                            {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                            {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                            {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};
    auto rgb = [](int entry) {
        if (entry >= 232) {
            const int v = 8 + 10 * (entry - 232);
            return std::vector<int>{v, v, v};
        }
        const int levels[6] = {0, 95, 135, 175, 215, 255};
        const int i = entry - 16;
        return std::vector<int>{levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
    };
    for (int d = 0; d < 16; ++d) {
        const int entry = con::terminal_colour(d, ColourDepth::Fixed);
        EXPECT_EQ(entry, expected[d]) << "colour " << d;
        const std::vector<int> got = rgb(entry);
        for (int ch = 0; ch < 3; ++ch) EXPECT_LE(std::abs(got[ch] - vga[d][ch]), 10) << d;
        EXPECT_EQ(con::terminal_colour(d, ColourDepth::Sixteen), con::ansi_colour(d));
    }
}

// For every attribute: the pair exists on the terminal, shows the attribute's
// colours (pair 0 being light grey on black), and bold and blink are right.
TEST(TerminalColour, EveryAttributeGetsAPairWithItsColours) {
    struct Case {
        ColourDepth depth;
        int pairs;
        std::size_t defined;  // pairs to define, pair 0 not among them
    } cases[] = {
        {ColourDepth::Fixed, 65536, 128}, {ColourDepth::Sixteen, 65536, 128},
        {ColourDepth::Sixteen, 128, 127}, {ColourDepth::Eight, 64, 63},
        {ColourDepth::Eight, 256, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairs << " pairs");
        std::map<int, std::pair<int, int>> colours{{0, {7, 0}}};
        for (const auto& p : con::colour_pairs(c.depth, c.pairs)) {
            EXPECT_NE(p.pair, 0);
            EXPECT_LT(p.pair, c.pairs);
            EXPECT_TRUE(colours.emplace(p.pair, std::make_pair(p.fg, p.bg)).second)
                << "pair " << p.pair << " twice";
        }
        EXPECT_EQ(colours.size() - 1, c.defined);
        for (int attr = 0; attr < 256; ++attr) {
            const con::Look look = con::look_of(static_cast<unsigned char>(attr), c.depth, c.pairs);
            const int fg = c.depth == ColourDepth::Eight ? attr & 7 : attr & 15;
            const int bg = (attr >> 4) & 7;
            ASSERT_TRUE(colours.count(look.pair)) << "attribute " << attr;
            EXPECT_EQ(colours[look.pair], std::make_pair(con::terminal_colour(fg, c.depth),
                                                         con::terminal_colour(bg, c.depth)))
                << "attribute " << attr;
            EXPECT_EQ(look.bold, c.depth == ColourDepth::Eight && (attr & 8)) << attr;
            EXPECT_EQ(look.blink, (attr & 128) != 0) << attr;
            EXPECT_FALSE(look.reverse) << attr;
        }
    }
}

TEST(TerminalColour, WithoutColoursAColouredBackgroundIsReverse) {
    EXPECT_TRUE(con::colour_pairs(ColourDepth::None, 0).empty());
    for (int attr = 0; attr < 256; ++attr) {
        const con::Look look = con::look_of(static_cast<unsigned char>(attr), ColourDepth::None, 0);
        EXPECT_EQ(look.pair, 0);
        EXPECT_EQ(look.reverse, (attr & 0x70) != 0) << attr;
        EXPECT_EQ(look.blink, (attr & 128) != 0) << attr;
        EXPECT_FALSE(look.bold) << attr;
    }
}

TEST(TerminalKeys, FunctionKeys) {
    using namespace con::curses_key;
    struct Case {
        int code, key;
    } cases[] = {
        {Home, ext(71)},    {A1, ext(71)},     {Up, ext(72)},       {PageUp, ext(73)},
        {A3, ext(73)},      {Left, ext(75)},   {Right, ext(77)},    {End, ext(79)},
        {C1, ext(79)},      {Down, ext(80)},   {PageDown, ext(81)}, {C3, ext(81)},
        {Insert, ext(82)},  {Delete, ext(83)}, {F0 + 1, ext(59)},   {F0 + 5, ext(63)},
        {F0 + 10, ext(68)}, {F0, 0},           {F0 + 11, 0},        {Enter, 13},
        {Backspace, 8},     {0541, 0},  // back-tab
        {0632, 0},                      // a resize
    };
    for (const auto& c : cases) EXPECT_EQ(con::key_from_function(c.code), c.key) << c.code;
}

TEST(TerminalKeys, TypedCharacters) {
    struct Case {
        char32_t c;
        int key;
    } cases[] = {
        {U'\r', 13},
        {U'\n', 13},
        {8, 8},
        {127, 8},
        {U'\t', 9},
        {27, 27},
        {U'a', 'a'},
        {U' ', ' '},
        {U'~', '~'},
        {1, 1},
        {0, 0},
        {U'\u00e9', 130},
        {U'\u2591', 176},
        {U'\u00a0', 255},
        {U'\u263a', 0},  // the glyph of 1: no control code is typed
        {U'\u266a', 0},  // nor Enter (13)
        {U'\u2190', 0},  // nor Escape (27)
        {U'\u20ac', 0},
        {0x80, 0},
        {U'\U0001F600', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(con::key_from_char(c.c), c.key) << "U+" << std::hex << static_cast<int>(c.c);
}

// What the terminal library reads (bytes, and function keys above 255)
// against the keys it must give, in a UTF-8 locale and outside one.
TEST(TerminalKeys, DecoderTable) {
    using namespace con::curses_key;
    const int up = ext(72);
    struct Case {
        const char* what;
        bool utf8;
        std::vector<int> input;
        std::vector<int> keys;
    } cases[] = {
        {"ASCII", true, {'G', 'u', ' ', '~'}, {'G', 'u', ' ', '~'}},
        {"controls", true, {'\r', '\n', 8, 127, 9, 27, 0}, {13, 13, 8, 8, 9, 27}},
        {"an accented letter", true, {0xC3, 0xA1, 0xC3, 0xA9}, {160, 130}},
        {"a three-byte character", true, {0xE2, 0x96, 0x91}, {176}},
        {"no-break space", true, {0xC2, 0xA0}, {255}},
        {"a character code page 437 lacks", true, {0xE2, 0x82, 0xAC, '4'}, {'4'}},
        {"a four-byte character", true, {0xF0, 0x9F, 0x98, 0x80, '4'}, {'4'}},
        {"a glyph of a control code", true, {0xE2, 0x99, 0xAA, '4'}, {'4'}},
        {"0xFF", true, {0xFF, '4'}, {'4'}},
        {"a lone continuation byte", true, {0x80, '4'}, {'4'}},
        {"a lead byte cut short", true, {0xC3, '4', 13}, {'4', 13}},
        {"a three-byte lead cut short", true, {0xE2, 0x96, '4'}, {'4'}},
        {"a lead byte cut short by a lead", true, {0xC3, 0xC3, 0xA9}, {130}},
        {"a lead byte cut short by Escape", true, {0xC3, 27}, {27}},
        {"a lead byte cut short by a function key", true, {0xC3, Up, 'a'}, {up, 'a'}},
        {"overlong forms", true, {0xC0, 0xAF, 0xE0, 0x80, 0x80, 'x'}, {'x'}},
        {"a surrogate", true, {0xED, 0xA0, 0x80, 'y'}, {'y'}},
        {"past U+10FFFF", true, {0xF4, 0x90, 0x80, 0x80, 'z'}, {'z'}},
        {"function keys", true, {Up, F0 + 1, 0632}, {up, ext(59)}},
        {"UTF-8 bytes outside a UTF-8 locale", false, {0xC3, 0xA9, '4'}, {'4'}},
        {"bytes above 127 outside a UTF-8 locale", false, {0xFF, 0x82, 0x80, 'a'}, {'a'}},
        {"keys outside a UTF-8 locale", false, {'\r', 27, Up}, {13, 27, up}},
    };
    for (const auto& c : cases) EXPECT_EQ(con::decode_keys(c.input, c.utf8), c.keys) << c.what;
}

TEST(TerminalKeys, CommonSequencesAreEscapeSequencesOfKeysWeRead) {
    std::set<std::string> seen;
    std::map<std::string, int> by_bytes;
    for (const auto& k : con::common_key_sequences()) {
        const std::string bytes = k.bytes;
        EXPECT_TRUE(seen.insert(bytes).second) << "twice: " << bytes.substr(1);
        EXPECT_GE(bytes.size(), 3u);
        EXPECT_EQ(bytes[0], '\x1b');
        EXPECT_NE(con::key_from_function(k.code), 0) << bytes.substr(1);
        by_bytes[bytes] = con::key_from_function(k.code);
    }
    // What tmux sends for Home and End whatever the pane's terminal type.
    EXPECT_EQ(by_bytes["\x1b[1~"], ext(71));
    EXPECT_EQ(by_bytes["\x1b[4~"], ext(79));
    EXPECT_EQ(by_bytes["\x1b[6~"], ext(81));
    EXPECT_EQ(by_bytes["\x1bOB"], ext(80));
}

TEST(TerminalGlyphs, NarrowTerminalGlyphs) {
    struct Case {
        unsigned char byte;
        char ch;
        bool line_drawing;
    } cases[] = {
        {0, ' ', false},   {' ', ' ', false}, {'A', 'A', false}, {'~', '~', false},
        {7, '?', false},   {13, '?', false},  {27, '?', false},  {127, '?', false},
        {130, '?', false}, {255, '?', false}, {201, 'l', true},  {187, 'k', true},
        {200, 'm', true},  {188, 'j', true},  {205, 'q', true},  {186, 'x', true},
        {196, 'q', true},  {179, 'x', true},  {218, 'l', true},  {197, 'n', true},
        {206, 'n', true},  {204, 't', true},  {185, 'u', true},  {202, 'v', true},
        {203, 'w', true},  {178, 'a', true},  {176, 'a', true},  {219, '0', true},
    };
    for (const auto& c : cases) {
        const con::NarrowGlyph g = con::narrow_glyph(c.byte);
        EXPECT_EQ(g.ch, c.ch) << "byte " << int{c.byte};
        EXPECT_EQ(g.line_drawing, c.line_drawing) << "byte " << int{c.byte};
    }
}

// No byte reaches a narrow terminal as a control code, and every frame or
// line piece of code page 437 has its line-drawing form.
TEST(TerminalGlyphs, EveryByteIsPrintableAndEveryFramePieceDrawn) {
    for (int b = 0; b < 256; ++b) {
        const con::NarrowGlyph g = con::narrow_glyph(static_cast<unsigned char>(b));
        EXPECT_GE(g.ch, 32) << "byte " << b;
        EXPECT_LT(g.ch, 127) << "byte " << b;
        const char32_t glyph = text::cp437_glyph(static_cast<unsigned char>(b));
        const bool frame_piece = glyph >= 0x2500 && glyph <= 0x257F;
        if (frame_piece) {
            EXPECT_TRUE(g.line_drawing) << "byte " << b;
        }
    }
}

}  // namespace
