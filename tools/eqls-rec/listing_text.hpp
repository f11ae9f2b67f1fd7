// eqls-rec list and dirs: the directory listing of main-menu entry 2 on
// standard output, from the reader's own search, and the count of every
// directory's listing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rectool {

enum class Format { Text, Csv, Vcard };

// Person records as the listing prints its entries: the report's entry row
// without its column bars, one a line, or CSV with a header row. The person
// file is open.
void print_rows(const std::vector<int>& entries, Format format, std::FILE* out);

// The entries of directory `name` (UTF-8) in dir/masYY.rec, one a line: the
// report's entry row without its column bars, or CSV with a header row. The
// exit status: 1 after the reader's message when name is no directory or a
// file is missing or invalid.
int run_list(const std::string& dir, const std::string& year, const std::string& name,
             Format format, std::FILE* out, std::FILE* err);

// Every directory name of dir/subYY.rec with the number of entries its
// listing holds, biggest first, names in file order among equals.
int run_dirs(const std::string& dir, const std::string& year, Format format, std::FILE* out,
             std::FILE* err);

}  // namespace rectool
