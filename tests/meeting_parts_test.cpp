// Records shared out between a front and a back side: where each take lands,
// and that two sides taking at once split the records into two runs that
// hold each record once.
#include "data/meeting_parts.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<int, int>;

struct TakeCase {
    const char* what;
    int total;
    int front_end;
    std::vector<std::pair<bool, Range>> takes;  // front or back, and what it takes
};
void PrintTo(const TakeCase& c, std::ostream* os) {
    *os << c.what;
}

constexpr bool kFront = true, kBack = false;

class MeetingTakes : public ::testing::TestWithParam<TakeCase> {};

TEST_P(MeetingTakes, EachSideTakesTheNextChunkOfItsEnd) {
    const TakeCase& c = GetParam();
    core::MeetingParts parts(c.total, c.front_end);
    for (std::size_t i = 0; i < c.takes.size(); ++i)
        EXPECT_EQ(parts.take(c.takes[i].first), c.takes[i].second) << "take " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeetingTakes,
    ::testing::Values(
        TakeCase{"the sides meet inside a chunk",
                 1200,
                 1200,
                 {{kFront, {0, 512}},
                  {kBack, {688, 1200}},
                  {kFront, {512, 688}},
                  {kBack, {688, 688}},
                  {kFront, {688, 688}}}},
        TakeCase{
            "the back takes the last chunk short",
            1200,
            1200,
            {{kFront, {0, 512}}, {kBack, {688, 1200}}, {kBack, {512, 688}}, {kFront, {512, 512}}}},
        TakeCase{"the front stops at its end, the back takes the rest",
                 1000,
                 300,
                 {{kFront, {0, 300}},
                  {kFront, {300, 300}},
                  {kBack, {488, 1000}},
                  {kBack, {300, 488}},
                  {kBack, {300, 300}}}},
        TakeCase{"the back alone takes everything from the last chunk down",
                 600,
                 600,
                 {{kBack, {88, 600}}, {kBack, {0, 88}}, {kBack, {0, 0}}, {kFront, {0, 0}}}},
        TakeCase{"no records", 0, 0, {{kFront, {0, 0}}, {kBack, {0, 0}}}}));

// Both sides take at once until nothing is left: the front's chunks follow
// each other from record 0, the back's go down from the last, and the two
// meet with no record taken twice or left out.
TEST(MeetingParts, TwoSidesAtOnceSplitTheRecordsIntoTwoRuns) {
    constexpr int kTotal = 40000;
    for (int round = 0; round < 50; ++round) {
        core::MeetingParts parts(kTotal, kTotal);
        std::vector<Range> front, back;
        const auto take_all = [&parts](bool side, std::vector<Range>& taken) {
            for (Range r = parts.take(side); r.first < r.second; r = parts.take(side))
                taken.push_back(r);
        };
        std::thread other(take_all, kBack, std::ref(back));
        take_all(kFront, front);
        other.join();
        int next = 0;
        for (const Range& r : front) {
            ASSERT_EQ(r.first, next) << "round " << round;
            next = r.second;
        }
        int down = kTotal;
        for (const Range& r : back) {
            ASSERT_EQ(r.second, down) << "round " << round;
            down = r.first;
        }
        EXPECT_EQ(next, down) << "round " << round;
    }
}

}  // namespace
