// The directory listing report: main-menu entry 2, and the routines that only
// the report uses.
#pragma once

#include <cstdint>

// Room num2char needs: the ten digits of any 32-bit number and a NUL.
constexpr int kNumCharRoom = 11;

constexpr int kFiller = -1;  // a numbered row without a person

// Main-menu entry 2: the directory entry (Page Down opens the directory
// browser), then the 80 x 50 report of every person filed under it.
void clsrep();
// Row ver of entry c without its column bars: the running number c + 1 and,
// unless curstud is kFiller, the shown fields of person record curstud. The
// number goes last so that one too wide for its columns keeps all its digits.
void entryrow(int ver, std::int32_t c, int curstud);
// Record numbers of the persons whose slice of wlen bytes at offset equals
// word1 ignoring case, ascending, into refno (room for totalstud); their count.
int srchWord(long offset, const char* word1, char wlen, int* refno);
// Clears the screen and draws the page header for directory cls.
void newpgAtt(const char* cls);
// Row y blanked across the screen.
void lineprint(int y);
// A column bar '|' at (x, y).
void columnadd(int x, int y);
// The report's column bars on row y.
void col(int y);
// Row y blanked, then its column bars: a separator row.
void linecol(int y);
void printout(const char* string, int x, int y);
// The text of the len + 1 bytes at offset in person record curstud, at (x, y).
void printW(int curstud, long offset, int len, int x, int y);
// num right-aligned in len columns from x; one wider than its columns starts
// at column 1 and is written in full.
void printnum(std::uint32_t num, int len, int x, int y);
// The decimal digits of num and a NUL; charno holds kNumCharRoom bytes.
void num2char(std::uint32_t num, char* charno);
