// The terminal's answers and mouse reports are picked out of the input
// wherever they come and never reach the keys; everything else does, in
// order, including an Escape typed alone or as the start of a key.
#include "screen/console/answer_scanner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/console/keys.hpp"

namespace {

// What one whole input leaves behind: the bytes passed on as keys, in order, whether an answer was
// seen, and the style it gave, or -1 for none.
struct Scanned {
    std::string keys;
    bool answered;
    int style;
};

// What came out of a run of input: the keys, each mouse event among them as
// a '#', and the events in order.
struct Output {
    Scanned scanned;
    std::vector<int> events;
    con::AnswerScanner::ModeReport mode;
};

// Feeds input; each '|' stands for a pause, when no more input is waiting.
Output scan_all(const std::string& input) {
    con::AnswerScanner scanner;
    Output out;
    auto take = [&out](const con::AnswerScanner::Keys& k) {
        out.scanned.keys.append(reinterpret_cast<const char*>(k.bytes),
                                static_cast<std::size_t>(k.count));
        if (k.mouse) {
            out.scanned.keys += '#';
            out.events.push_back(k.mouse);
        }
    };
    for (const char c : input)
        take(c == '|' ? scanner.flush() : scanner.feed(static_cast<unsigned char>(c)));
    take(scanner.flush());
    out.scanned.answered = scanner.answered();
    out.scanned.style = scanner.style();
    out.mode = scanner.mode_report();
    return out;
}

Scanned scan(const std::string& input) {
    return scan_all(input).scanned;
}

const std::string kStyle2 = "\x1bP1$r2 q\x1b\\";
const std::string kAttributes = "\x1b[?62;22c";

// The pause cases mark where the scanner becomes sure. After ESC P alone a pause gives the bytes
// back as keys, but after ESC P 1 $ or ESC [ ? it goes on holding them. The last case has no
// device attributes and is still answered, so a style report is enough by itself. A refused
// request or a style of 9 leaves the style at -1, and the attributes that follow still count as
// the answer.
TEST(AnswerScanner, AnswersAreTakenAndKeysPass) {
    struct Case {
        const char* what;
        std::string input;
        Scanned expected;
    } cases[] = {
        {"keys alone", "ab\r", {"ab\r", false, -1}},
        {"the style, then device attributes", kStyle2 + kAttributes, {"", true, 2}},
        {"device attributes alone: the request is unknown", kAttributes, {"", true, -1}},
        {"DEC's numbering of a valid request", "\x1bP0$r4 q\x1b\\" + kAttributes, {"", true, 4}},
        {"a request refused", "\x1bP0$r\x1b\\" + kAttributes, {"", true, -1}},
        {"a bare device-attributes answer", "\x1b[?c", {"", true, -1}},
        {"amid keys", "a" + kStyle2 + "b" + kAttributes + "c", {"abc", true, 2}},
        {"split by a pause", "\x1bP1$r6 q|\x1b\\" + kAttributes, {"", true, 6}},
        {"another string is dropped", "\x1bP>foo\x1b\\x", {"x", false, -1}},
        {"held on over a pause once sure", "\x1bP1$|r3 q\x1b\\|" + kAttributes, {"", true, 3}},
        {"attributes held on over a pause", "\x1b[?|62c", {"", true, -1}},
        {"a style out of range is no style", "\x1bP1$r9 q\x1b\\" + kAttributes, {"", true, -1}},
        {"a string too long to hold is dropped",
         "\x1bP" + std::string(60, 'x') + "\x1b\\k",
         {"k", false, -1}},
        {"Escape typed alone",
         "\x1b|a",
         {"\x1b"
          "a",
          false, -1}},
        {"Escape twice", "\x1b\x1b|", {"\x1b\x1b", false, -1}},
        {"Alt and a letter", "\x1bx", {"\x1bx", false, -1}},
        {"Alt and P, then a pause", "\x1bP|q", {"\x1bPq", false, -1}},
        {"a key sequence the library left as bytes", "\x1b[1;5D", {"\x1b[1;5D", false, -1}},
        {"ESC [ ? then no answer", "\x1b[?1x", {"\x1b[?1x", false, -1}},
        {"Escape before an answer", "\x1b" + kStyle2, {"\x1b", true, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scanned s = scan(c.input);
        EXPECT_EQ(s.keys, c.expected.keys);
        EXPECT_EQ(s.answered, c.expected.answered);
        EXPECT_EQ(s.style, c.expected.style);
    }
}

// Device attributes as terminals of many kinds answer them, some longer than
// what the scanner holds back: each is taken whole, and the lone Escape, the
// arrow and the letter typed after it come out exactly as typed.
TEST(AnswerScanner, DeviceAttributesOfAnyLength) {
    const std::string sixty_four = "\x1b[?" + std::string(56, '1') + ";2;3c";
    std::string two_hundred = "\x1b[?";
    for (int i = 0; i < 97; ++i) two_hundred += "1;";
    two_hundred += "12c";
    const struct {
        const char* terminal;
        std::string answer;
    } cases[] = {
        {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
        {"VTE", "\x1b[?65;1;9c"},
        {"kitty", "\x1b[?62;c"},
        {"Konsole", "\x1b[?62;22c"},
        {"tmux, screen", "\x1b[?1;2c"},
        {"st, alacritty", "\x1b[?6c"},
        {"Windows Terminal", "\x1b[?61;6;7;14;21;22;23;24;28;32;42c"},
        {"64 bytes", sixty_four},
        {"200 bytes", two_hundred},
    };
    ASSERT_EQ(cases[0].answer.size(), 35u);
    ASSERT_EQ(sixty_four.size(), 64u);
    ASSERT_EQ(two_hundred.size(), 200u);
    const std::string typed = "\x1b|\x1b[Ax";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        // Whole; after the style; after a key and split by a pause once it
        // can only be an answer (ESC [ ?).
        const std::size_t half = std::max<std::size_t>(3, c.answer.size() / 2);
        for (const std::string& input :
             {c.answer + typed, kStyle2 + c.answer + typed,
              std::string("q").append(c.answer, 0, half).append("|").append(c.answer, half) +
                  typed}) {
            const Scanned s = scan(input);
            EXPECT_EQ(s.keys, input[0] == 'q' ? "q\x1b\x1b[Ax" : "\x1b\x1b[Ax");
            EXPECT_TRUE(s.answered);
        }
    }
}

// Bytes that begin like an answer and then cannot be one are keys; past
// what is held they can be no key, and are dropped with the answer.
TEST(AnswerScanner, WhatIsNoAnswer) {
    const struct {
        const char* what;
        std::string input;
        std::string keys;
    } cases[] = {
        {"a letter after the parameters", "\x1b[?1x", "\x1b[?1x"},
        {"a mode's state without its $", "\x1b[?1007;1y", "\x1b[?1007;1y"},
        {"cut short by Escape", "\x1b[?1;2\x1b[A", "\x1b[?1;2\x1b[A"},
        {"too long, then no answer", "\x1b[?" + std::string(40, '1') + "x" + "k", "k"},
        {"a bad SGR report", "\x1b[<0;1Mk", "\x1b[<0;1Mk"},
        {"ESC [ M cut by a pause", "\x1b[M |k", "\x1b[M k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scan(c.input).keys, c.keys);
    }
}

// A mode's state is read from its report (DECRPM), never typed.
TEST(AnswerScanner, ModeReports) {
    const struct {
        std::string input;
        int mode, state;
    } cases[] = {
        {"\x1b[?1007;1$y", 1007, 1}, {"\x1b[?1007;2$y", 1007, 2}, {"\x1b[?1007;0$y", 1007, 0},
        {"\x1b[?1000;4$y", 1000, 4}, {"\x1b[?62;22c", -1, -1},  // device attributes say nothing of
                                                                // a mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Output out = scan_all("a" + c.input + "b");
        EXPECT_EQ(out.scanned.keys, "ab");
        EXPECT_EQ(out.mode.mode, c.mode);
        EXPECT_EQ(out.mode.state, c.state);
    }
}

// Mouse reports, SGR and X10, are taken whole wherever they come: a left
// press and a wheel notch are events, a release, motion and other buttons
// nothing.
TEST(AnswerScanner, MouseReports) {
    using namespace key::mouse;
    auto x10 = [](int buttons, int col, int row) {
        return std::string("\x1b[M") + static_cast<char>(32 + buttons) +
               static_cast<char>(32 + col) + static_cast<char>(32 + row);
    };
    const struct {
        const char* what;
        std::string input;
        std::string keys;
        std::vector<int> events;
    } cases[] = {
        {"SGR press and release", "\x1b[<0;26;7M\x1b[<0;26;7m", "#", {press(26, 7)}},
        {"SGR wheel", "\x1b[<65;3;3M\x1b[<64;3;3M", "##", {kWheelDown, kWheelUp}},
        {"SGR with Shift", "\x1b[<4;5;6M", "#", {press(5, 6)}},
        {"SGR right button, motion", "\x1b[<2;5;6M\x1b[<32;5;6M\x1b[<35;5;6M", "", {}},
        {"SGR amid keys", "a\x1b[<0;1;1Mb", "a#b", {press(1, 1)}},
        {"SGR split by a pause", "\x1b[<0;1|0;2|0M", "#", {press(10, 20)}},
        {"a late release, then Escape alone", "\x1b[<0;9;9m\x1b|", "\x1b", {}},
        {"X10 press and release", x10(0, 26, 7) + x10(3, 26, 7), "#", {press(26, 7)}},
        {"X10 wheel", x10(64, 1, 1) + x10(65, 1, 1), "##", {kWheelUp, kWheelDown}},
        {"X10 beyond column 223 reads no cell", x10(0, -32, 5) + "k", "k", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Output out = scan_all(c.input);
        EXPECT_EQ(out.scanned.keys, c.keys);
        EXPECT_EQ(out.events, c.events);
    }
}

// The keys are checked too, because a report has to be taken out whole: a digit or q left over
// would look like typing.
TEST(AnswerScanner, EverySixStyles) {
    for (int style = 1; style <= 6; ++style) {
        const Scanned s = scan("\x1bP1$r" + std::to_string(style) + " q\x1b\\" + kAttributes);
        EXPECT_EQ(s.style, style);
        EXPECT_EQ(s.keys, "");
    }
}

// Counts the bytes let out and the bytes withheld after each step. ESC and [ could still open an
// answer, so both wait; A rules that out, and the single call returns all three.
TEST(AnswerScanner, HoldsOnlyWhileAnAnswerMayBeComing) {
    con::AnswerScanner scanner;
    EXPECT_EQ(scanner.feed('a').count, 1);
    EXPECT_EQ(scanner.held(), 0);
    EXPECT_EQ(scanner.feed(0x1b).count, 0);
    EXPECT_EQ(scanner.held(), 1);
    EXPECT_EQ(scanner.feed('[').count, 0);
    EXPECT_EQ(scanner.held(), 2);
    EXPECT_EQ(scanner.feed('A').count, 3);  // not an answer: ESC [ A are keys
    EXPECT_EQ(scanner.held(), 0);
}

}  // namespace
