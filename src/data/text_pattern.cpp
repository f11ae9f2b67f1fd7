#include "data/text_pattern.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/case_fold.hpp"

namespace core {
namespace {

// The reader's comparison as forms: a-z as A-Z, every other byte as itself.
const std::array<text::BaseForm, 256> kExactForms = [] {
    std::array<text::BaseForm, 256> forms{};
    for (std::size_t b = 0; b < forms.size(); ++b) {
        forms[b].bytes[0] = static_cast<char>(fold::upper(static_cast<int>(b)));
        forms[b].size = 1;
    }
    return forms;
}();

// Texts up to this long are folded on the stack: every field of a record.
constexpr std::size_t kShortText = 128;

}  // namespace

TextPattern::TextPattern(std::string_view value, bool whole, Letters letters)
    : forms_(letters == Letters::Exact ? kExactForms.data() : text::cp437_bases().data()) {
    if (!whole) parts_.emplace_back();
    for (std::size_t at = 0;;) {
        const std::size_t star = std::min(value.find('*', at), value.size());
        const std::string_view part = value.substr(at, star - at);
        std::string folded(2 * part.size(), '\0');
        folded.resize(fold(part, folded.data()));
        // Between two stars an empty part asks for nothing.
        if (!folded.empty() || parts_.empty() || star == value.size()) parts_.push_back(folded);
        if (star == value.size()) break;
        at = star + 1;
    }
    if (!whole) parts_.emplace_back();
}

std::size_t TextPattern::fold(std::string_view bytes, char* out) const {
    char* to = out;
    for (char c : bytes) {
        const text::BaseForm& form = forms_[static_cast<unsigned char>(c)];
        // Both bytes, whatever the size: no branch on it.
        std::memcpy(to, form.bytes, sizeof form.bytes);
        to += form.size;
    }
    return static_cast<std::size_t>(to - out);
}

bool TextPattern::operator()(std::string_view text) const {
    const std::string& first = parts_.front();
    // A record's byte has a form of at least one byte: most texts are told
    // from a value that starts with a letter by their first byte alone.
    if (!first.empty() &&
        (text.empty() || forms_[static_cast<unsigned char>(text[0])].bytes[0] != first[0]))
        return false;
    char short_units[2 * kShortText];
    std::string long_units;
    char* units = short_units;
    if (text.size() > kShortText) {
        long_units.resize(2 * text.size());
        units = long_units.data();
    }
    const std::string_view folded(units, fold(text, units));
    if (parts_.size() == 1) return folded == first;
    const std::string& last = parts_.back();
    if (folded.size() < first.size() + last.size() || !folded.starts_with(first) ||
        !folded.ends_with(last))
        return false;
    // Each part between takes its first place after the one before: if any
    // places fit them all, those do.
    const std::string_view between = folded.substr(0, folded.size() - last.size());
    std::size_t at = first.size();
    for (std::size_t k = 1; k + 1 < parts_.size(); ++k) {
        const std::size_t found = between.find(parts_[k], at);
        if (found == std::string_view::npos) return false;
        at = found + parts_[k].size();
    }
    return true;
}

}  // namespace core
