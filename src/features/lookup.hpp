// Person lookup by name or identifier.
#pragma once

// The lookup menu; a record number (stud then holds the record) or -1 for Escape.
int getstud();
// The name entry: a record number, -2 when cancelled (Escape or an empty name).
int srchName();
// The first record named name, ignoring case; -1 if none. The person file is open.
int findname(const char* name);
// Reads person record r into stud.
void read_stud(int r);
// The identifier entry, pre-filled with the year code: a record number, -2 when
// cancelled, or totalstud after the error box when no person has it.
int srchRef();
