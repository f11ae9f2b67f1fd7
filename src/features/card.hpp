// The personal data card: main-menu entry 1.
#pragma once

#include <span>

#include "data/layout.hpp"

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

void payment(char purpose);
void payform();
char printpay(char purpose);
