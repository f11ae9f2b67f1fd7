// The report's page header, row drawers and writers.
#include <algorithm>
#include <cstring>

#include "common.hpp"
#include "data/core.hpp"
#include "features/listing.hpp"
#include "screen/colour.hpp"
#include "screen/console/conio.hpp"

namespace {
// Text sits between neighbouring bars: the running number has columns 2 to 4, between the bars at
// 1 and 5.
constexpr int kBars[] = {1, 5, 33, 40, 44, 51, 58, 80};

struct Heading {
    const char* text;
    int x;
};
constexpr Heading kHeadings[] = {{"No. Name", 2}, {"QIDNo.", 34}, {"Age", 41},
                                 {"Male", 45},    {"Female", 52}, {"City/Town", 60}};
}  // namespace

// Ends by setting the row attribute again, because textcolor has left the heading colour on and
// the caller draws its entries straight after.
void newpgAtt(const char* cls) {
    con::clrscr();
    con::textcolor(colour::report_heading);
    printout("SEARCH:", 1, 1);
    printout(cls, 9, 1);
    printout("QUORVALENT  INFORMATION  LISTING", 48, 1);
    lineprint(2);
    col(3);
    linecol(4);
    col(5);
    linecol(6);
    for (const Heading& h : kHeadings) printout(h.text, h.x, 3);
    col(7);
    linecol(8);
    con::textattr(colour::report_rows);
}

void lineprint(int y) {
    con::gotoxy(1, y);
    for (int i = 0; i < con::kCols; ++i) con::putch(' ');
}

void columnadd(int x, int y) {
    con::gotoxy(x, y);
    con::putch('|');
}

void col(int y) {
    for (int x : kBars) columnadd(x, y);
}

void linecol(int y) {
    lineprint(y);
    col(y);
}

void printout(const char* string, int x, int y) {
    con::gotoxy(x, y);
    con::cputs(string);
}

void printW(int curstud, long offset, int len, int x, int y) {
    char string[core::kShownRoom];
    const std::size_t n = core::read_shown({studptr, totalstud}, curstud, offset, len, string);
    con::gotoxy(x, y);
    con::cputs(string, n);
}

void printnum(std::uint32_t num, int len, int x, int y) {
    char charno[kNumCharRoom];
    num2char(num, charno);
    if (len > 0) {
        // With len 3 and x 2, the number 7 moves to column 4 and 1000 to column 1; 12345 would
        // land on 0 and is held at 1. A len of 0 leaves x as the left edge.
        x += len - static_cast<int>(std::strlen(charno));
        if (x < 1) x = 1;
    }
    con::gotoxy(x, y);
    con::cputs(charno);
}

void num2char(std::uint32_t num, char* charno) {
    char reversed[kNumCharRoom];
    int n = 0;
    // The digits come out last first, 305 as 5, 0, 3, and are then copied from the end; testing
    // after the division gives 0 its one digit.
    do {
        reversed[n++] = static_cast<char>('0' + num % 10);
        num /= 10;
    } while (num != 0);
    while (n > 0) *charno++ = reversed[--n];
    *charno = '\0';
}
