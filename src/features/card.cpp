#include "features/card.hpp"

#include "common.hpp"
#include "data/records.hpp"
#include "features/lookup.hpp"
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
    {12, 1, "E A S Y  Q U O R V A L E N T  P E R S O N A L  D A T A", 11, 0},
    {1, 2, nullptr, 9, 0},
    {2, 3, "NAME :", 15, 28},
    {51, 3, "REFERENCE NO. : 98-", 15, 6},
    {1, 4, nullptr, 9, 0},
    {44, 5, "AGE :", 15, 2},
    {10, 5, "RACE :", 15, 20},
    {55, 5, "SEX :", 15, 1},
    {62, 5, "Male ", 7, 1},
    {69, 5, "Female", 7, 0},
    {1, 11, "EMAIL/ADDRESS :", 15, 59},
    {1, 7, "STATE/COUNTRY :", 15, 20},
    {5, 9, "CITY/TOWN :", 15, 20},
    {37, 9, "OCCUPATION :", 15, 26},
    {41, 7, "HEIGHT :", 15, 3},
    {53, 7, "CM", 7, 0},
    {59, 7, "WEIGHT :", 15, 3},
    {71, 7, "KG", 7, 0},
    {16, 12, "", 15, 20},
    {1, 13, nullptr, 9, 0},
    {3, 14, "README:", 15, 0},
    {3, 15, "", 15, 72},
    {3, 16, "", 15, 72},
    {3, 17, "", 15, 72},
    {3, 18, "", 15, 72},
    {3, 19, "", 15, 72},
};

// Where each value of the record goes on the card, in the order drawn.
struct Value {
    rec::FieldId field;
    int x, y;
};

constexpr Value kValues[] = {
    {rec::NAME, 8, 3},         {rec::IDNO, 70, 3},       {rec::RACE, 16, 5},
    {rec::ADDRESS2, 16, 12},   {rec::AGE, 49, 5},        {rec::MALE_MARK, 60, 5},
    {rec::FEMALE_MARK, 67, 5}, {rec::EMAIL, 16, 11},     {rec::STATE, 16, 7},
    {rec::CITY, 16, 9},        {rec::OCCUPATION, 49, 9}, {rec::README1, 3, 15},
    {rec::README2, 3, 16},     {rec::README3, 3, 17},    {rec::README4, 3, 18},
    {rec::README5, 3, 19},     {rec::HEIGHT, 49, 7},     {rec::WEIGHT, 67, 7},
    {rec::AUX1, 47, 11},       {rec::AUX2, 9, 7},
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
    WinClass paywin(2, 2, 78, 21, 0, 9, "");
    while (getstud() != -1) {
        paywin.open();
        payform();
        con::textattr(10);
        printpay(purpose);
        con::getch();
        paywin.close();
    }
    clsptr.close();
    studptr.close();
}

void payform() {
    for (const FormEntry& e : kForm) {
        con::textattr(e.colour);  // the colour on black
        if (e.text)
            print(e.x, e.y, e.text, e.space);
        else
            line(e.x, e.y, 76, e.colour);
    }
}

char printpay(char) {
    for (const Value& v : kValues) {
        const int offset = rec::kFields[v.field].offset;
        con::gotoxy(v.x, v.y);
        // As stored up to its NUL, and never past the end of the record.
        con::cputs(stud + offset, sizeof stud - offset);
    }
    return 0;
}
