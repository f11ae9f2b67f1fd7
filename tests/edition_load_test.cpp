// A reader session while builds alternate two editions of the pair under
// it, some of them killed half-way: every card and every listing the session
// shows is wholly one edition, or the box of a pair being replaced. The
// session answers for a few seconds, driven by what its screen shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "edition_screens.hpp"
#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "shell/run.hpp"
#include "support/harness.hpp"

namespace {

// ANA is in both editions, filed under another city; the Lima listing of
// each holds other persons.
const std::string kEditionA = "idno,name,city\n980001,ANA,LIMA\n980002,BO,LIMA\n";
const std::string kEditionB =
    "idno,name,city\n980001,ANA,CUSCO\n980002,BO,CUSCO\n980003,CY,LIMA\n980004,DI,CUSCO\n"
    "980005,EVA,LIMA\n";
const std::set<std::string> kWholeCards = {"ANA/LIMA", "ANA/CUSCO"};
const std::vector<std::string> kListingA = {"ANA", "BO"}, kListingB = {"CY", "EVA"};
const std::set<std::string> kReplacingBoxes = {"Cannot open Q.I.D record file!",
                                               "Cannot open directory record file!"};

constexpr auto kSessionTime = std::chrono::seconds(3);

// Builds the two editions in turn into the current folder until the file
// "stop" appears; every third build is killed at one of its steps. In a
// process of its own, which ends here.
[[noreturn]] void build_on_and_on() {
    const char* const faults[] = {"during-write:KILL", "before-renames:KILL",
                                  "between-renames:KILL", "after-renames:KILL"};
    int builds = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists("stop") && std::chrono::steady_clock::now() < give_up) {
        rectest::Launch build{
            {"build", builds % 2 ? "b.csv" : "a.csv", "--year", "98", "--out", "."}};
        if (builds % 3 == 2)
            build.env.push_back(std::string("EQLS_REC_TEST_FAULT=") + faults[builds / 3 % 4]);
        rectest::run(build);
        ++builds;
    }
    rectest::spit("builds", std::to_string(builds));
    ::_exit(0);
}

class EditionLoad : public test::ConsoleTest {
protected:
    std::string row_text(int r) const { return test::text(screen, r); }
    bool shows(int r, const char* text) const {
        return row_text(r).find(text) != std::string::npos;
    }
    // The next keys for what the screen shows, at each read when the keys
    // given before are used up.
    void answer() {
        if (keys.remaining() > 0) return;
        if (shows(11, "!ERROR!")) {
            boxes.push_back(edition::trimmed(test::text(screen, 12, 22, 58)));
            keys.type(" ");
        } else if (const std::string card = edition::card(screen); !card.empty()) {
            cards.push_back(card);
            card_shown = true;
            keys.type(" ");
        } else if (edition::report_ends(screen)) {
            listings.push_back(edition::listed(screen));
            keys.type(" ");
        } else if (shows(13, "Press Page Down key")) {
            keys.type("ANA\r");
        } else if (shows(13, "Press Page Down Key")) {
            keys.type("LIMA\r");
        } else if (shows(6, "Search record")) {
            keys.keys({card_shown ? key::Escape : 'N'});
            card_shown = false;
        } else if (shows(7, "1. Search person record")) {
            if (builder == 0) {
                builder = ::fork();
                if (builder == 0) build_on_and_on();
                until = std::chrono::steady_clock::now() + kSessionTime;
            }
            if (std::chrono::steady_clock::now() < until) keys.keys({++features % 2 ? '1' : '2'});
        }
    }

    std::vector<std::string> cards, boxes;
    std::vector<std::vector<std::string>> listings;
    bool card_shown = false;
    int features = 0;
    pid_t builder = 0;
    std::chrono::steady_clock::time_point until;
};

TEST_F(EditionLoad, EveryAnswerIsWhollyOneEdition) {
    rectest::spit("a.csv", kEditionA);
    rectest::spit("b.csv", kEditionB);
    ASSERT_EQ(rectest::run({{"build", "a.csv", "--year", "98", "--out", "."}}).status, 0);
    keys.on_read = [this] { answer(); };
    keys.type(" ");  // the title screen
    run_program(screen, keys);
    ASSERT_GT(builder, 0) << "the session never reached the main menu";
    rectest::spit("stop", "");
    int status = 0;
    ASSERT_EQ(::waitpid(builder, &status, 0), builder);
    const int builds = std::stoi(rectest::slurp("builds"));

    int a = 0, b = 0;
    for (const std::string& card : cards) EXPECT_TRUE(kWholeCards.count(card)) << card;
    for (const auto& listing : listings) {
        a += listing == kListingA;
        b += listing == kListingB;
        EXPECT_TRUE(listing == kListingA || listing == kListingB)
            << testing::PrintToString(listing);
    }
    for (const std::string& box : boxes) EXPECT_TRUE(kReplacingBoxes.count(box)) << box;
    // The session saw both editions: the builds ran while it read.
    const std::string counts = std::to_string(builds) + " builds; " + std::to_string(cards.size()) +
                               " cards, " + std::to_string(listings.size()) + " listings, " +
                               std::to_string(boxes.size()) + " boxes";
    EXPECT_GT(a, 0) << counts;
    EXPECT_GT(b, 0) << counts;
}

}  // namespace
