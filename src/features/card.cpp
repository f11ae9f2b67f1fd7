#include "features/card.hpp"

#include <span>

#include "common.hpp"
#include "data/card_values.hpp"
#include "data_screens/records.hpp"
#include "features/lookup.hpp"
#include "screen/colour.hpp"
#include "screen/winclass.hpp"

namespace {

// One entry of the card's fixed part: a label and its blank cells, or, with
// no text, a rule across the whole inner width.
struct FormEntry {
    signed char x, y;
    const char* text;
    signed char colour;
    signed char space;
};

constexpr FormEntry kForm[] = {
    {12, 1, "E A S Y  Q U O R V A L E N T  P E R S O N A L  D A T A", colour::card_heading, 0},
    {1, 2, nullptr, colour::card_rule, 0},
    {2, 3, card::kNameLabel, colour::card_label, 28},
    {51, 3, card::kRefLabel, colour::card_label, 6},
    {1, 4, nullptr, colour::card_rule, 0},
    {44, 5, card::kAgeLabel, colour::card_label, 2},
    {10, 5, card::kRaceLabel, colour::card_label, 20},
    {55, 5, "SEX :", colour::card_label, 1},
    {62, 5, card::kMaleLabel, colour::card_unit, 1},
    {69, 5, card::kFemaleLabel, colour::card_unit, 0},
    {1, 11, card::kEmailLabel, colour::card_label, 59},
    {1, 7, card::kStateLabel, colour::card_label, 20},
    {5, 9, card::kCityLabel, colour::card_label, 20},
    {37, 9, card::kOccupationLabel, colour::card_label, 26},
    {41, 7, card::kHeightLabel, colour::card_label, 3},
    {53, 7, card::kCmLabel, colour::card_unit, 0},
    {59, 7, card::kWeightLabel, colour::card_label, 3},
    {71, 7, card::kKgLabel, colour::card_unit, 0},
    {16, 12, "", colour::card_label, 20},
    {1, 13, nullptr, colour::card_rule, 0},
    {3, 14, card::kReadmeLabel, colour::card_label, 0},
    {3, 15, "", colour::card_label, 72},
    {3, 16, "", colour::card_label, 72},
    {3, 17, "", colour::card_label, 72},
    {3, 18, "", colour::card_label, 72},
    {3, 19, "", colour::card_label, 72},
};

}  // namespace

void payment(char purpose) {
    // Both files are opened for reading only: the card never writes, and a
    // read-only directory must still show it.
    if (studopen("r")) return;
    if (clsopen("r")) {
        studptr.close();
        return;
    }
    WinClass paywin(2, 2, 78, 21, colour::card_window, colour::card_frame, "");
    while (getstud() != -1) {
        paywin.open();
        payform();
        con::textattr(colour::card_value);
        printpay(purpose);
        con::getch();
        paywin.close();
    }
    clsptr.close();
    studptr.close();
}

void payform() {
    for (const FormEntry& e : kForm) {
        con::textattr(e.colour);
        if (e.text)
            print(e.x, e.y, e.text, e.space);
        else
            line(e.x, e.y, 76, e.colour);
    }
}

char printpay(char) {
    for (const CardValue& v : card_values()) {
        const int offset = rec::kFields[v.field].offset;
        con::gotoxy(v.x, v.y);
        // As stored up to its NUL, and never past the end of the record.
        con::cputs(stud + offset, sizeof stud - offset);
    }
    return 0;
}
