// What the listing's screen tests share: a keyboard script that keeps the
// screen of every wait, and persons filed under one directory.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common.hpp"
#include "features/listing.hpp"
#include "support/harness.hpp"

namespace listing_test {

// The scripted keyboard, keeping the screen as it stood at every key read
// (and the part of it shown, on a display in parts) and at every time it
// was shown.
class Recorder : public con::ScriptedBackend {
public:
    struct Shown {
        con::Screen screen;
        int reads;  // keys read before it was shown
    };

    int read_key() override {
        waits.push_back(con::screen());
        const int k = ScriptedBackend::read_key();
        parts.push_back(part() ? *part() : con::Part{});
        return k;
    }
    void show(const con::Screen& s) override {
        ScriptedBackend::show(s);
        shown.push_back({s, reads});
    }

    std::vector<con::Screen> waits;
    std::vector<con::Part> parts;  // last 0 where the screen was not shown in parts
    std::vector<Shown> shown;
};

using test::text;

// Sized to what the picture prints, so no row is ever cut short.
inline std::string format(const char* picture, int a, int b = 0) {
    std::string out(static_cast<std::size_t>(std::snprintf(nullptr, 0, picture, a, b)), '\0');
    std::snprintf(out.data(), out.size() + 1, picture, a, b);
    return out;
}

// Person k of oslo(), numbered n (at most three digits).
inline std::string entry_row(int n, int k) {
    return format(
        "|%3d|P%04d                      |98A001| 30|   M  |      |OSLO                 |", n, k);
}
inline std::string filler_row(int n) {
    return format(
        "|%3d|                           |      |   |      |      |                     |", n);
}
inline const std::string kSeparator =
    "|   |                           |      |   |      |      |                     |";
inline const std::string kBlank(80, ' ');
inline const std::string kClosing =
    "End of list.                                     ENTER < SPACEBAR > TO CONTINUE ";
inline const std::string kHeadings =
    "|No. Name                       |QIDNo.|Age|Male  |Female| City/Town           |";

inline recwriter::Person oslo_person(int k) {
    return recwriter::person({{"idno", "98A001"},
                              {"name", format("P%04d", k)},
                              {"age", "30"},
                              {"male_mark", "M"},
                              {"city", "OSLO"}});
}

// Persons P0001 to Pn in the city OSLO, filed in reverse name order.
inline std::vector<recwriter::Person> oslo(int n) {
    std::vector<recwriter::Person> persons;
    for (int k = n; k >= 1; --k) persons.push_back(oslo_person(k));
    return persons;
}

class ListingTest : public test::ConsoleTest {
protected:
    ListingTest() : ConsoleTest(kb) {}

    // Types name and Enter into the directory field, then the keys after.
    void list(const std::string& name, std::initializer_list<int> after) {
        kb.type(name);
        kb.keys({key::Enter});
        kb.keys(after);
        clsrep();
        EXPECT_EQ(kb.remaining(), 0u);
        EXPECT_FALSE(studptr.is_open());
        EXPECT_FALSE(clsptr.is_open());
    }
    // The screen at the k-th wait after the first `typed` keys.
    const con::Screen& wait(std::size_t typed, std::size_t k) const {
        return kb.waits.at(typed + k);
    }

    // The fixture's keyboard: `keys` is this same keyboard.
    Recorder kb;
};

}  // namespace listing_test
