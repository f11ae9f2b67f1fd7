// What the screen tests share: a cell model with a scripted keyboard attached
// as the console, the closing screen's exit made observable, and record files
// made in a temporary folder that becomes the current directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "record_writer.hpp"
#include "screen/console/conio.hpp"
#include "screen/console/scripted.hpp"
#include "shell/run.hpp"

namespace test {

// Row r of a screen, columns from..to, as the bytes shown.
std::string text(const con::Screen& s, int r, int from = 1, int to = 80);

// The screen's top 25 rows as a picture to compare with one written in a
// test: each row its 80 characters, every code page 437 byte shown as its
// UTF-8 glyph, so frames read as frames (a NUL cell shows as a space).
std::vector<std::string> picture(const con::Screen& s);

// Letters for the attributes of a picture: legend holds pairs of a letter and
// the attribute it stands for ("a" 112 ...); an attribute not in the legend
// shows as '?'. With blanks_as_dot, a cell showing a space (or NUL) is '.',
// for the rows where only the printed characters' colour matters.
struct Legend {
    std::vector<std::pair<char, unsigned char>> letters;
    bool blanks_as_dot = false;
};
std::vector<std::string> colours(const con::Screen& s, const Legend& legend);

// Compares two pictures row by row; on a difference, fails with the rows
// that differ, numbered from 1, as expected and as shown, and a caret under
// each differing column.
::testing::AssertionResult same_picture(const std::vector<std::string>& expected,
                                        const std::vector<std::string>& shown);

// The journal a build leaves when it stops while replacing the files named
// (each with its temporary and its second name): pending until settled.
std::string journal_of(const std::vector<std::string>& names);

// Extended keys as the scripted keyboard takes them.
namespace ext {
constexpr int Home = key::extended(key::scan::Home);
constexpr int Up = key::extended(key::scan::Up);
constexpr int PgUp = key::extended(key::scan::PageUp);
constexpr int Left = key::extended(key::scan::Left);
constexpr int Right = key::extended(key::scan::Right);
constexpr int End = key::extended(key::scan::End);
constexpr int Down = key::extended(key::scan::Down);
constexpr int PgDn = key::extended(key::scan::PageDown);
constexpr int Ins = key::extended(key::scan::Insert);
constexpr int Del = key::extended(key::scan::Delete);
}  // namespace ext

// A folder of its own for one test, the current directory while it lives.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::vector<unsigned char> read(const std::string& name) const;

private:
    std::string path_;
    std::string previous_cwd_;
};

// Base fixture: a fresh 80 x 25 console with the scripted keyboard, the
// system's globals as at start-up, and end() throwing ExitCalled. A fixture
// with a keyboard of its own passes it here, so that `keys` is that keyboard.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest();
    explicit ConsoleTest(con::ScriptedBackend& keyboard);
    ~ConsoleTest() override;

    // Row `row` of the screen, columns from..to, as the bytes shown.
    std::string row(int row, int from = 1, int to = 80) const;
    unsigned char attr(int col, int row) const { return screen.cell(col, row).attr; }
    unsigned char ch(int col, int row) const { return screen.cell(col, row).ch; }
    // Every cell of the 80 x 25 screen, to compare a screen before and after.
    std::vector<con::Cell> snapshot() const;
    // Puts a different character and attribute in every cell of the 80 x 25
    // screen, so that a screen restored wrongly shows.
    void fill_screen();
    // Writes mas<year>.rec and sub<year>.rec into the temporary folder and
    // sets the file names as start-up does, with YEAR and totalstud as the
    // header check leaves them.
    void make_files(const std::vector<recwriter::Person>& persons,
                    const std::vector<std::string>& directories, const std::string& year = "98");

    con::Screen screen;

private:
    con::ScriptedBackend own_keys_;

protected:
    con::ScriptedBackend& keys;
    TempDir dir;
};

}  // namespace test
