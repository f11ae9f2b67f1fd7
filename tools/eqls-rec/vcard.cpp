/*
 * Builds a vCard from the groups of a person's card. The name, the e-mail or postal lines, the
 * city and the state are looked up by field across the groups; what remains in each group becomes
 * a note. Values are escaped before they are joined into a property, and the whole line is folded
 * last, so the escapes count towards its length.
 */
#include "vcard.hpp"

#include <algorithm>

#include "text/utf8.hpp"

namespace rectool {
namespace {

constexpr std::size_t kLineOctets = 75;

// The fields that vcard writes as FN, EMAIL or ADR. note_of skips them, so a field given a
// property of its own must be added here or it also appears in a note.
bool in_address(rec::FieldId f) {
    return f == rec::NAME || f == rec::EMAIL || f == rec::ADDRESS2 || f == rec::CITY ||
           f == rec::STATE;
}

// The text of field f, empty when the card has none.
std::string value_of(const std::vector<CardGroup>& groups, rec::FieldId f) {
    for (const CardGroup& g : groups)
        for (const CardGroup::Value& v : g.values)
            if (v.field == f) return v.text;
    return {};
}

// The group's values that no other property holds, as lines: the first with
// its label, as on the card; empty when it holds nothing.
std::string note_of(const CardGroup& g) {
    std::vector<std::string> lines;
    // Set by a value's own text, since a label alone already makes a line: a group with a label
    // and no values gives no note.
    bool any = false;
    for (std::size_t i = 0; i < g.values.size(); ++i) {
        const CardGroup::Value& v = g.values[i];
        if (in_address(v.field)) continue;
        any = any || !v.text.empty();
        std::string line = i == 0 ? g.label + v.text : v.text;
        if (v.unit && !v.text.empty()) line += std::string(" ") + v.unit;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    std::string note;
    if (!any) return note;
    for (const std::string& line : lines) note += (note.empty() ? "" : "\n") + line;
    return note;
}

}  // namespace

std::string vcard_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\\' || c == ',' || c == ';') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string vcard_fold(std::string_view line) {
    std::string out;
    std::size_t room = kLineOctets;
    while (line.size() > room) {
        // line[cut] is the first byte of the next piece. If a two-byte character fills bytes 74
        // and 75, cut steps back to 74 and the character moves whole to the next line.
        std::size_t cut = room;
        while (cut > 0 && text::utf8::is_continuation(static_cast<unsigned char>(line[cut]))) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // So 160 ASCII bytes go out as 75, 74 and 11.
        room = kLineOctets - 1;  // the blank that starts a continuation counts
    }
    out.append(line);
    return out + "\r\n";
}

bool is_email_address(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return false;
    if (text.find_first_of(" \t") != std::string_view::npos) return false;
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.';
}

std::string vcard(const std::vector<CardGroup>& groups) {
    std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += vcard_fold("FN:" + vcard_escape(value_of(groups, rec::NAME)));
    const std::string email = value_of(groups, rec::EMAIL);
    std::string street;
    if (is_email_address(email))
        out += vcard_fold("EMAIL:" + vcard_escape(email));
    else
        street = vcard_escape(email);
    const std::string address2 = vcard_escape(value_of(groups, rec::ADDRESS2));
    // This comma stays unescaped, as it separates two street values; commas within either are
    // escaped already.
    if (!address2.empty()) street += (street.empty() ? "" : ",") + address2;
    const std::string city = vcard_escape(value_of(groups, rec::CITY));
    const std::string state = vcard_escape(value_of(groups, rec::STATE));
    if (!street.empty() || !city.empty() || !state.empty())
        out += vcard_fold("ADR:;;" + street + ";" + city + ";" + state + ";;");
    for (const CardGroup& g : groups)
        if (const std::string note = note_of(g); !note.empty())
            out += vcard_fold("NOTE:" + vcard_escape(note));
    return out + "END:VCARD\r\n";
}

}  // namespace rectool
