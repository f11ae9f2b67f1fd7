// The number fields of a person record (age, height, weight) and what a valid
// value of one is: the card and the listing show each in a column of a few
// cells, so anything but that many digits would overrun its neighbours.
#pragma once

#include <string_view>

#include "data/layout.hpp"

namespace core {

// The most digits a field's column shows; 0 for a field that is no number.
constexpr int number_digits(rec::FieldId id) {
    switch (id) {
        case rec::AGE:
            return 2;
        case rec::HEIGHT:
        case rec::WEIGHT:
            return 3;
        default:
            return 0;
    }
}

enum class NumberFault { None, NotDigits, TooManyDigits };

// What is wrong with text (code page 437 bytes, without its NUL) as the value
// of field id. An empty value is valid, and so is any value of a field that
// is no number.
constexpr NumberFault number_fault(rec::FieldId id, std::string_view text) {
    const int digits = number_digits(id);
    if (digits == 0) return NumberFault::None;
    for (char c : text)
        if (c < '0' || c > '9') return NumberFault::NotDigits;
    return text.size() > static_cast<std::size_t>(digits) ? NumberFault::TooManyDigits
                                                          : NumberFault::None;
}

}  // namespace core
