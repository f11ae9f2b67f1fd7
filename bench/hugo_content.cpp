/*
 * Turns a dumped CSV into a hugo source tree: write_hugo_source clears the folder, copies the
 * template in, parses the rows, then writes a page per person and a page per directory. The pass
 * over the persons also files a short row for each under their directory names; the directory
 * pages are built from those lists, so they must come second. A failed write ends the work with
 * false and a reason in why, and leaves the pages written so far in place.
 */
#include "hugo_content.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace bench {

namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

// RFC 4180 rows, as eqls-rec dump writes them.
std::vector<Row> csv_rows(const std::string& text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so "a ""b""" gives a "b"; commas and
            // line breaks there belong to the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            if (c == '\n') rows.push_back(std::move(row)), row.clear();
        } else if (c != '\r') {
            // A carriage return outside quotes is dropped, so CRLF and LF end a row alike.
            field += c;
        }
    }
    return rows;
}

std::string toml(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string upper(std::string text) {
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string list(const Row& values) {
    std::string out = "[";
    for (const std::string& v : values) {
        if (out.size() > 1) out += ',';
        out += toml(v);
    }
    return out + "]";
}

bool write(const fs::path& path, const std::string& text, std::string& why) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing before the state is read brings out errors of buffered text, which the destructor
    // would swallow; a failed open shows here too.
    if (!out.flush()) why = "cannot write " + path.string();
    return static_cast<bool>(out);
}

}  // namespace

bool write_hugo_source(const std::string& csv, const std::vector<std::string>& directories,
                       const std::string& source, std::string& why) {
    std::error_code ec;
    fs::remove_all(source, ec);
    fs::create_directories(fs::path(source) / "content" / "p", ec);
    fs::create_directories(fs::path(source) / "content" / "d", ec);
    fs::copy(EQLS_HUGO_TEMPLATE, source, fs::copy_options::recursive, ec);
    if (ec) return why = "cannot copy the hugo template: " + ec.message(), false;

    const std::vector<Row> rows = csv_rows(csv);
    if (rows.empty()) return why = "the dumped CSV is empty", false;
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < rows[0].size(); ++i) column[rows[0][i]] = i;
    const auto at = [&](const Row& r, const char* name) -> const std::string& {
        return r[column[name]];
    };

    // A listing's entries: the persons filed under the name in one of the
    // four directory fields, letter case aside.
    std::map<std::string, std::vector<Row>> entries;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // at() indexes by the header's positions, so a shorter row would be read past its end.
        // Skipping it leaves a gap in the page numbers, which follow i.
        if (r.size() < rows[0].size()) continue;
        std::string card;
        for (const char* f :
             {"age", "male_mark", "female_mark", "height", "weight", "state", "city", "occupation",
              "race", "email", "address2", "readme1", "readme2", "readme3", "readme4", "readme5"})
            card += (card.empty() ? "" : ",") + list({f, at(r, f)});
        const std::string page = "+++\ntitle = " + toml(at(r, "name")) +
                                 "\nidno = " + toml(at(r, "idno")) + "\nfields = [" + card +
                                 "]\n+++\n";
        if (!write(fs::path(source) / "content" / "p" / (std::to_string(i) + ".md"), page, why))
            return false;
        std::vector<std::string> filed;
        for (const char* f : {"state", "city", "occupation", "race"})
            filed.push_back(upper(at(r, f)));
        // unique removes only neighbours, hence the sort. A person with state "New York" and city
        // "NEW YORK" is filed once under that name, not twice.
        std::sort(filed.begin(), filed.end());
        filed.erase(std::unique(filed.begin(), filed.end()), filed.end());
        for (const std::string& d : filed)
            entries[d].push_back({at(r, "name"), at(r, "idno"), at(r, "age"), at(r, "male_mark"),
                                  at(r, "female_mark"), at(r, "city")});
    }
    for (std::size_t k = 0; k < directories.size(); ++k) {
        std::string listed;
        int no = 0;
        // A directory without persons gets an empty list here and still a page. Each entry is
        // copied because its number goes in front, and two directories that differ only in letter
        // case share one stored list.
        for (Row entry : entries[upper(directories[k])]) {
            entry.insert(entry.begin(), std::to_string(++no));
            listed += (listed.empty() ? "" : ",\n") + list(entry);
        }
        const std::string page =
            "+++\ntitle = " + toml(directories[k]) + "\nentries = [" + listed + "]\n+++\n";
        if (!write(fs::path(source) / "content" / "d" / (std::to_string(k + 1) + ".md"), page, why))
            return false;
    }
    return true;
}

}  // namespace bench
