#include "features/card.hpp"

#include <span>

#include "common.hpp"
#include "data/records.hpp"
#include "features/lookup.hpp"
#include "screen/colour.hpp"
#include "screen/winclass.hpp"

namespace {

// The card's labels, each named once: the fixed part draws them and
// kCardValues tells which value each one names.
constexpr char kNameLabel[] = "NAME :";
constexpr char kRefLabel[] = "REFERENCE NO. : 98-";
constexpr char kAgeLabel[] = "AGE :";
constexpr char kRaceLabel[] = "RACE :";
constexpr char kMaleLabel[] = "Male ";
constexpr char kFemaleLabel[] = "Female";
constexpr char kEmailLabel[] = "EMAIL/ADDRESS :";
constexpr char kStateLabel[] = "STATE/COUNTRY :";
constexpr char kCityLabel[] = "CITY/TOWN :";
constexpr char kOccupationLabel[] = "OCCUPATION :";
constexpr char kHeightLabel[] = "HEIGHT :";
constexpr char kCmLabel[] = "CM";
constexpr char kWeightLabel[] = "WEIGHT :";
constexpr char kKgLabel[] = "KG";
constexpr char kReadmeLabel[] = "README:";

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
    {2, 3, kNameLabel, colour::card_label, 28},
    {51, 3, kRefLabel, colour::card_label, 6},
    {1, 4, nullptr, colour::card_rule, 0},
    {44, 5, kAgeLabel, colour::card_label, 2},
    {10, 5, kRaceLabel, colour::card_label, 20},
    {55, 5, "SEX :", colour::card_label, 1},
    {62, 5, kMaleLabel, colour::card_unit, 1},
    {69, 5, kFemaleLabel, colour::card_unit, 0},
    {1, 11, kEmailLabel, colour::card_label, 59},
    {1, 7, kStateLabel, colour::card_label, 20},
    {5, 9, kCityLabel, colour::card_label, 20},
    {37, 9, kOccupationLabel, colour::card_label, 26},
    {41, 7, kHeightLabel, colour::card_label, 3},
    {53, 7, kCmLabel, colour::card_unit, 0},
    {59, 7, kWeightLabel, colour::card_label, 3},
    {71, 7, kKgLabel, colour::card_unit, 0},
    {16, 12, "", colour::card_label, 20},
    {1, 13, nullptr, colour::card_rule, 0},
    {3, 14, kReadmeLabel, colour::card_label, 0},
    {3, 15, "", colour::card_label, 72},
    {3, 16, "", colour::card_label, 72},
    {3, 17, "", colour::card_label, 72},
    {3, 18, "", colour::card_label, 72},
    {3, 19, "", colour::card_label, 72},
};

}  // namespace

// In the order drawn: where a value runs past its blank, the later one wins.
constexpr CardValue kCardValues[] = {
    {rec::NAME, 8, 3, kNameLabel, nullptr},
    {rec::IDNO, 70, 3, kRefLabel, nullptr},
    {rec::RACE, 16, 5, kRaceLabel, nullptr},
    {rec::ADDRESS2, 16, 12, kEmailLabel, nullptr},
    {rec::AGE, 49, 5, kAgeLabel, nullptr},
    {rec::MALE_MARK, 60, 5, kMaleLabel, nullptr},
    {rec::FEMALE_MARK, 67, 5, kFemaleLabel, nullptr},
    {rec::EMAIL, 16, 11, kEmailLabel, nullptr},
    {rec::STATE, 16, 7, kStateLabel, nullptr},
    {rec::CITY, 16, 9, kCityLabel, nullptr},
    {rec::OCCUPATION, 49, 9, kOccupationLabel, nullptr},
    {rec::README1, 3, 15, kReadmeLabel, nullptr},
    {rec::README2, 3, 16, kReadmeLabel, nullptr},
    {rec::README3, 3, 17, kReadmeLabel, nullptr},
    {rec::README4, 3, 18, kReadmeLabel, nullptr},
    {rec::README5, 3, 19, kReadmeLabel, nullptr},
    {rec::HEIGHT, 49, 7, kHeightLabel, kCmLabel},
    {rec::WEIGHT, 67, 7, kWeightLabel, kKgLabel},
    {rec::AUX1, 47, 11, kEmailLabel, nullptr},
    {rec::AUX2, 9, 7, kStateLabel, nullptr},
};

std::span<const CardValue> card_values() {
    return kCardValues;
}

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
    for (const CardValue& v : kCardValues) {
        const int offset = rec::kFields[v.field].offset;
        con::gotoxy(v.x, v.y);
        // As stored up to its NUL, and never past the end of the record.
        con::cputs(stud + offset, sizeof stud - offset);
    }
    return 0;
}
