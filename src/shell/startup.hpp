// Start-up: the title screen, the argument, the header check, the main screen.
#pragma once

// The system's entry: a is the argument count, infile the argument vector
// (infile[0] the program). Never returns; the program ends inside end().
[[noreturn]] void start(int a, char** infile);
// The two file names for the two-character year code: masYY.rec, subYY.rec.
void name_files(const char* year);
// The title screen, in the current colour on the whole screen.
void title_screen();
// The main screen's window, left open under the main menu for the whole run.
void main_screen();
