/*
 * Storage for the reader's shared state: bare name prefixes, an empty year, zero counts.
 */
#include "data/files.hpp"

char studfile[21] = "mas";
char clsfile[12] = "sub";
RecordFile studptr;
RecordFile clsptr;
char YEAR[3] = "";
char stud[612];
int totalstud = 0;
int refcount = 0;
