// What the lookup and card tests share: the screen as it stood at every key
// read, the error messages shown, and person files made in a few lines.
#pragma once

#include <string>
#include <vector>

#include "common.hpp"
#include "support/harness.hpp"

namespace test {

// The screen and the cursor as they were when one key was read.
struct Shot {
    con::Screen screen;
    int cursor_col = 0;
    int cursor_row = 0;
    int cursor_shape = 0;
    bool person_open = false;
    bool directory_open = false;
    bool mouse = false;  // the wait takes the mouse

    const con::Cell& cell(int col, int row) const { return screen.cell(col, row); }
    std::string row(int r, int from = 1, int to = 80) const { return text(screen, r, from, to); }
    // Whether row r shows text from column col on.
    bool shows(int r, int col, const std::string& text) const {
        return row(r, col, col + static_cast<int>(text.size()) - 1) == text;
    }
    // Whether the personal data card's frame is on the screen.
    bool shows_card() const { return cell(2, 2).ch == 201 && cell(79, 2).ch == 187; }
    // The error box's message, or empty when no error box is on the screen.
    std::string error_message() const {
        if (cell(21, 11).ch != 201 || row(11, 37, 43) != "!ERROR!") return "";
        std::string text = row(12, 22, 59);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

class LookupTest : public ConsoleTest {
protected:
    LookupTest() {
        keys.on_read = [this] {
            shots.push_back({screen, screen.cursor_col(), screen.cursor_row(),
                             screen.cursor_shape(), studptr.is_open(), clsptr.is_open(),
                             keys.mouse_wanted});
        };
    }

    // A wait named for the screen it waits for: the index in shots of the
    // first screen, at or after `from`, for which holds(screen) is true. When
    // there is none the test fails and the index is shots.size(), which
    // shots.at() refuses.
    template <class Holds>
    std::size_t first(const char* what, Holds holds, std::size_t from = 0) const {
        for (std::size_t i = from; i < shots.size(); ++i)
            if (holds(shots[i])) return i;
        ADD_FAILURE() << "no screen " << what << " among screens " << from << " to "
                      << shots.size();
        return shots.size();
    }
    // The screens the waits look for.
    static bool error_box(const Shot& s) { return !s.error_message().empty(); }
    static bool no_error_box(const Shot& s) { return s.error_message().empty(); }
    static bool card_on(const Shot& s) { return s.shows_card(); }
    static bool card_gone(const Shot& s) { return !s.shows_card(); }
    static bool identifier_field(const Shot& s) {
        return s.shows(14, 26, "Enter Quorvalent ID no :");
    }
    static bool no_identifier_field(const Shot& s) { return !identifier_field(s); }
    static bool browser(const Shot& s) { return s.cell(2, 2).ch == 201 && !s.shows_card(); }
    static bool no_browser(const Shot& s) { return s.cell(2, 2).ch != 201; }

    // Every error box shown so far, in order.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Shot& s : shots)
            if (!s.error_message().empty()) out.push_back(s.error_message());
        return out;
    }
    // The persons as mas98.rec and sub98.rec, the person file open as the card
    // leaves it for the lookup.
    void open_persons(const std::vector<recwriter::Person>& persons) {
        make_files(persons, {"SYDNEY"});
        ASSERT_EQ(studptr.open(studfile), true);
    }
    // Persons whose names are given, each with the identifier 98000<r>.
    static std::vector<recwriter::Person> named(const std::vector<std::string>& names) {
        std::vector<recwriter::Person> out;
        for (std::size_t r = 0; r < names.size(); ++r)
            out.push_back(
                recwriter::person({{"name", names[r]}, {"idno", "98000" + std::to_string(r)}}));
        return out;
    }
    // The name held in stud.
    static std::string stud_name() { return std::string(stud + rec::kFields[rec::NAME].offset); }

    std::vector<Shot> shots;
};

}  // namespace test
