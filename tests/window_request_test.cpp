// The window's size asked for a taller screen and asked back on every way
// out, unless the reader chose a size meanwhile.
#include "screen/console/window_request.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using con::Extent;

// The sequence puts rows before columns, the reverse of Extent: 8;50;80 asks for 50 rows of 80
// columns, which is Extent{80, 50}.
const std::string kGrow = "\x1b[8;50;80t";
const std::string kBack = "\x1b[8;24;80t";

struct Step {
    enum { Rows, Resized, GiveBack, Again } what;
    // For Rows only a is read and b stays 0.
    int a, b;              // rows for Rows; cols and rows for the others
    // A Resized step never compares it, so the empty string there is only a filler.
    std::string expected;  // what is sent; for Resized, nothing is
};

// Each case runs its steps in order on one fresh WindowRequest, so what a step expects depends on
// all the steps before it.
TEST(WindowRequest, AsksAndGivesBack) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Extent start = Extent{80, 24};
    } cases[] = {
        {"grown and given back as the screen ends",
         {{Step::Rows, 50, 0, kGrow},
          {Step::Resized, 80, 50, ""},
          {Step::GiveBack, 80, 50, kBack},
          {Step::Rows, 25, 0, kBack},
          {Step::GiveBack, 80, 24, ""}}},
        {"a tall enough window is not asked",
         {{Step::Rows, 50, 0, ""}, {Step::GiveBack, 80, 50, ""}, {Step::Rows, 25, 0, ""}},
         Extent{80, 50}},
        {"refused: the window stays as it was",
         {{Step::Rows, 50, 0, kGrow}, {Step::GiveBack, 80, 24, ""}, {Step::Rows, 25, 0, ""}}},
        {"capped short of 50 rows by a screen",
         {{Step::Rows, 50, 0, kGrow},
          {Step::Resized, 80, 40, ""},
          {Step::GiveBack, 80, 40, kBack},
          {Step::Rows, 25, 0, kBack}}},
        {"the reader's own size is left alone",
         {{Step::Rows, 50, 0, kGrow},
          {Step::Resized, 80, 50, ""},
          {Step::Resized, 100, 40, ""},
          {Step::GiveBack, 100, 40, ""},
          {Step::Again, 100, 40, ""},
          {Step::Rows, 25, 0, ""}}},
        {"a suspend gives back, the return grows again",
         {{Step::Rows, 50, 0, kGrow},
          {Step::Resized, 80, 50, ""},
          {Step::GiveBack, 80, 50, kBack},
          {Step::Resized, 80, 24, ""},
          {Step::Again, 80, 24, kGrow},
          {Step::Again, 80, 50, kGrow},
          {Step::Resized, 80, 50, ""},
          {Step::Rows, 25, 0, kBack}}},
        {"nothing to grow again once the screen ended",
         {{Step::Rows, 50, 0, kGrow},
          {Step::Resized, 80, 50, ""},
          {Step::Rows, 25, 0, kBack},
          {Step::Again, 80, 24, ""}}},
        {"never fewer columns than the screen's, nor than the window's",
         {{Step::Rows, 50, 0, "\x1b[8;50;80t"}},
         Extent{60, 24}},
        {"a wider window keeps its columns",
         {{Step::Rows, 50, 0, "\x1b[8;50;120t"},
          {Step::Resized, 120, 50, ""},
          {Step::Rows, 25, 0, "\x1b[8;30;120t"}},
         Extent{120, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con::WindowRequest w;
        // The size the window has as far as Rows steps know. Sending a request does not change it,
        // only a Resized step does, so a case with no Resized after its request plays a terminal
        // that refused.
        Extent now = c.start;
        for (const Step& s : c.steps) {
            switch (s.what) {
                case Step::Rows:
                    EXPECT_EQ(w.screen_rows(s.a, now), s.expected);
                    break;
                case Step::Resized:
                    // Set before the call so that later Rows steps pass the new size: after
                    // Resized 80, 50 a Rows 25 step asks with 50 rows on the window.
                    now = Extent{s.a, s.b};
                    w.resized(now);
                    break;
                case Step::GiveBack:
                    // The size comes from the step and now is left as it was. In the first case
                    // Rows 25 therefore still passes 80 by 50 after the give back, and kBack is
                    // expected a second time.
                    EXPECT_EQ(w.give_back(Extent{s.a, s.b}), s.expected);
                    break;
                case Step::Again:
                    // The suspend case expects kGrow twice, at 24 rows and again at 50, since no
                    // Resized came between to confirm the first request.
                    EXPECT_EQ(w.again(Extent{s.a, s.b}), s.expected);
                    break;
            }
        }
    }
}

}  // namespace
