// The reader's openers and checks of its two data files: the data core's
// answers on the reader's globals, each failure shown in the error box.
#pragma once

// Open the person / directory file for reading; 0 on success, 1 after the
// error box, also while a journal of the pair's replacement is pending in the
// folder. The mode is taken for its purpose only: the files are never opened
// for writing.
char studopen(const char* pur);
char clsopen(const char* pur);
// Checks the person file's header and sets YEAR, totalstud and refcount.
// False after the error box when the file is missing or invalid.
bool filetest();
// The number of directory records; negative after the error box when the
// count is not digits.
int totalCls();
// The first directory record named cls, ignoring case; -1 if none, -2 if the
// count is invalid.
int classcmp(const char* cls);
