// The list browser: one text column of a record file in a framed pick list.
#pragma once

#include "data/record_file.hpp"

// Browses total entries of order; the bytes of the entry under the bar end in
// word. pur 'C' browses directory names, anything else person names.
void view(char* word, int* order, int total, char pur, RecordFile& stream);
// The name browser over every person; name holds at least 30 bytes.
void viewname(char* name);
// The directory browser; cls holds at least 22 bytes.
void viewclass(char* cls);
