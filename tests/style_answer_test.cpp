// Which cursor style the exits give back, from what the terminal answered,
// and how long a read waits for the rest of an answer.
#include "screen/console/style_answer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

void type(con::StyleAnswer& a, const std::string& bytes) {
    for (const char c : bytes) a.take(static_cast<unsigned char>(c));
}

TEST(StyleAnswer, WhatTheExitsGiveBack) {
    struct Case {
        const char* what;
        bool asked;
        std::string input;
        int waited;  // the style a first exit's wait gave back, or kNoStyle
        int changed, unchanged;
    } cases[] = {
        {"not asked", false, "", con::kNoStyle, 0, con::kNoStyle},
        {"asked, nothing yet", true, "", con::kNoStyle, con::kAwaitStyle, con::kNoStyle},
        {"the style reported", true, "\x1bP1$r5 q\x1b\\\x1b[?1;2c", con::kNoStyle, 5,
         con::kNoStyle},
        {"the request unknown", true, "\x1b[?1;2c", con::kNoStyle, 0, con::kNoStyle},
        {"a wait gave up", true, "", 0, 0, con::kNoStyle},
        {"an answer after the wait", true, "\x1bP1$r3 q\x1b\\", 0, 3, con::kNoStyle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con::StyleAnswer a;
        if (c.asked) {
            EXPECT_TRUE(a.ask());
            EXPECT_FALSE(a.ask());  // one request in a session
        }
        if (c.waited != con::kNoStyle) a.waited(c.waited);
        type(a, c.input);
        EXPECT_FALSE(a.has_key());
        EXPECT_EQ(a.give_back(true), c.changed);
        EXPECT_EQ(a.give_back(false), c.unchanged);
    }
}

TEST(StyleAnswer, KeysComeThroughInOrderAndReadsWaitOnlyForAnAnswer) {
    constexpr int kDelay = 25;
    con::StyleAnswer a;
    EXPECT_EQ(a.read_timeout(kDelay), -1);
    a.take(0x1b);
    EXPECT_EQ(a.read_timeout(kDelay), 0);  // an Escape key unless more is there
    EXPECT_FALSE(a.has_key());
    a.pause();
    ASSERT_TRUE(a.has_key());
    EXPECT_EQ(a.next_key(), 0x1b);
    type(a, "\x1bP");
    EXPECT_EQ(a.read_timeout(kDelay), kDelay);  // Alt-P, or an answer's start
    a.take(0402);                               // a function key ends it
    EXPECT_EQ(a.next_key(), 0x1b);
    EXPECT_EQ(a.next_key(), 'P');
    EXPECT_EQ(a.next_key(), 0402);
    type(a, "\x1bP1$");
    EXPECT_EQ(a.read_timeout(kDelay), -1);  // only an answer starts so
    type(a, "r2 q\x1b\\x");
    EXPECT_EQ(a.next_key(), 'x');
    EXPECT_FALSE(a.has_key());
}

}  // namespace
