// The personal data card's values: which field the card shows where, and the
// label it is read under. The card draws them; eqls-rec prints them.
#pragma once

#include <span>

#include "data/layout.hpp"

namespace card {

// The card's labels, each named once: the card's fixed part draws them and
// the values tell which one each value is read under.
inline constexpr char kNameLabel[] = "NAME :";
inline constexpr char kRefLabel[] = "REFERENCE NO. : 98-";
inline constexpr char kAgeLabel[] = "AGE :";
inline constexpr char kRaceLabel[] = "RACE :";
inline constexpr char kMaleLabel[] = "Male ";
inline constexpr char kFemaleLabel[] = "Female";
inline constexpr char kEmailLabel[] = "EMAIL/ADDRESS :";
inline constexpr char kStateLabel[] = "STATE/COUNTRY :";
inline constexpr char kCityLabel[] = "CITY/TOWN :";
inline constexpr char kOccupationLabel[] = "OCCUPATION :";
inline constexpr char kHeightLabel[] = "HEIGHT :";
inline constexpr char kCmLabel[] = "CM";
inline constexpr char kWeightLabel[] = "WEIGHT :";
inline constexpr char kKgLabel[] = "KG";
inline constexpr char kReadmeLabel[] = "README:";

}  // namespace card

// A value of the card: its field, where the card draws it, the label it is
// read under and the unit after it (nullptr when none).
struct CardValue {
    rec::FieldId field;
    int x, y;
    const char* label;
    const char* unit;
};
// Every value of the card, in the order drawn.
std::span<const CardValue> card_values();
