#include "card_text.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "common.hpp"
#include "cp437_text.hpp"
#include "data/records.hpp"
#include "dump.hpp"
#include "features/card.hpp"
#include "features/lookup.hpp"
#include "reader_session.hpp"
#include "replacement.hpp"
#include "screen/winclass.hpp"
#include "vcard.hpp"

namespace rectool {
namespace {

constexpr int kNameRoom = 29;  // the name field's columns
constexpr int kIdRoom = 6;     // the identifier field's

// A label and the value after it, as the card puts them side by side.
std::string with_gap(const char* label) {
    std::string text = label;
    if (!text.empty() && text.back() != ' ' && text.back() != '-') text.push_back(' ');
    return text;
}

// The record found as entry 1 finds it, into stud; false after the reader's
// message.
bool look_up(const PersonQuery& query) {
    std::string text;
    const int room = query.by_name ? kNameRoom : kIdRoom;
    const bool typed = as_typed(query.text, room, text);
    const int r = !typed          ? -1
                  : query.by_name ? findname(text.c_str())
                                  : find_identifier(text.c_str());
    if (r < 0) {
        error(query.by_name ? "No such Person!" : "Q.I.D record not found!");
        return false;
    }
    read_stud(r);
    return true;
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
    std::map<const char*, Key> first;  // each label's topmost, leftmost value
    for (const CardValue& v : values) {
        const Key at{v.y, v.x};
        auto [it, fresh] = first.emplace(v.label, at);
        if (!fresh) it->second = std::min(it->second, at);
    }
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CardValue& v = values[i];
        const std::string_view rest =
            record.substr(static_cast<std::size_t>(rec::kFields[v.field].offset));
        const std::string text = cp437_to_utf8(rest.substr(0, rest.find('\0')), false);
        placed.push_back(
            {first[v.label], {v.y, static_cast<int>(i)}, {v.field, text, v.unit}, v.label});
    }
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

int run_show(const std::string& dir, const std::string& year, const PersonQuery& query,
             Format format, std::FILE* out, std::FILE* err, bool wait) {
    FolderLock lock;
    if (!lock_for_reading(dir, year, wait, lock, err)) return 1;
    ReaderSession session(dir, year, err);
    // Both files, as the card opens them.
    if (!session.ready() || studopen("r") || clsopen("r") || !look_up(query)) return 1;
    const std::string_view record(stud, sizeof stud);
    std::string text;
    switch (format) {
        case Format::Text:
            text = card_text(card_groups(record));
            break;
        case Format::Csv:
            text = person_csv_header() + person_csv_row(record);
            break;
        case Format::Vcard:
            text = vcard(card_groups(record));
            break;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}

}  // namespace rectool
