// The directory listing report: main-menu entry 2.
#pragma once

#include <cstdint>

void clsrep();
int srchWord(long offset, const char* word1, char wlen, int* refno);
void newpgAtt(const char* cls);
void lineprint(int y);
void columnadd(int x, int y);
void col(int y);
void linecol(int y);
void printout(const char* string, int x, int y);
void printW(int curstud, long offset, int len, int x, int y);
void printnum(std::uint32_t num, int len, int x, int y);
void num2char(std::uint32_t num, char* charno);
