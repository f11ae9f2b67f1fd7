// The persons a reader is looking for, by what they are: conditions on the
// fields of a person record, tested record by record over an open person
// file, and the persons found in the name browser's order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/core.hpp"
#include "data/layout.hpp"

namespace core {

// Whole numbers from low to high, both included.
struct NumberRange {
    std::int64_t low = 0;
    std::int64_t high = INT64_MAX;
};

// What one kind of question asks of a person: that one of its fields holds
// one of its values (texts in code page 437, or ranges). Contains and Equals
// texts are patterns, a `*` standing for any run of characters, whose letters
// compare by their base forms (text/letter_base.hpp), or with exact as the
// reader compares names: a-z without case, every other byte as it is. Filed
// texts always compare as the reader compares them.
struct Condition {
    enum Kind {
        Contains,  // a part of the field's text matches a text
        Equals,    // the field's whole text matches a text
        Filed,     // one of the listing's seven slices equals a text; no fields
        InRange,   // the field is a number (digits only, blanks around them
                   // aside) within a range
        Marked,    // the field is not empty; no values
    };
    Kind kind;
    std::vector<rec::FieldId> fields;
    std::vector<std::string> texts;
    std::vector<NumberRange> ranges;
    bool exact = false;
};

// A field's text: its bytes up to the NUL, never past its room.
std::string_view field_text(const char* record, rec::FieldId id);

// The number a field's text holds as InRange reads it: digits only, blanks
// before and after them aside. False for any other text.
bool field_number(std::string_view text, std::int64_t& value);

// The persons that meet every condition, each once, in the order the name
// browser lists all persons in, equal names included.
std::vector<int> find_persons(const Persons& persons, const std::vector<Condition>& conditions);

}  // namespace core
