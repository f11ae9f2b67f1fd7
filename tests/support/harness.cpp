/*
 * Gives a screen test a setting of its own and readable failures. The fixture attaches its screen
 * and scripted keys to the console, turns the program's exit into an exception and resets the
 * globals, while its folder member moves the process into a temporary directory. Tests then read
 * cells back as text, glyphs or attribute letters and compare them row by row. The globals and the
 * current directory belong to the whole process, so two fixtures must not overlap.
 */
#include "support/harness.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common.hpp"
#include "data/journal.hpp"
#include "data_screens/records.hpp"
#include "shell/closing.hpp"
#include "text/cp437_text.hpp"

namespace test {

TempDir::TempDir() {
    char buf[4096];
    previous_cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
    std::string templ = (std::filesystem::temp_directory_path() / "eqls-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so templ holds the real folder name only after this
    // call.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempDir::~TempDir() {
    // Leaves the folder before removing it, so the process does not stay in a deleted directory.
    // Failures here are reported or ignored, since a destructor must not throw.
    if (chdir(previous_cwd_.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> TempDir::read(const std::string& name) const {
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string text(const con::Screen& s, int r, int from, int to) {
    std::string out;
    for (int c = from; c <= to; ++c) out.push_back(static_cast<char>(s.cell(c, r).ch));
    return out;
}

std::vector<std::string> picture(const con::Screen& s) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) {
        std::string bytes = text(s, r);
        for (char& b : bytes)
            if (b == '\0') b = ' ';
        rows.push_back(text::cp437_to_utf8(bytes, false));
    }
    return rows;
}

std::vector<std::string> colours(const con::Screen& s, const Legend& legend) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) {
        std::string row;
        for (int c = 1; c <= con::kCols; ++c) {
            const con::Cell& cell = s.cell(c, r);
            // The search has no break, so a later legend entry wins over an earlier one with the
            // same attribute. The blank test then overrides either, even '?'.
            char letter = '?';
            for (const auto& [l, a] : legend.letters)
                if (a == cell.attr) letter = l;
            if (legend.blanks_as_dot && (cell.ch == ' ' || cell.ch == 0)) letter = '.';
            row.push_back(letter);
        }
        rows.push_back(row);
    }
    return rows;
}

namespace {
[[noreturn]] void throw_exit(int status, const char* message) {
    throw ExitCalled{status, message ? message : ""};
}

// The display columns of a row of UTF-8 text: the first byte of each character.
std::vector<std::size_t> starts(const std::string& row) {
    // Continuation bytes have the form 10xxxxxx and are skipped: the bytes 41 E2 95 90 give starts
    // 0 and 1.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < row.size(); ++i)
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) at.push_back(i);
    return at;
}
// A caret under each character where the two rows differ.
std::string carets(const std::string& a, const std::string& b) {
    const std::vector<std::size_t> sa = starts(a), sb = starts(b);
    std::string out;
    for (std::size_t k = 0; k < std::max(sa.size(), sb.size()); ++k) {
        auto character = [k](const std::string& row, const std::vector<std::size_t>& at) {
            // Past the shorter row's end the character is empty, so the longer row's extra
            // characters get carets.
            if (k >= at.size()) return std::string();
            const std::size_t end = k + 1 < at.size() ? at[k + 1] : row.size();
            return row.substr(at[k], end - at[k]);
        };
        out.push_back(character(a, sa) == character(b, sb) ? ' ' : '^');
    }
    // With no caret at all, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}
}  // namespace

::testing::AssertionResult same_picture(const std::vector<std::string>& expected,
                                        const std::vector<std::string>& shown) {
    // Set from the row counts as well, because a surplus empty row compares equal to the empty
    // string used for the absent one.
    bool differs = expected.size() != shown.size();
    std::string report;
    if (differs)
        report += "expected " + std::to_string(expected.size()) + " rows, shown " +
                  std::to_string(shown.size()) + "\n";
    for (std::size_t r = 0; r < std::max(expected.size(), shown.size()); ++r) {
        const std::string e = r < expected.size() ? expected[r] : "";
        const std::string s = r < shown.size() ? shown[r] : "";
        if (e == s) continue;
        differs = true;
        report += "row " + std::to_string(r + 1) + "\n  expected |" + e + "|\n  shown    |" + s +
                  "|\n            " + carets(e, s) + "\n";
    }
    if (!differs) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pictures differ:\n" << report;
}

std::string journal_of(const std::vector<std::string>& names) {
    std::vector<rec::JournalEntry> entries;
    for (const std::string& name : names) {
        rec::JournalEntry e;
        e.temporary = rec::kTemporaryPrefix + name;
        e.name = name;
        // Size and hash both describe the three bytes abc and must change together.
        e.size = 3;
        e.hash = rec::content_hash(reinterpret_cast<const unsigned char*>("abc"), 3);
        e.old = rec::kOldPrefix + name;
        entries.push_back(e);
    }
    return rec::journal_text(entries);
}

// own_keys_ is not yet constructed here. The other constructor only binds a reference to it, and
// its body runs after the members are built.
ConsoleTest::ConsoleTest() : ConsoleTest(own_keys_) {}

ConsoleTest::ConsoleTest(con::ScriptedBackend& keyboard) : keys(keyboard) {
    con::attach(screen, keys);
    set_exit_hook(throw_exit);
    reset_globals();
}

ConsoleTest::~ConsoleTest() {
    reset_globals();
}

std::string ConsoleTest::row(int r, int from, int to) const {
    return text(screen, r, from, to);
}

std::vector<con::Cell> ConsoleTest::snapshot() const {
    std::vector<con::Cell> cells;
    for (int r = 1; r <= screen.rows(); ++r)
        for (int c = 1; c <= con::kCols; ++c) cells.push_back(screen.cell(c, r));
    return cells;
}

// Attribute and letter both change from one cell to the next: column 1 gets 8 and 'c' in row 1,
// then 15 and 'd' in row 2. The mask keeps the attribute below 128.
void ConsoleTest::fill_screen() {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= con::kCols; ++c) {
            con::textattr((r * 7 + c) & 0x7f);
            con::gotoxy(c, r);
            con::putch('a' + (r + c) % 26);
        }
}

void ConsoleTest::make_files(const std::vector<recwriter::Person>& persons,
                             const std::vector<std::string>& directories, const std::string& year) {
    recwriter::PersonFileOptions options;
    options.year = year;
    dir.write("mas" + year + ".rec", recwriter::person_file(persons, options));
    dir.write("sub" + year + ".rec", recwriter::directory_file(directories));
    std::snprintf(studfile, sizeof studfile, "mas%s.rec", year.c_str());
    std::snprintf(clsfile, sizeof clsfile, "sub%s.rec", year.c_str());
    // Copies exactly two bytes and no terminator, so year needs at least two characters.
    std::memcpy(YEAR, year.c_str(), 2);
    totalstud = static_cast<int>(persons.size());
}

}  // namespace test
