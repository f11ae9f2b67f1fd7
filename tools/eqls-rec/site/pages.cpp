/*
 * Builds each page by appending to out: head writes up to the opening of main, the page function
 * adds the body, and tail closes what head opened. No function here empties out, so a reused
 * buffer must be cleared before the call. Page numbers double as file names, so the index, the
 * names pages and the listings link to each other only if they are built from the same order and
 * the same cut into pages. What SiteOptions leaves out is dropped here, before the text is
 * written.
 */
#include "site/pages.hpp"

#include <algorithm>

#include "card_text.hpp"
#include "site/html_text.hpp"
#include "site/registration_section.hpp"
#include "text/cp437_text.hpp"

namespace rectool::site {
namespace {

// The page's head, from doctype to the opening of main; up is "../" for a
// page in a sub-folder, "../../" for a card (p/XX/).
void head(std::string& out, const std::string& title, const std::string& heading, const char* up,
          const SiteOptions& o, const char* main_class = nullptr) {
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    if (!o.indexable) out += "<meta name=\"robots\" content=\"noindex\">\n";
    out += "<title>";
    // An empty heading gives the bare title; otherwise the two are joined by an en dash.
    append_html(out, heading.empty() ? title : heading + " \xE2\x80\x93 " + title);
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    out += up;
    out += "style.css\">\n</head>\n<body>\n";
    // The index has neither a prefix nor a class, so it gets no link to itself. The directories
    // page also lies at the top, and it is its class that brings the link back.
    if (*up || main_class) {
        out += "<nav aria-label=\"Site\"><ul><li><a href=\"";
        out += up;
        out += "index.html\">";
        append_html(out, title);
        out += "</a></li></ul></nav>\n";
    }
    out += main_class ? std::string("<main class=\"") + main_class + "\">\n" : "<main>\n";
}

void tail(std::string& out) {
    out += "</main>\n</body>\n</html>\n";
}

// Links to the pages before and after page of pages, named by href(n).
template <typename Href>
void prev_next(std::string& out, std::size_t page, std::size_t pages, Href href) {
    // A single page needs no navigation. From two pages on, the first lacks the previous link and
    // the last lacks the next one.
    if (pages < 2) return;
    out += "<nav aria-label=\"Pages\"><ul>";
    if (page > 1)
        out += "<li><a rel=\"prev\" href=\"" + href(page - 1) + "\">Previous page</a></li>";
    out += "<li>Page " + std::to_string(page) + " of " + std::to_string(pages) + "</li>";
    if (page < pages)
        out += "<li><a rel=\"next\" href=\"" + href(page + 1) + "\">Next page</a></li>";
    out += "</ul></nav>\n";
}

std::string utf8_of(const std::string& cp437) {
    return text::cp437_to_utf8(cp437, false);
}

// One field of the find form.
void field(std::string& out, const char* name, const char* label, const char* hint) {
    // The name serves as the id that the label points to and as the parameter the form submits.
    // Names, labels and hints are constants of kInputs, which is why they are written without
    // escaping.
    out += std::string("<label for=\"f-") + name + "\">" + label + "</label>";
    if (std::string_view(name) == "sex") {
        out +=
            "<select id=\"f-sex\" name=\"sex\"><option value=\"\">either</option>"
            "<option value=\"male\">male</option><option value=\"female\">female</option>"
            "</select>\n";
        return;
    }
    out += std::string("<input id=\"f-") + name + "\" name=\"" + name + "\" type=\"text\"";
    if (*hint) out += std::string(" placeholder=\"") + hint + "\"";
    out += ">\n";
}

}  // namespace

void index_page(const IndexFacts& facts, const SiteOptions& o, std::string& out) {
    head(out, facts.title, "", "", o);
    out += "<h1>";
    append_html(out, facts.title);
    out += "</h1>\n<p>" + std::to_string(facts.persons) + " persons in " +
           std::to_string(facts.directories) + " directories.</p>\n";
    out += "<nav aria-label=\"Contents\"><h2>Names</h2><ul>";
    // Falls back to the number when names are left out, so that the link texts do not give them
    // away. facts.order must be the very list that name_pages was cut from, as the pages hold only
    // indexes into it.
    const auto name = [&](std::size_t i) {
        const SitePerson& p = (*facts.order)[i];
        return o.shown(rec::NAME) ? p.name : p.idno;
    };
    for (std::size_t i = 0; i < facts.name_pages.size(); ++i) {
        out += "<li><a href=\"names/" + std::to_string(i + 1) + ".html\">";
        append_html(out, name(facts.name_pages[i].first));
        out += " \xE2\x80\xA6 ";
        // end is exclusive, and name_pages makes no empty page, so end - 1 is a valid index.
        append_html(out, name(facts.name_pages[i].end - 1));
        out += "</a></li>";
    }
    out +=
        "</ul><h2>Directories</h2><ul><li><a href=\"dirs.html\">Every directory and its "
        "listing</a></li></ul></nav>\n";
    out +=
        "<h2 id=\"find-heading\">Find persons</h2>\n"
        "<form id=\"find\" action=\"index.html\" method=\"get\" "
        "aria-labelledby=\"find-heading\">\n";
    struct Input {
        const char* name;
        const char* label;
        const char* hint;
        rec::FieldId field;
    };
    // kFieldCount marks an input with no record field behind it, so dir is always offered. The sex
    // input stands for two mark fields and is listed under the male one.
    static constexpr Input kInputs[] = {
        {"name", "Name contains", "", rec::NAME},
        {"age", "Age", "25-35", rec::AGE},
        {"height", "Height (cm)", "160-", rec::HEIGHT},
        {"weight", "Weight (kg)", "-70", rec::WEIGHT},
        {"sex", "Sex", "", rec::MALE_MARK},
        {"dir", "Filed under directory", "", rec::kFieldCount},
        {"state", "State or country", "", rec::STATE},
        {"city", "City or town", "", rec::CITY},
        {"occupation", "Occupation", "", rec::OCCUPATION},
        {"race", "Race", "", rec::RACE},
        {"about", "Words about them", "", rec::README1},
    };
    for (const Input& in : kInputs) {
        // The sex input goes only when both marks are left out; one that is shown is enough to
        // keep it.
        const bool left = in.field == rec::MALE_MARK
                              ? !o.shown(rec::MALE_MARK) && !o.shown(rec::FEMALE_MARK)
                              : in.field != rec::kFieldCount && !o.shown(in.field);
        if (!left) field(out, in.name, in.label, in.hint);
    }
    out +=
        "<button type=\"submit\">Find</button>\n</form>\n"
        "<p>A * stands for any run of characters; letters match without case and "
        "accents; a range is N, N-M, N- or -M.</p>\n"
        "<p id=\"problem\" role=\"alert\"></p>\n<p id=\"count\" aria-live=\"polite\"></p>\n"
        "<ol id=\"results\"></ol>\n";
    registration_text(out);
    tail(out);
    // head is shared by all the pages, so the index adds its script afterwards. find takes the
    // first </head>, which is the real one because append_html has escaped any < in the title; out
    // must hold nothing but this page.
    out.insert(out.find("</head>"), "<script src=\"find.js\" defer></script>\n");
}

// The order must already be grouped by initial, since only neighbours are compared. 2500 persons
// under one initial give [0,1000), [1000,2000) and [2000,2500); an empty order gives no pages.
std::vector<NamePage> name_pages(const std::vector<SitePerson>& order, bool by_letter) {
    std::vector<NamePage> pages;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const bool full = !pages.empty() && i - pages.back().first == kNamesPerPage;
        const bool letter = by_letter && i > 0 && order[i].initial != order[i - 1].initial;
        // A page starts out empty and the next line extends it to take in person i, so each one
        // ends up with at least one person.
        if (pages.empty() || full || letter) pages.push_back({i, i});
        pages.back().end = i + 1;
    }
    return pages;
}

