// Person lookup by name or identifier.
#pragma once

// The lookup menu; a record number (stud then holds the record) or -1 for Escape.
int getstud();
int srchName();
int findname(const char* name);
int srchRef();
