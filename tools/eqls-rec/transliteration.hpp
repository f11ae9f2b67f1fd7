// build --transliterate: a letter that code page 437 lacks written as its
// replacement (text/latin_letters.hpp), each letter counted in the values it
// was written in and told once, as a warning at its first value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "refusals.hpp"
#include "text/cp437_text.hpp"

namespace rectool {

class Transliteration {
public:
    explicit Transliteration(bool on) : on_(on) {}

    // utf8 as code page 437 into out, as text::utf8_to_cp437 converts it, the
    // letters replaced counted in one more value: at path:line, in field,
    // whose place in the record is order.
    bool convert(std::string_view utf8, std::string& out, text::TextFault& fault,
                 const std::string& path, int line, const char* field, int order);
    // Why a value that convert refused is refused: where the option is off
    // and the character is a letter it would write, the fault and the option.
    std::string reason(std::string_view utf8, const text::TextFault& fault) const;
    // One warning per letter replaced in path, in the order of its first value.
    std::vector<Warning> warnings(const std::string& path) const;

private:
    struct Count {
        char32_t letter;
        std::size_t values;
        std::string path;
        int line;
        int order;
        std::string field;
    };

    bool on_;
    std::vector<Count> counts_;
    std::u32string replaced_;  // the letters replaced in the value last converted
};

}  // namespace rectool
