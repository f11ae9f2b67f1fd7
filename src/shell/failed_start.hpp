// What the standard-error line of a failed start says about the person file.
#pragma once

#include <string>

// "PATH: REASON" for a person file that the header check refused: PATH
// absolute, REASON the system's word for a file that cannot be opened
// (missing, unreadable, not a regular file), or else its bad header. Where a
// journal of the pair's replacement is pending, PATH is the journal's and
// REASON what it left and the command that settles it.
std::string person_file_failure(const char* file);
