// eqls-rec show: the personal data card of main-menu entry 1 on standard
// output, from the reader's own lookup: as text, as a CSV row, as a vCard.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/layout.hpp"
#include "listing_text.hpp"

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

struct PersonQuery {
    bool by_name = false;
    std::string text;  // the identifier or the name, UTF-8
};

// Looks the person up in dir as entry 1 does and prints the card; 1 after
// the reader's message when nobody is found or a file is missing or invalid.
int run_show(const std::string& dir, const std::string& year, const PersonQuery& query,
             Format format, std::FILE* out, std::FILE* err, bool wait = true);

}  // namespace rectool
