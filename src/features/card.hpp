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

// Main-menu entry 1: opens both files; then, until the lookup menu is left
// with Escape, asks it for a person and shows that person's card until a key.
// purpose is always 'V' and changes nothing.
void payment(char purpose);
// Draws the card's fixed part, its heading, labels, blanks and rules, in the
// current window.
void payform();
// Writes the values of the person record in stud onto the card; returns 0.
char printpay(char purpose);
