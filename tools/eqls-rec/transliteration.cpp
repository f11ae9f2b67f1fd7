/*
 * Converts values to code page 437 and, when switched on, tallies the letters replaced on the way.
 * Each successful convert adds to one list of counts shared by all paths, which warnings later
 * filters by path and sorts into messages. When convert refuses a value, reason words the refusal
 * from the same text and fault.
 */
#include "transliteration.hpp"

#include <algorithm>

#include "text/latin_letters.hpp"
#include "text/utf8.hpp"

namespace rectool {

bool Transliteration::convert(std::string_view utf8, std::string& out, text::TextFault& fault,
                              const std::string& path, int line, const char* field, int order) {
    if (!on_) return text::utf8_to_cp437(utf8, out, fault);
    replaced_.clear();
    // A refused value returns before the tally, so it adds nothing to the counts.
    if (!text::utf8_to_cp437(utf8, out, fault, &replaced_)) return false;
    for (const char32_t letter : replaced_) {
        const auto seen = std::find_if(counts_.begin(), counts_.end(), [&](const Count& c) {
            return c.letter == letter && c.path == path;
        });
        if (seen != counts_.end())
            ++seen->values;
        else
            counts_.push_back({letter, 1, path, line, order, field});
    }
    return true;
}

std::string Transliteration::reason(std::string_view utf8, const text::TextFault& fault) const {
    char32_t cp = 0;
    // fault.at must be an offset into this same utf8; where no character decodes there, the plain
    // reason stands.
    if (on_ || text::utf8::decode(utf8, fault.at, cp) == 0) return fault.reason;
    const std::string_view replacement = text::latin_replacement(cp);
    if (replacement.empty()) return fault.reason;
    return fault.reason + "; build --transliterate writes it as " + std::string(replacement);
}

std::vector<Warning> Transliteration::warnings(const std::string& path) const {
    std::vector<Warning> warnings;
    for (const Count& c : counts_) {
        if (c.path != path) continue;
        std::string letter;
        text::utf8::append(letter, c.letter);
        warnings.push_back({c.line, c.order,
                            path + ":" + std::to_string(c.line) + ": " + c.field +
                                ": warning: " + letter + " written as " +
                                std::string(text::latin_replacement(c.letter)) + " in " +
                                std::to_string(c.values) + (c.values == 1 ? " value" : " values") +
                                ", the first here"});
    }
    // Letters first met in the same field tie on line and order, and the stable sort keeps them in
    // the order they were first counted.
    std::stable_sort(warnings.begin(), warnings.end(), [](const Warning& a, const Warning& b) {
        return a.line != b.line ? a.line < b.line : a.order < b.order;
    });
    return warnings;
}

}  // namespace rectool
