// eqls-rec show: the personal data card of main-menu entry 1 on standard
// output, from the reader's own lookup: as text, as a CSV row, as a vCard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/layout.hpp"

namespace rectool {

// The values the card reads under one of its labels, in the card's order.
struct CardGroup {
    struct Value {
        rec::FieldId field;
        std::string text;  // UTF-8
        const char* unit;  // nullptr when the card shows none
    };
    std::string label;  // with the blank that parts it from the value
    std::vector<Value> values;
};

// The groups of a 612-byte person record, top to bottom and left to right as
// the card places them; each value as the card draws it, up to its NUL.
std::vector<CardGroup> card_groups(std::string_view record);

// The card as text: a group's label and its first value on one line, its
// further values under that one, indented; the empty ones left out.
std::string card_text(const std::vector<CardGroup>& groups);

}  // namespace rectool
