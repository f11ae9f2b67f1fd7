// A person's card as a vCard 4.0 (RFC 6350) that address books import.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "card_text.hpp"

namespace rectool {

// FN from the name; EMAIL when the e-mail field holds an address; ADR from
// the postal lines, the city and the state or country; one NOTE for each
// further label of the card. UTF-8, CRLF line ends, lines folded at 75 octets.
std::string vcard(const std::vector<CardGroup>& groups);

// A text value with backslash, comma, semicolon and line feed escaped.
std::string vcard_escape(std::string_view text);

// One content line folded so that no line exceeds 75 octets and no UTF-8
// character is split, each with its CRLF.
std::string vcard_fold(std::string_view line);

// Whether the e-mail field's text is an e-mail address rather than a postal
// one: one @ between a local part and a dotted domain, no blanks.
bool is_email_address(std::string_view text);

}  // namespace rectool
