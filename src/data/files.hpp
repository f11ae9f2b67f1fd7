// The two data files and the person record in hand: the reader's globals.
#pragma once

#include "data/record_file.hpp"

extern char studfile[21];   // "mas" + year code + ".rec"
extern char clsfile[12];    // "sub" + year code + ".rec"
extern RecordFile studptr;  // the open person file
extern RecordFile clsptr;   // the open directory file
extern char YEAR[3];        // the year code, from the person file's header
extern char stud[612];      // the current person record
extern int totalstud;       // persons in the person file
extern int refcount;        // the header's second counter
