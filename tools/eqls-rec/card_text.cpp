/*
 * Turns a raw person record into the text of the card. card_groups cuts each value out of the
 * record, converts it to UTF-8 and gathers the values under their labels in screen order;
 * card_text then writes one line for each value.
 */
#include "card_text.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "data/card_values.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

// A label and the value after it, as the card puts them side by side.
std::string with_gap(const char* label) {
    std::string text = label;
    // A label ending in a space or a hyphen already has its gap, and an empty one gets none.
    if (!text.empty() && text.back() != ' ' && text.back() != '-') text.push_back(' ');
    return text;
}

}  // namespace

std::vector<CardGroup> card_groups(std::string_view record) {
    using Key = std::tuple<int, int>;
    struct Placed {
        Key group, within;
        CardGroup::Value value;
        const char* label;
    };
    const auto values = card_values();
    // Keyed by the pointer and not the text, so values share an entry when they share the same
    // label string.
    std::map<const char*, Key> first;  // each label's topmost, leftmost value
    for (const CardValue& v : values) {
        const Key at{v.y, v.x};
        auto [it, fresh] = first.emplace(v.label, at);
        if (!fresh) it->second = std::min(it->second, at);
    }
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CardValue& v = values[i];
        // The value ends at its first NUL. The record must reach at least to the field's offset,
        // or substr throws.
        const std::string_view rest =
            record.substr(static_cast<std::size_t>(rec::kFields[v.field].offset));
        const std::string text = text::cp437_to_utf8(rest.substr(0, rest.find('\0')), false);
        placed.push_back(
            {first[v.label], {v.y, static_cast<int>(i)}, {v.field, text, v.unit}, v.label});
    }
    // Groups go by their topmost, leftmost value, and the values within one by row and then by
    // their order in card_values.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.group, a.within) < std::tie(b.group, b.within);
    });
    std::vector<CardGroup> groups;
    for (const Placed& p : placed) {
        if (groups.empty() || groups.back().label != with_gap(p.label))
            groups.push_back({with_gap(p.label), {}});
        groups.back().values.push_back(p.value);
    }
    return groups;
}

std::string card_text(const std::vector<CardGroup>& groups) {
    std::string out;
    for (const CardGroup& g : groups) {
        for (std::size_t i = 0; i < g.values.size(); ++i) {
            const CardGroup::Value& v = g.values[i];
            // An empty first value still prints its label; empty values after it are left out.
            if (i > 0 && v.text.empty()) continue;
            std::string line = i == 0 ? g.label : std::string(g.label.size(), ' ');
            line += v.text;
            if (v.unit && !v.text.empty()) line += std::string(" ") + v.unit;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + '\n';
        }
    }
    return out;
}

}  // namespace rectool
