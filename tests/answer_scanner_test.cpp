// The terminal's answers to the cursor-style request are picked out of the
// input wherever they come and never reach the keys; everything else does,
// in order, including an Escape typed alone or as the start of a key.
#include "screen/console/answer_scanner.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// What one whole input leaves behind: the bytes passed on as keys, in order, whether an answer was
// seen, and the style it gave, or -1 for none.
struct Scanned {
    std::string keys;
    bool answered;
    int style;
};

// Feeds input; each '|' stands for a pause, when no more input is waiting.
Scanned scan(const std::string& input) {
    con::AnswerScanner scanner;
    std::string keys;
    // One step may release no byte or several, so the count decides how much is taken.
    auto take = [&keys](const con::AnswerScanner::Keys& k) {
        keys.append(reinterpret_cast<const char*>(k.bytes), static_cast<std::size_t>(k.count));
    };
    // Because '|' is the pause, it can never be fed as a key itself.
    for (const char c : input)
        take(c == '|' ? scanner.flush() : scanner.feed(static_cast<unsigned char>(c)));
    // Each input ends as if a pause followed, which lets out bytes still withheld, such as a lone
    // Escape at the end.
    take(scanner.flush());
    return {keys, scanner.answered(), scanner.style()};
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
