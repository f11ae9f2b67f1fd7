// The reader's openers and checks of its two data files: the data core's
// answers on the reader's globals, each failure shown in the error box.
#pragma once

#include <string>

// Open the person / directory file for reading; 0 on success, 1 after the
// error box, also while a journal of the pair's replacement is pending in the
// folder or is not trusted, and when a build holds the folder's lock for
// more than 2 seconds. The mode is taken for its purpose only: the files are
// never opened for writing. A feature's first open opens both files at one
// moment under the folder's shared lock; its next open of the other file
// takes the one opened then, so that a feature reads one edition. studopen
// sets totalstud from the header of the file it opened.
char studopen(const char* pur);
char clsopen(const char* pur);
// The end of a feature: the file of its moment that it did not open is let
// go, so that the next feature opens the pair as it is then.
void close_pair();

// Why the last open failed, as found at that moment: the file it concerns
// (absolute: the pair file, the journal or the folder) and the reason.
struct OpenFailure {
    std::string file;
    std::string reason;
};
const OpenFailure& last_failure();
// Checks the person file's header and sets YEAR, totalstud and refcount.
// False after the error box when the file is missing or invalid.
bool filetest();
// The number of directory records; negative after the error box when the
// count is not digits.
int totalCls();
// The first directory record named cls, ignoring case; -1 if none, -2 if the
// count is invalid.
int classcmp(const char* cls);
