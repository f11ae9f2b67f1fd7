// Values as the site writes them: text in HTML, strings in a script file,
// and e-mail addresses in a mailto: link. No value ever becomes markup.
#pragma once

#include <string>
#include <string_view>

namespace rectool::site {

// UTF-8 as HTML text or an attribute value: & < > " ' as references.
void append_html(std::string& out, std::string_view utf8);
// UTF-8 as a JSON string with its quotes: besides JSON's own escapes, < > &
// and U+2028/U+2029 escaped, so that no string closes a script element or
// breaks a line of older script parsers.
void append_json(std::string& out, std::string_view utf8);
// Whether the whole text is one e-mail address: a dot-atom local part, @, and
// a domain of letter, digit and hyphen labels with a dot between two of them.
bool is_email_address(std::string_view text);
// An address is_email_address accepts as a mailto: URL, percent-encoded, as
// an attribute value.
std::string mailto_href(std::string_view address);

}  // namespace rectool::site
