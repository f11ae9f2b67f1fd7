/*
 * Appends one HTML section to the caller's string, built from fixed rows of text. Prose rows go
 * through paragraphs(), which closes each paragraph it opens, so the blocks can follow one another
 * freely; the form's rows are copied line by line into a pre element, where their spacing
 * survives.
 */
#include "site/registration_section.hpp"

#include <span>
#include <string_view>

#include "data/registration_text.hpp"
#include "site/html_text.hpp"

namespace rectool::site {
namespace {

// Rows of the listing-order screen as paragraphs: a blank row parts them,
// each row a line, its blanks around it dropped.
void paragraphs(std::string& out, std::span<const char* const> rows) {
    bool open = false;
    for (const char* row : rows) {
        std::string_view text(row);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        const std::size_t first = text.find_first_not_of(' ');
        // A row of nothing but spaces or line ends counts as blank. Several blank rows in turn add
        // no empty paragraph, since open is already false after the first.
        if (first == std::string_view::npos) {
            if (open) out += "</p>\n";
            open = false;
            continue;
        }
        text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
        out += open ? "<br>" : "<p>";
        open = true;
        append_html(out, text);
    }
    if (open) out += "</p>\n";
}

}  // namespace

void registration_text(std::string& out) {
    using namespace registration;
    out +=
        "<section class=\"registration\" aria-labelledby=\"registration\">\n"
        "<h2 id=\"registration\">Registration</h2>\n";
    paragraphs(out, kSlogans);
    paragraphs(out, kOffer);
    // The "\r\n" row is empty once its line end is stripped, so kWeb starts a paragraph of its
    // own.
    const char* const address[] = {kMaker, kStreet, kTown, kIsles, "\r\n", kWeb};
    paragraphs(out, address);
    paragraphs(out, kOrder);
    out += "<pre>";
    for (const char* row : kForm) {
        std::string_view text(row);
        // Without a '\r', find gives npos and substr takes the whole row.
        append_html(out, text.substr(0, text.find('\r')));
        out += "\n";
    }
    out += "</pre>\n";
    paragraphs(out, kRemarks);
    const char* const submit[] = {kSubmitTo, kStreet, kTown, kIsles};
    paragraphs(out, submit);
    out += "</section>\n";
}

}  // namespace rectool::site
