// The mouse modes the program sets on the terminal, and what every exit and
// suspend gives back.
#include "screen/console/mouse_modes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test drives a MouseModes object and compares the strings it returns, which hold the escape
// sequences due at that moment; an empty string means nothing is to be sent. A report on mode 1007
// counts only after ask(). give_back() returns what undoes the modes now in force, and resume()
// what sets them again.
const std::string kAsk = "\x1b[?1007$p";
const std::string kOn = "\x1b[?1000h\x1b[?1006h";
// The reverse order of kOn: 1006 goes off before 1000. Whole strings are compared, so the order
// counts.
const std::string kOff = "\x1b[?1006l\x1b[?1000l";
const std::string kTranslationOff = "\x1b[?1007l";
const std::string kTranslationOn = "\x1b[?1007h";

TEST(MouseModes, TheTranslationIsGivenBackAsTheTerminalHadIt) {
    struct Case {
        const char* what;
        int mode, state;
        std::string sent;  // on the report
        std::string back;  // on an exit
    } cases[] = {
        {"set: switched off, and on again", 1007, 1, kTranslationOff, kTranslationOn},
        {"reset already: left alone", 1007, 2, "", ""},
        {"unknown to the terminal", 1007, 0, "", ""},
        {"set for good", 1007, 3, "", ""},
        {"another mode's report", 1000, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con::MouseModes m(true);
        EXPECT_EQ(m.ask(), kAsk);
        EXPECT_EQ(m.ask(), "");  // asked once
        EXPECT_EQ(m.reported(c.mode, c.state), c.sent);
        EXPECT_EQ(m.give_back(), c.back);
        EXPECT_EQ(m.resume(), c.sent);
        // After a report on mode 1000 the question about 1007 is still open, so the check is left
        // out there.
        if (c.mode == 1007) {
            EXPECT_EQ(m.reported(1007, 1), "") << "a later report changes nothing";
        }
    }
}

TEST(MouseModes, NoAnswerNoChange) {
    con::MouseModes m(true);
    EXPECT_EQ(m.reported(1007, 1), "") << "not asked";
    m.ask();
    EXPECT_EQ(m.give_back(), "");
}

TEST(MouseModes, ReportsOnlyWhileAWaitTakesThem) {
    con::MouseModes m(true);
    EXPECT_EQ(m.want_reports(false), "");
    EXPECT_EQ(m.want_reports(true), kOn);
    EXPECT_EQ(m.want_reports(true), "");
    EXPECT_EQ(m.give_back(), kOff);
    EXPECT_EQ(m.resume(), kOn);
    m.ask();
    m.reported(1007, 1);
    EXPECT_EQ(m.give_back(), kOff + kTranslationOn);
    // give_back() did not forget that reports were on, so ending the wait still switches them off;
    // after that only the translation is left to give back.
    EXPECT_EQ(m.want_reports(false), kOff);
    EXPECT_EQ(m.give_back(), kTranslationOn);
    EXPECT_EQ(m.resume(), kTranslationOff);
}

TEST(MouseModes, NoMouseAsksForNoReports) {
    con::MouseModes m(false);
    EXPECT_EQ(m.want_reports(true), "");
    EXPECT_EQ(m.give_back(), "");
    EXPECT_EQ(m.ask(), kAsk);  // the wheel's translation is still switched off
    EXPECT_EQ(m.reported(1007, 1), kTranslationOff);
}

}  // namespace
