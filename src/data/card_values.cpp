/*
 * Ties each field shown on the card to its position, label and optional unit in one constant
 * table. Callers walk it through card_values and take its order as the drawing order. Labels
 * repeat, so a label does not identify a value: kEmailLabel serves ADDRESS2, EMAIL and AUX1.
 */
#include "data/card_values.hpp"

namespace {

using namespace card;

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

}  // namespace

// The span views an array with static storage, so it stays valid after the call.
std::span<const CardValue> card_values() {
    return kCardValues;
}
