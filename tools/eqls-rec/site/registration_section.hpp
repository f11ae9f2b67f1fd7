// The index page's registration text: what the listing-order screen says,
// how to get one's own profile into the next issue.
#pragma once

#include <string>

namespace rectool::site {

// The section, its rows as paragraphs and the order form as preformatted text.
void registration_text(std::string& out);

}  // namespace rectool::site
