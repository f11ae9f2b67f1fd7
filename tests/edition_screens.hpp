// What the edition tests read off the screen: the card's name and city, and
// the names of a listing's report when it waits at its end.
#pragma once

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace edition {

inline std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.erase(0, 1);
    return s;
}

// "NAME/CITY" while the card is shown, else empty.
inline std::string card(const con::Screen& s) {
    if (test::text(s, 5).find("NAME :") == std::string::npos) return {};
    return trimmed(test::text(s, 5, 10, 38)) + "/" + trimmed(test::text(s, 11, 18, 38));
}

inline bool report_ends(const con::Screen& s) {
    for (int r = 1; r <= 50; ++r)
        if (test::text(s, r).find("End of list") != std::string::npos) return true;
    return false;
}

// The person names of the report's entry rows, in order.
inline std::vector<std::string> listed(const con::Screen& s) {
    std::vector<std::string> names;
    for (int r = 5; r <= 50; r += 2) {
        const std::string name = trimmed(test::text(s, r, 6, 30));
        if (!name.empty() && name.find('\xB3') == std::string::npos) names.push_back(name);
    }
    return names;
}

}  // namespace edition
