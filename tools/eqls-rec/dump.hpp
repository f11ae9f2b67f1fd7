// eqls-rec dump: a record file as text. A person file becomes CSV with the
// header row that build reads; a directory file becomes one name a line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "text_output.hpp"

namespace rectool {

struct DumpText {
    std::string text;
    std::string note;  // what is odd about the file, empty when nothing
};

// The CSV header row that build reads, and one 612-byte person record as a
// row under it; each ends in a line feed.
void write_person_csv_header(TextOutput& out);
void write_person_csv_row(std::string_view record, TextOutput& out);

// The records the reader would see, as UTF-8 in which no byte of the file is
// a control code: control bytes are written as their code page 437 glyphs,
// except line feeds inside CSV values, which stay line feeds in quotes. Only
// a file that check faults holds them, and build refuses them all. False,
// with a reason, when the bytes are no record file.
bool dump_text(std::string_view bytes, DumpText& dump, std::string& why);

// Dumps the file at path to out; the note and failures go to err. The exit
// status: 1 also for a person file dumped with a note (a count that does not
// match the records, stray bytes).
int run_dump(const std::string& path, std::FILE* out, std::FILE* err, bool wait = true);

}  // namespace rectool
