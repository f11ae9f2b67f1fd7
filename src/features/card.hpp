// The personal data card: main-menu entry 1.
#pragma once

#include "data/card_values.hpp"

// Main-menu entry 1: opens both files; then, until the lookup menu is left
// with Escape, asks it for a person and shows that person's card until a key.
// purpose is always 'V' and changes nothing.
void payment(char purpose);
// Draws the card's fixed part, its heading, labels, blanks and rules, in the
// current window.
void payform();
// Writes the values of the person record in stud onto the card; returns 0.
char printpay(char purpose);