void names_page(const std::vector<SitePerson>& order, const std::vector<NamePage>& pages,
                std::size_t page, const std::string& title, const SiteOptions& o,
                std::string& out) {
    const std::string heading = "Names, page " + std::to_string(page);
    head(out, title, heading, "../", o);
    out += "<h1>" + heading + " of " + std::to_string(pages.size()) + "</h1>\n";
    const auto href = [](std::size_t n) { return std::to_string(n) + ".html"; };
    prev_next(out, page, pages.size(), href);
    // page counts from 1 and must not exceed pages.size().
    const NamePage& here = pages[page - 1];
    // The numbering runs on across pages: one whose first index is 1000 starts at 1001.
    out += "<ol id=\"names\" start=\"" + std::to_string(here.first + 1) + "\">\n";
    for (std::size_t i = here.first; i < here.end; ++i) {
        out += "<li data-idno=\"";
        append_html(out, order[i].idno);
        out += "\"><a href=\"../p/" + order[i].stem + ".html\">";
        append_html(out, o.shown(rec::NAME) ? order[i].name : order[i].idno);
        out += "</a></li>\n";
    }
    out += "</ol>\n";
    prev_next(out, page, pages.size(), href);
    tail(out);
}

void dirs_page(const std::vector<DirectorySize>& sizes, const std::string& title,
               const SiteOptions& o, std::string& out) {
    head(out, title, "Directories", "", o, "dirs");
    out +=
        "<h1>Directories</h1>\n<table id=\"dirs\">\n<thead><tr><th scope=\"col\">Entries</th>"
        "<th scope=\"col\">Directory</th></tr></thead>\n<tbody>\n";
    for (const DirectorySize& d : sizes) {
        const std::string name = utf8_of(d.name);
        out += "<tr data-dir=\"";
        append_html(out, name);
        // Records count from 0 and listing files from 1, so record 4 links to d/5-1.html, the
        // first page of directory 5 as listing_page names it.
        out += "\"><td class=\"n\">" + std::to_string(d.entries) + "</td><td><a href=\"d/" +
               std::to_string(d.record + 1) + "-1.html\">";
        append_html(out, name);
        out += "</a></td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    tail(out);
}

void listing_page(const std::string& dir, int number, const ListingRows& rows, std::size_t page,
                  std::size_t pages, const std::string& title, const SiteOptions& o,
                  std::string& out) {
    head(out, title, dir, "../", o, "screen");
    out += "<div class=\"frame\"><h1>";
    append_html(out, dir);
    out += "</h1>\n";
    const auto href = [number](std::size_t n) {
        return std::to_string(number) + "-" + std::to_string(n) + ".html";
    };
    prev_next(out, page, pages, href);
    // The header row must be present even for a directory without entries.
    const std::vector<std::string>& header = rows.rows.front();
    // The columns of the fields left out are not there.
    std::vector<bool> kept(header.size(), true);
    // Columns are matched to fields by their header text; a column that matches no field stays.
    for (std::size_t c = 0; c < header.size(); ++c)
        for (int id = 0; id < rec::kFieldCount; ++id)
            if (header[c] == rec::kFields[id].name && !o.shown(rec::FieldId(id))) kept[c] = false;
    out += "<table id=\"listing\">\n<thead><tr>";
    for (std::size_t c = 0; c < header.size(); ++c)
        if (kept[c]) out += "<th scope=\"col\">" + header[c] + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    // With 700 entries, page 2 covers [500,700): min cuts the last page short.
    const std::size_t first = (page - 1) * kEntriesPerPage;
    const std::size_t end = std::min(rows.stems.size(), page * kEntriesPerPage);
    for (std::size_t e = first; e < end; ++e) {
        // The header takes row 0, so entry e is row e + 1 while its stem is at e.
        const std::vector<std::string>& row = rows.rows[e + 1];
        out += "<tr>";
        // kept has one flag for each header cell, so cells beyond the header are dropped, and a
        // short row simply ends early.
        for (std::size_t c = 0; c < row.size() && c < header.size(); ++c) {
            if (!kept[c]) continue;
            out += c == 0 ? "<td class=\"n\">" : "<td>";
            const bool name = header[c] == "name";
            if (name) out += "<a href=\"../p/" + rows.stems[e] + ".html\">";
            append_html(out, row[c]);
            if (name) out += "</a>";
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
    prev_next(out, page, pages, href);
    out += "</div>\n";
    tail(out);
}

void card_page(std::string_view record, const std::string& title, const SiteOptions& o,
               std::string& out) {
    std::vector<CardGroup> groups = card_groups(record);
    std::string name, email, reference;
    for (CardGroup& g : groups) {
        // The count before the removal tells a group that lost values from one that was empty all
        // along. Values "" and "x" with "x" left out leave only "", and the label goes; a group
        // that had just "" from the start stays.
        const std::size_t had = g.values.size();
        std::erase_if(g.values, [&](const CardGroup::Value& v) { return !o.shown(v.field); });
        // A label whose left-out values leave only empty ones goes with them.
        if (g.values.size() < had &&
            std::all_of(g.values.begin(), g.values.end(),
                        [](const CardGroup::Value& v) { return v.text.empty(); }))
            g.values.clear();
        // This runs after the removal, so a left-out name or address stays empty here and reaches
        // neither the heading nor a link.
        for (const CardGroup::Value& v : g.values) {
            if (v.field == rec::NAME) name = v.text;
            if (v.field == rec::EMAIL) email = v.text;
        }
    }
    std::erase_if(groups, [](const CardGroup& g) { return g.values.empty(); });
    // The list is built apart from out because the loop also finds the reference, which head may
    // need as the heading before any of the list is written.
    std::string dl;
    for (const CardGroup& g : groups) {
        const std::string text = card_text({g});
        // The label: before " : ", or before ":" (README:), or before the
        // blank that parts it from its value (Male, Female).
        std::size_t label_end = g.label.find(" : "), value_at = label_end + 3;
        // "City : " would give 4 and 7, "README:" gives 6 and 7, and "Male " gives 4 and 5. When "
        // : " is not found, the sum above has wrapped round, but value_at is set anew here before
        // it is used.
        if (label_end == std::string::npos) {
            label_end = g.label.find(':');
            value_at = label_end + 1;
            if (label_end == std::string::npos) value_at = label_end = g.label.find(' ');
            if (value_at < g.label.size() && g.label[value_at] == ' ') ++value_at;
        }
        // A label with no separator at all leaves both at npos; they become its size, so the whole
        // label is the term and the value starts right behind it.
        label_end = std::min(label_end, g.label.size());
        value_at = std::min(value_at, g.label.size());
        dl += "<dt>";
        append_html(dl, g.label.substr(0, label_end));
        dl += "</dt><dd>";
        std::size_t at = 0;
        for (bool first = true; at < text.size(); first = false) {
            // Each line of the text has to end in a newline: with npos, end + 1 would be 0 and the
            // loop would start over.
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            // The first line is cut where its value begins, later ones at the label's full width.
            // min keeps substr from throwing on a line shorter than that, which then gives an
            // empty value.
            const std::string value =
                line.substr(std::min(line.size(), first ? value_at : g.label.size()));
            if (!first) dl += "<br>";
            // The reference is taken only from the first line of a group that begins with IDNO and
            // whose label has a separator.
            if (first && label_end != value_at && g.values.front().field == rec::IDNO)
                reference = value;
            // Only a line equal to the whole address becomes a link, and is_email_address is asked
            // first because mailto_href relies on it. The empty test keeps blank lines from
            // matching when there is no address.
            const bool link = !email.empty() && value == email && is_email_address(value);
            if (link) dl += "<a href=\"" + mailto_href(value) + "\">";
            append_html(dl, value);
            if (link) dl += "</a>";
        }
        dl += "</dd>\n";
    }
    // Without a name the reference is the heading; if that is empty too, head falls back to the
    // site's title alone.
    head(out, title, name.empty() ? reference : name, "../../", o, "screen");
    out += "<div class=\"frame\"><h1>";
    append_html(out, name.empty() ? reference : name);
    out += "</h1>\n<p id=\"idno\">";
    append_html(out, reference);
    out += "</p>\n<dl id=\"card\">\n" + dl + "</dl>\n</div>\n";
    tail(out);
}

}  // namespace rectool::site
