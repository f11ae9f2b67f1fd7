// A text filter's value as find compares it with the text of a field: the
// whole text or a part of it, `*` standing for any run of characters, and
// letters compared by their base forms (García is garcia) or, exactly, as
// the reader compares names (a-z without case, every other byte as it is).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/letter_base.hpp"

namespace core {

class TextPattern {
public:
    enum class Letters { Base, Exact };
    // value is code page 437; whole: the value must match the whole text,
    // not only a part of it.
    TextPattern(std::string_view value, bool whole, Letters letters);

    // Whether the code page 437 text matches.
    bool operator()(std::string_view text) const;

private:
    // Appends the forms of bytes to out; the number of bytes it appended.
    std::size_t fold(std::string_view bytes, char* out) const;

    const text::BaseForm* forms_;  // of each byte, 256
    // The value's parts between its `*`s, folded: the first must start the
    // text and the last end it, the others come between in turn. A part of
    // the text is a pattern with an empty part at both ends.
    std::vector<std::string> parts_;
};

}  // namespace core
