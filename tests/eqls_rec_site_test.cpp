// eqls-rec site: the pages it writes hold every value as text, the cards as
// show prints them, the listings as list --csv, the names in the pick list's
// order, split into pages; left-out fields are in no file at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "eqls_rec/support.hpp"
#include "site/file_names.hpp"
#include "site/html_text.hpp"
#include "site/pages.hpp"
#include "support/harness.hpp"

namespace {

using rectest::call;
using rectest::slurp;
using rectest::spit;

// Every file of a site folder with its text.
std::map<std::string, std::string> site_files(const std::string& dir) {
    // The keys are paths relative to dir, such as "d/1-1.html", so a test can name a page without
    // knowing where the site lies.
    std::map<std::string, std::string> files;
    // The iterator throws when dir is missing, so a site that was never written ends the test with
    // an exception, not with an empty map that would pass the loops over it. Folders are walked
    // but get no entry.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), dir).string()] = slurp(e.path().string());
    return files;
}

// The pair of the CSV in pair/, then the site of it in web/ with the extra
// options; the site's status.
int site_of(const std::string& csv, std::vector<const char*> extra = {}) {
    // The names are relative to the working folder, so a test makes its test::TempDir before it
    // calls this. The files p.csv, pair and web then lie side by side there.
    spit("p.csv", csv);
    const auto built = call({"build", "p.csv", "--year", "98", "--out", "pair"});
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns int.
    // After a failed build the site command still runs, and the caller's ASSERT on the returned
    // status stops the test.
    EXPECT_EQ(built.status, 0) << built.err;
    std::vector<const char*> args{"site", "pair", "98", "--out", "web"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto made = call(args);
    // Error output has to be empty, so this helper serves runs that should succeed. The refusals
    // are tested with call() directly, where the message can be compared.
    EXPECT_EQ(made.err, "");
    return made.status;
}

TEST(EqlsRecSiteText, EscapesEveryValueForItsPlace) {
    const struct {
        std::string value, html, json;
    } cases[] = {
        {"plain", "plain", "\"plain\""},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
         "\"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
        {"a & \"b\" 'c'", "a &amp; &quot;b&quot; &#39;c&#39;", "\"a \\u0026 \\\"b\\\" 'c'\""},
        {"back\\slash", "back\\slash", "\"back\\\\slash\""},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9", "line\xE2\x80\xA8sep\xE2\x80\xA9",
         "\"line\\u2028sep\\u2029\""},
        {"Z\xC3\xBCrich\x01", "Z\xC3\xBCrich\x01", "\"Z\xC3\xBCrich\\u0001\""},
    };
    for (const auto& c : cases) {
        // Both functions append to their target, so each case needs fresh strings or it would also
        // compare the text of the cases before it.
        std::string html, json;
        rectool::site::append_html(html, c.value);
        rectool::site::append_json(json, c.value);
        EXPECT_EQ(html, c.html) << c.value;
        EXPECT_EQ(json, c.json) << c.value;
    }
}

// The accepted cases show the encoding too: the quote and the plus of the local part come out as
// %27 and %2B, while dots and the @ stay. The refused ones include an address with "?cc=" behind
// it, which would otherwise add a header to the mail.
TEST(EqlsRecSiteText, LinksOnlyWhatIsAnEmailAddress) {
    const struct {
        const char* text;
        const char* href;  // nullptr: no link
    } cases[] = {
        {"anna.smith@example.org", "mailto:anna.smith@example.org"},
        {"o'neil+news@mail.example.co.uk", "mailto:o%27neil%2Bnews@mail.example.co.uk"},
        {"javascript:alert(1)//@example.org", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ICQ# 33412725", nullptr},
        {"a@b", nullptr},  // no dot in the domain
        {"a@@example.org", nullptr},
        {"a..b@example.org", nullptr},
        {".a@example.org", nullptr},
        {"a@-example.org", nullptr},
        {"a@example..org", nullptr},
        {"a b@example.org", nullptr},
        {"a@example.org?cc=x@example.org", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rectool::site::is_email_address(c.text), c.href != nullptr) << c.text;
        // A refused text has no expected href, so mailto_href is asked just for those that passed
        // the check.
        if (c.href) {
            EXPECT_EQ(rectool::site::mailto_href(c.text), c.href);
        }
    }
}

// Digits and lower-case letters stay, a capital becomes an underscore and its lower-case letter,
// and another byte becomes a hyphen and two hex digits, as "/" gives "-2f". Hyphen and underscore
// are themselves written as hex, so different identifiers get different stems even where the file
// system ignores case. The empty identifier gives a bare "-", which no other can, as a hyphen is
// otherwise followed by two digits.
TEST(EqlsRecSiteText, FileNamesAreSafeAndUniqueWhateverTheCase) {
    const struct {
        const char* idno;
        const char* stem;
    } cases[] = {
        {"980001", "980001"},         {"98a042", "98a042"},     {"98A042", "98_a042"},
        {"98-_./", "98-2d-5f-2e-2f"}, {"9\x81\xFF", "9-81-ff"}, {"", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(rectool::site::file_stem(c.idno), c.stem) << c.idno;
    // The same identifier twice gets a second name.
    rectool::site::FileStems stems;
    EXPECT_EQ(stems.take("98A042"), "98_a042");
    EXPECT_EQ(stems.take("98a042"), "98a042");
    // The number follows a dot, and file_stem writes a dot of the identifier as "-2e", so
    // "98_a042.2" cannot be the plain stem of some other identifier.
    EXPECT_EQ(stems.take("98A042"), "98_a042.2");
    EXPECT_EQ(stems.take("98A042"), "98_a042.3");
}

TEST(EqlsRecSiteText, NamesPagesBreakAtEachLetterAndAfter1000) {
    using rectool::site::NamePage;
    // Turns runs such as {'A', 3}, {'B', 1} into four persons in order and gives back the pages as
    // pairs of first and end, where end is one past the last person. Just the initial is filled
    // in, as the breaks must follow from it and the count.
    const auto pages = [](const std::vector<std::pair<char, int>>& runs, bool by_letter) {
        std::vector<rectool::site::SitePerson> order;
        for (const auto& [initial, n] : runs)
            for (int i = 0; i < n; ++i) order.push_back({0, "", "", "", initial});
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (const NamePage& p : rectool::site::name_pages(order, by_letter))
            out.emplace_back(p.first, p.end);
        return out;
    };
    using Pages = std::vector<std::pair<std::size_t, std::size_t>>;
    // Nobody in the list means no page at all, not one empty page.
    EXPECT_EQ(pages({}, true), Pages{});
    EXPECT_EQ(pages({{'A', 3}, {'B', 1}, {'\x90', 2}}, true), (Pages{{0, 3}, {3, 4}, {4, 6}}));
    // The thousand and the change of letter fall on the same place here. They must give one break
    // at 1000, without an empty page between the two.
    EXPECT_EQ(pages({{'A', 1000}, {'B', 1}}, true), (Pages{{0, 1000}, {1000, 1001}}));
    EXPECT_EQ(pages({{'A', 2001}}, true), (Pages{{0, 1000}, {1000, 2000}, {2000, 2001}}));
    // Without letters (the names left out), only the thousands.
    EXPECT_EQ(pages({{'A', 3}, {'B', 998}}, false), (Pages{{0, 1000}, {1000, 1001}}));
}

// A directory whose values try to become markup or script.
const std::string kHostile =
    "idno,name,age,male_mark,city,state,email,address2,readme1,readme2\n"
    "98A001,<script>alert(1)</script>,30,X,</script>,\"Q\"\"uote'\",javascript:alert(1),"
    "<img src=x>,A & B </script><b>,"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
    "98a002,Anna Smith,25,X,</script>,Peru,anna@example.org,,,\n";

// The first person tries to break out of element text, attributes, links and script data; the
// second has a plain address, to show that a proper link is still made. Both the pages and the
// data files are searched.
TEST(EqlsRecSite, WritesHostileValuesAsText) {
    test::TempDir dir;
    ASSERT_EQ(site_of(kHostile), 0);
    const auto files = site_files("web");
    const std::string first = rectest::card_in("web", "98A001"),
                      second = rectest::card_in("web", "98a002");
    ASSERT_TRUE(files.count(first)) << first;
    ASSERT_TRUE(files.count(second)) << second;
    for (const auto& [path, text] : files) {
        // These two are the site's own script and its marker file. The data/ scripts are not
        // skipped, since they carry the persons' values.
        if (path == "find.js" || path == ".eqls-site") continue;
        // No value opens an element: the only script is index.html's find.js.
        const std::string scripts =
            path == "index.html" ? "<script src=\"find.js\" defer></script>" : "";
        std::string rest = text;
        // The one script element allowed is cut from the copy before the search. Were it missing
        // from index.html, find would give npos and erase would throw, so its absence fails the
        // test as well.
        if (!scripts.empty()) rest.erase(rest.find(scripts), scripts.size());
        for (const char* raw : {"<script", "</script", "<img", "<b>", "href=\"javascript"})
            EXPECT_EQ(rest.find(raw), std::string::npos) << path << " holds " << raw;
    }
    const std::string& card = files.at(first);
    EXPECT_NE(card.find("<dd>&lt;script&gt;alert(1)&lt;/script&gt;</dd>"), std::string::npos);
    EXPECT_NE(card.find("<dd>&lt;/script&gt;</dd>"), std::string::npos);
    // The text in the email field is no address, so it stands as plain text, parted by <br> from
    // the address2 value below it.
    EXPECT_NE(card.find("<dd>javascript:alert(1)<br>&lt;img src=x&gt;</dd>"), std::string::npos)
        << card;
    EXPECT_EQ(card.find("mailto:"), std::string::npos);
    EXPECT_EQ(card.find("href=\"javascript"), std::string::npos);
    EXPECT_NE(files.at(second).find("<a href=\"mailto:anna@example.org\">"), std::string::npos);
    // The data holds the folded values as strings no script element ends in.
    const std::string& data = files.at("data/1.js");
    // The city </script> is held in capitals here, so the escaping has to be there after the
    // folding as well. The name, in lower case, is looked for next.
    EXPECT_NE(data.find("\"\\u003c/SCRIPT\\u003e\""), std::string::npos) << data;
    EXPECT_NE(data.find("\"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""),
              std::string::npos);
}

// The values of a card page's <dt> and <dd> elements, as label: value lines,
// a <br> as a line feed and the references back as their characters.
std::string card_lines(const std::string& page) {
    std::string out;
    // The shortest match keeps each label with its own value; a greedy one would run on to the
    // last </dd> of the line. The dot does not match a line feed, so a pair has to stand on one
    // line to be found.
    const std::regex item("<dt>(.*?)</dt><dd>(.*?)</dd>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), item);
         it != std::sregex_iterator(); ++it) {
        // The page's own tags are dealt with before the references are turned back. In the other
        // order a value holding the text <br>, written &lt;br&gt;, would be taken for a line
        // break.
        std::string value = std::regex_replace((*it)[2].str(), std::regex("<br>"), "\n");
        value = std::regex_replace(value, std::regex("<a [^>]*>|</a>"), "");
        // The ampersand comes last. A value "&lt;" stands in the page as "&amp;lt;"; with &amp;
        // first it would become "&lt;" and then "<", which is not what the person wrote.
        for (const auto& [ref, c] : {std::pair{"&lt;", "<"},
                                     {"&gt;", ">"},
                                     {"&quot;", "\""},
                                     {"&#39;", "'"},
                                     {"&amp;", "&"}})
            value = std::regex_replace(value, std::regex(ref), c);
        out += (*it)[1].str() + "=" + value + "\n";
    }
    return out;
}

// The fields are chosen so that several share a label: aux2 goes below the state, address2 below
// the email, and readme3 directly below readme1, with no empty line for the readme2 that is
// absent. An unmarked Male still has its line, with an empty value.
TEST(EqlsRecSite, CardsHoldWhatShowPrints) {
    test::TempDir dir;
    ASSERT_EQ(site_of("idno,name,age,female_mark,height,weight,state,city,occupation,race,"
                      "email,address2,readme1,readme3,aux2\n"
                      "980001,Anna Smith,34,X,165,58,Peru,Lima,Teacher,Latina,"
                      "anna@example.org,PO Box 9,Line one.,Line three.,AUX\n"),
              0);
    const std::string page = slurp("web/" + rectest::card_in("web", "980001"));
    EXPECT_EQ(card_lines(page),
              "NAME=Anna Smith\n"
              "REFERENCE NO.=98-980001\n"
              "RACE=Latina\n"
              "AGE=34\n"
              "Male=\n"
              "Female=X\n"
              "STATE/COUNTRY=Peru\nAUX\n"
              "HEIGHT=165 CM\n"
              "WEIGHT=58 KG\n"
              "CITY/TOWN=Lima\n"
              "OCCUPATION=Teacher\n"
              "EMAIL/ADDRESS=anna@example.org\nPO Box 9\n"
              "README=Line one.\nLine three.\n");
    EXPECT_NE(page.find("<p id=\"idno\">98-980001</p>"), std::string::npos);
    // One line ties the card to show's output here; the sample test below compares the whole of
    // both for each person.
    const auto show = call({"show", "pair", "98", "980001"});
    EXPECT_NE(show.out.find("REFERENCE NO. : 98-980001\n"), std::string::npos) << show.out;
}

// Show's text as the contract reads it: a line that starts with a blank
// goes on the value above; another is its label and value, parted by " : ",
// ":" (README) or the first blank (Male, Female).
std::string show_lines(const std::string& text) {
    std::string out;
    for (const std::string& line : rectest::lines_of(text)) {
        if (line.empty()) continue;
        // A continuation loses its indent and gets no label, which is the form card_lines gives to
        // the text after a <br>, so the two results can be compared as strings.
        if (line[0] == ' ') {
            out += line.substr(line.find_first_not_of(' ')) + "\n";
            continue;
        }
        // The separators are tried from the most to the least specific. "REFERENCE NO. :
        // 98-980001" parts at " : ", index 13, and skips 3; trying the blank first would cut the
        // label after "REFERENCE". A line with none of them is all label, with an empty value.
        std::size_t at = line.find(" : "), skip = 3;
        if (at == std::string::npos) at = line.find(':'), skip = 1;
        if (at == std::string::npos) at = line.find(' '), skip = 1;
        if (at == std::string::npos) at = line.size(), skip = 0;
        std::string value = line.substr(std::min(line.size(), at + skip));
        // One blank is dropped, such as one after the colon of README. Any further ones remain in
        // the value and would show up as a difference from the card.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        out += line.substr(0, at) + "=" + value + "\n";
    }
    return out;
}

// The find command gives the expected order of identifiers. The names pages are read as one list
// against it, and each link is followed to its card, which must say the same as show does for that
// identifier.
TEST(EqlsRecSite, TheSampleAsShowPrintsItInFindsOrder) {
    test::TempDir dir;
    ASSERT_EQ(
        call({"build", rectest::sample_profiles().c_str(), "--year", "98", "--out", "pair"}).status,
        0);
    ASSERT_EQ(call({"site", "pair", "98", "--out", "web"}).status, 0);
    std::vector<std::string> idnos;
    // The identifier is the first column of find's CSV, so the text up to the first comma is
    // enough.
    for (const std::string& line : rectest::lines_of(call({"find", "--csv", "pair", "98"}).out))
        if (!line.empty()) idnos.push_back(line.substr(0, line.find(',')));
    idnos.erase(idnos.begin());  // the header
    // Guards against a sample so small, or a listing so short, that the comparisons below would
    // prove little.
    ASSERT_GT(idnos.size(), 100u);
    // The names pages, one after the other.
    std::string names;
    // The pages are numbered from 1 without a gap, so the first missing number ends the list.
    for (int page = 1; std::filesystem::exists("web/names/" + std::to_string(page) + ".html");
         ++page)
        names += slurp("web/names/" + std::to_string(page) + ".html");
    const std::regex item("<li data-idno=\"([^\"]*)\"><a href=\"../p/([^\"]*)\">");
    std::size_t i = 0;
    for (auto it = std::sregex_iterator(names.begin(), names.end(), item);
         it != std::sregex_iterator(); ++it, ++i) {
        // Stops the test before idnos[i] is read past its end, should the pages list more persons
        // than find does.
        ASSERT_LT(i, idnos.size());
        EXPECT_EQ((*it)[1].str(), idnos[i]);
        const std::string card = slurp("web/p/" + (*it)[2].str());
        const auto show = call({"show", "pair", "98", idnos[i].c_str()});
        EXPECT_EQ(card_lines(card), show_lines(show.out)) << idnos[i];
    }
    // The loop checks just the links it finds, so without this a list cut short, or a pattern
    // matching nothing, would pass.
    EXPECT_EQ(i, idnos.size());
}

// n persons named so that the pick list's order is their number's.
std::string many(int n, const std::string& city) {
    // The zero padding makes the order of the text the order of the numbers: person 7 becomes
    // "900007,Person 00007,Lima", and without the zeros Person 10 would sort before Person 7. Five
    // digits carry this up to 99999.
    std::string csv = "idno,name,city\n";
    for (int i = 0; i < n; ++i) {
        // The fixed parts of a line take 21 characters and the closing null one, so a city of up
        // to 42 characters fits; snprintf would cut a longer one and lose the line feed.
        char line[64];
        std::snprintf(line, sizeof line, "9%05d,Person %05d,%s\n", i, i, city.c_str());
        csv += line;
    }
    return csv;
}

// Names go 1000 to a page and listings 500, and the cases sit on both sides of each limit: 500
// persons fill one listing page, 501 start a second, and 1001 need two names pages and three
// listing pages. All names begin with P, so no letter adds a break.
TEST(EqlsRecSite, SplitsNamesAndListingsIntoPages) {
    const struct {
        int persons;
        std::vector<std::string> names, listing;
    } cases[] = {
        {1, {"names/1.html"}, {"d/1-1.html"}},
        {500, {"names/1.html"}, {"d/1-1.html"}},
        {501, {"names/1.html"}, {"d/1-1.html", "d/1-2.html"}},
        {1000, {"names/1.html"}, {"d/1-1.html", "d/1-2.html"}},
        {1001, {"names/1.html", "names/2.html"}, {"d/1-1.html", "d/1-2.html", "d/1-3.html"}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        ASSERT_EQ(site_of(many(c.persons, "Lima")), 0);
        const auto files = site_files("web");
        std::vector<std::string> names, listing;
        std::size_t named = 0, rows = 0;
        for (const auto& file : files) {
            const std::string& path = file.first;
            const std::string& text = file.second;
            const auto count = [&](const std::string& what) {
                std::size_t n = 0;
                for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
                return n;
            };
            // The comma joins both steps under the one if, so the rows are counted just in the
            // pages that are collected.
            if (path.starts_with("names/")) names.push_back(path), named += count("<li data-idno");
            if (path.starts_with("d/")) listing.push_back(path), rows += count("<tr><td");
            // Every page but the first links to the one before.
            const bool first = path.ends_with("/1.html") || path.ends_with("-1.html");
            if (path.starts_with("names/") || path.starts_with("d/")) {
                // Comparing the two booleans tests both ways: a first page with a link back fails,
                // and so does a later page without one.
                EXPECT_EQ(text.find("rel=\"prev\"") != std::string::npos, !first) << path;
            }
        }
        // The paths come in the map's order, by character. That matches the page numbers as long
        // as there are fewer than ten; a larger case would have names/10.html before names/2.html.
        EXPECT_EQ(names, c.names) << c.persons;
        EXPECT_EQ(listing, c.listing) << c.persons;
        // The totals show that nobody is lost or listed twice where one page ends and the next
        // begins, which the file names alone would not tell.
        EXPECT_EQ(named, static_cast<std::size_t>(c.persons));
        EXPECT_EQ(rows, static_cast<std::size_t>(c.persons));
        // The last page has no next, every other one has.
        EXPECT_EQ(files.at(c.names.back()).find("rel=\"next\""), std::string::npos);
        EXPECT_EQ(files.at(c.listing.back()).find("rel=\"next\""), std::string::npos);
        if (c.listing.size() > 1) {
            EXPECT_NE(files.at(c.listing.front()).find("rel=\"next\" href=\"1-2.html\""),
                      std::string::npos);
        }
    }
}

// The persons are given with Bea first, so the numbers 1 and 2 show that the rows follow the name
// and not the input. The name with <B> shows that the page escapes what the CSV prints as it is.
TEST(EqlsRecSite, ListingRowsAreListsCsvRows) {
    test::TempDir dir;
    ASSERT_EQ(site_of("idno,name,age,male_mark,female_mark,city,state\n"
                      "980002,Bea <B>,30,,X,Lima,Peru\n980001,Al,41,X,,Cusco,Peru\n"),
              0);
    const auto list = call({"list", "--csv", "pair", "98", "Peru"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out,
              "no,name,idno,age,male_mark,female_mark,city\n1,Al,980001,41,X,,Cusco\n"
              "2,Bea <B>,980002,30,,X,Lima\n");
    const auto dirs = call({"dirs", "--csv", "pair", "98"});
    // Peru is the directory file's first name.
    ASSERT_NE(dirs.out.find("Peru,2"), std::string::npos);
    // In the file name the first number is the directory's place in the directory file and the
    // second the page, so Peru's first page is d/1-1.html.
    const std::string page = slurp("web/d/1-1.html");
    EXPECT_NE(page.find("<thead><tr><th scope=\"col\">no</th><th scope=\"col\">name</th><th "
                        "scope=\"col\">idno</th><th scope=\"col\">age</th><th "
                        "scope=\"col\">male_mark</th><th scope=\"col\">female_mark</th><th "
                        "scope=\"col\">city</th></tr></thead>"),
              std::string::npos)
        << page;
    // The page lies in d/, so its links to the cards go up one folder first. Empty marks keep
    // their cells, or the later columns would move to the left.
    EXPECT_NE(page.find("<tr><td class=\"n\">1</td><td><a href=\"../" +
                        rectest::card_in("web", "980001") +
                        "\">Al</a></td>"
                        "<td>980001</td><td>41</td><td>X</td><td></td><td>Cusco</td></tr>\n"
                        "<tr><td class=\"n\">2</td><td><a href=\"../" +
                        rectest::card_in("web", "980002") +
                        "\">Bea "
                        "&lt;B&gt;</a></td><td>980002</td><td>30</td><td></td><td>X</td>"
                        "<td>Lima</td></tr>"),
              std::string::npos)
        << page;
    const std::string dirs_page = slurp("web/dirs.html");
    EXPECT_NE(dirs_page.find("<tr data-dir=\"Peru\"><td class=\"n\">2</td><td><a "
                             "href=\"d/1-1.html\">Peru</a></td></tr>"),
              std::string::npos)
        << dirs_page;
}

TEST(EqlsRecSite, LeftOutFieldsAreInNoFile) {
    const std::string csv =
        "idno,name,city,email,address2,readme1,readme2,readme3,readme4,readme5\n"
        "980001,Anna,Lima,secret@example.org,SECRETPOST,SECRETONE,SECRETTWO,SECRETTHREE,"
        "SECRETFOUR,SECRETFIVE\n";
    const struct {
        std::vector<const char*> options;
        std::vector<std::string> gone, kept;
        const char* input;  // the form's input that goes
    } cases[] = {
        {{"--leave-out", "address"},
         {"SECRET@EXAMPLE.ORG", "secret@example.org", "SECRETPOST", "<dt>EMAIL/ADDRESS</dt>"},
         {"SECRETONE", "SECRETFIVE"},
         nullptr},
        {{"--leave-out", "about"},
         {"SECRETONE", "SECRETTWO", "SECRETTHREE", "SECRETFOUR", "SECRETFIVE", "<dt>README</dt>"},
         {"SECRETPOST"},
         "name=\"about\""},
        // The directory named Lima stays: its name is the directory file's.
        {{"--leave-out", "city", "--leave-out", "address"},
         {"LIMA", "<td>Lima</td>", "<th scope=\"col\">city</th>", "SECRETPOST",
          "<dt>CITY/TOWN</dt>"},
         {"SECRETONE"},
         "name=\"city\""},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        ASSERT_EQ(site_of(csv, c.options), 0);
        for (const auto& [path, text] : site_files("web")) {
            for (const std::string& gone : c.gone)
                EXPECT_EQ(text.find(gone), std::string::npos) << path << " holds " << gone;
        }
        std::string all;
        for (const auto& [path, text] : site_files("web")) all += text;
        // The kept values need to be in some file, no matter which. This stops a site that leaves
        // out too much from passing.
        for (const std::string& kept : c.kept) EXPECT_NE(all.find(kept), std::string::npos);
        if (c.input) {
            EXPECT_EQ(slurp("web/index.html").find(c.input), std::string::npos);
        }
    }
}

TEST(EqlsRecSite, PagesCarryNoindexUnlessIndexable) {
    for (bool indexable : {false, true}) {
        test::TempDir dir;
        ASSERT_EQ(site_of("idno,name,city\n980001,Anna,Lima\n",
                          indexable ? std::vector<const char*>{"--indexable", "--title", "A&B"}
                                    : std::vector<const char*>{}),
                  0);
        for (const auto& [path, text] : site_files("web")) {
            // The scripts and the marker file carry no meta elements, so they are passed over.
            if (!path.ends_with(".html")) continue;
            EXPECT_EQ(text.find("<meta name=\"robots\" content=\"noindex\">") != std::string::npos,
                      !indexable)
                << path;
            EXPECT_NE(text.find("<meta name=\"viewport\""), std::string::npos) << path;
            EXPECT_NE(text.find("<html lang=\"en\">"), std::string::npos) << path;
            if (path != "index.html") {
                // Just the end of the link is looked for, as the way back to index.html differs
                // with the folder a page lies in.
                EXPECT_NE(text.find("index.html\">"), std::string::npos) << path;
            }
        }
        EXPECT_NE(slurp("web/index.html")
                      .find(indexable ? "<h1>A&amp;B</h1>"
                                      : "<h1>Easy Quorvalent Library "
                                        "System 98</h1>"),
                  std::string::npos);
    }
}

// Status 2 stands for a command line that cannot be understood, and comes with the hint to --help;
// status 1 is for a well-formed command that fails on what it finds on disk.
TEST(EqlsRecSite, RefusesWhatItCannotTake) {
    test::TempDir dir;
    spit("p.csv", "idno,name\n980001,Anna\n");
    ASSERT_EQ(call({"build", "p.csv", "--year", "98", "--out", "pair"}).status, 0);
    std::filesystem::create_directory("webroot");
    spit("webroot/other.html", "mine");
    // The link leads to a folder that would be refused for its contents too. The expected message
    // names the link itself, so that check has to come before the look inside.
    std::filesystem::create_directory_symlink("webroot", "link");
    spit("file", "x");
    const struct {
        std::vector<const char*> args;
        int status;
        std::string err;
    } cases[] = {
        {{"site", "pair", "98", "--out", "web", "--leave-out", "phone"},
         2,
         "eqls-rec: site: --leave-out takes address, about or a field's CSV name, not "
         "'phone'\nTry 'eqls-rec --help'.\n"},
        {{"site", "pair", "98"},
         2,
         "eqls-rec: site: name the site's folder with --out\nTry 'eqls-rec --help'.\n"},
        {{"site", "pair", "--out", "web"},
         2,
         "eqls-rec: site: name the folder and the year code\nTry 'eqls-rec --help'.\n"},
        {{"site", "pair", "98", "--out", "webroot"},
         1,
         "eqls-rec: site: webroot: holds files that eqls-rec site did not make (no "
         ".eqls-site)\n"},
        {{"site", "pair", "98", "--out", "link"},
         1,
         "eqls-rec: site: link: is a symbolic link; name the folder itself\n"},
        {{"site", "pair", "98", "--out", "file"}, 1, "eqls-rec: site: file: is not a folder\n"},
        {{"site", "nowhere", "98", "--out", "web"}, 1, ""},
    };
    for (const auto& c : cases) {
        const auto r = call(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // An empty expected text means that the wording is left open; for the missing input folder
        // just the status and the untouched surroundings are checked.
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
        // Nothing new beside them.
        std::set<std::string> expected{"p.csv", "pair", "webroot", "link", "file"};
        // The name web is not in the set, so a refused run must not leave even an empty output
        // folder behind.
        EXPECT_EQ(rectest::files_in("."), expected) << c.args.back();
    }
    EXPECT_EQ(slurp("webroot/other.html"), "mine");
    // A site folder with a file added by someone else is refused too.
    ASSERT_EQ(call({"site", "pair", "98", "--out", "web"}).status, 0);
    // This folder does have the marker file, so the marker alone is not enough: a file that the
    // site did not write there has to stop the second run, which could otherwise lose someone's
    // work.
    spit("web/p/extra.html", "x");
    const auto r = call({"site", "pair", "98", "--out", "web"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "eqls-rec: site: web: holds p/extra.html, which eqls-rec site did not make\n");
}

}  // namespace
