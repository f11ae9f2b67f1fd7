// One reader session while the pair is rebuilt: each feature reads one
// edition. A rebuild between two features is seen whole by the next one (a
// person past the old count is found, a listing holds every entry of the
// new edition); a rebuild while a feature runs is not seen by it. The
// session runs through the start-up, the main menu and the real openers on
// the cell model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition_screens.hpp"
#include "record_writer.hpp"
#include "shell/run.hpp"
#include "support/harness.hpp"

namespace {

constexpr int Enter = key::Enter;
constexpr int Esc = key::Escape;

std::vector<recwriter::Person> persons(
    const std::vector<std::pair<std::string, std::string>>& name_city) {
    std::vector<recwriter::Person> list;
    int n = 1;
    for (const auto& [name, city] : name_city)
        list.push_back(recwriter::person(
            {{"idno", "98000" + std::to_string(n++)}, {"name", name}, {"city", city}}));
    return list;
}

// The old edition files BO under Lima; the new one has more persons, BO
// under Cusco, and a bigger directory.
const auto kOld = persons({{"ANA", "LIMA"}, {"BO", "LIMA"}});
const auto kNew =
    persons({{"ANA", "LIMA"}, {"BO", "CUSCO"}, {"CY", "LIMA"}, {"DI", "CUSCO"}, {"EVA", "LIMA"}});
const std::vector<std::string> kOldDirectories = {"LIMA"};
const std::vector<std::string> kNewDirectories = {"ATLANTIS", "CUSCO", "LIMA"};

std::vector<int> typed(const std::string& text) {
    return {text.begin(), text.end()};
}

// The card of name, then the listing of directory, each left with a key.
std::vector<int> card_then_listing(const std::string& name, const std::string& directory) {
    std::vector<int> keys = {'1', 'N'};
    for (int k : typed(name)) keys.push_back(k);
    keys.insert(keys.end(), {Enter, ' ', Esc, '2'});
    for (int k : typed(directory)) keys.push_back(k);
    keys.insert(keys.end(), {Enter, ' '});
    return keys;
}

// What the session showed: each card's name and city, each listing's names.
struct Shown {
    std::vector<std::string> cards;
    std::vector<std::vector<std::string>> listings;
};

class Edition : public test::ConsoleTest {
protected:
    // Runs the session over the old pair and rebuilds the pair before its
    // key read number `at` (from 0, the title screen's).
    Shown session(const std::vector<int>& script, int at) {
        reset_globals();
        make_files(kOld, kOldDirectories);
        Shown shown;
        bool rebuilt = false;
        const int first = keys.reads;
        keys.on_read = [&] {
            if (edition::report_ends(screen)) shown.listings.push_back(edition::listed(screen));
            if (const std::string card = edition::card(screen); !card.empty())
                shown.cards.push_back(card);
            if (!rebuilt && keys.reads - first == at) {
                rebuilt = true;
                std::string why;
                ASSERT_TRUE(recwriter::write_file("mas98.rec", recwriter::person_file(kNew), why));
                ASSERT_TRUE(recwriter::write_file("sub98.rec",
                                                  recwriter::directory_file(kNewDirectories), why));
            }
        };
        keys.keys({' '});
        for (int k : script) keys.keys({k});
        run_program(screen, keys);
        EXPECT_TRUE(rebuilt);
        return shown;
    }
};

TEST_F(Edition, EachFeatureReadsOneEdition) {
    const std::vector<int> first = card_then_listing("BO", "LIMA");
    const struct {
        const char* what;
        std::vector<int> script;
        int rebuild_at_read;  // the key read before which the pair is rebuilt
        Shown expected;
    } cases[] = {
        {"between two features: the next sees it whole",
         [&] {
             auto s = first;
             for (int k : card_then_listing("DI", "LIMA")) s.push_back(k);
             for (int k : card_then_listing("BO", "CUSCO")) s.push_back(k);
             return s;
         }(),
         1 + static_cast<int>(first.size()),  // the main menu's
         {{"BO/LIMA", "DI/CUSCO", "BO/CUSCO"},
          {{"ANA", "BO"}, {"ANA", "CY", "EVA"}, {"BO", "DI"}}}},
        {"while the card's name is typed: not seen by that card",
         card_then_listing("BO", "LIMA"),
         3,  // the name's first letter
         {{"BO/LIMA"}, {{"ANA", "CY", "EVA"}}}},
        {"while the listing's directory is typed: not seen by that listing",
         card_then_listing("BO", "LIMA"),
         9,  // the directory's first letter
         {{"BO/LIMA"}, {{"ANA", "BO"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown shown = session(c.script, c.rebuild_at_read);
        EXPECT_EQ(shown.cards, c.expected.cards);
        EXPECT_EQ(shown.listings, c.expected.listings);
    }
}

}  // namespace
