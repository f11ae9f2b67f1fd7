// What the standard-error line of a failed start says about the person file.
#pragma once

#include <string>

// "PATH: REASON" for the person file that the header check refused, as the
// check found it: PATH absolute, REASON the system's word for a file that
// cannot be opened (missing, unreadable, not a regular file), or its bad
// header. Where a journal of the pair's replacement kept it from opening,
// PATH is the journal's and REASON what it left (or why it is not trusted)
// and the command that settles it; where a build held the folder's lock too
// long, PATH is the folder's.
std::string person_file_failure();
