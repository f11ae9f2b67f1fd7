// Person lookup by name or identifier.
#pragma once

// The lookup menu; a record number (stud then holds the record) or -1 for Escape.
int getstud();
int srchName();
// The first record named name, ignoring case; -1 if none. The person file is open.
int findname(const char* name);
// The first record whose identifier is refno, ignoring case; -1 if none.
int find_identifier(const char* refno);
// Reads person record r into stud.
void read_stud(int r);
int srchRef();
