// Every directory of a pair with the size of its listing, in the order dirs
// prints them: biggest first, names in file order among equals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader_files.hpp"

namespace rectool {

struct DirectorySize {
    std::string name;  // code page 437, as the file holds it
    std::int32_t entries;
    int record;  // its place in the directory file, from 0
};

// The number of directories of the open pair; -1 after the reader's message
// when the directory file is invalid.
int directories_of(ReaderFiles& files, std::FILE* err);

// The clsno directories of the open pair, as list finds each: a name the
// directory field cannot hold lists nobody.
std::vector<DirectorySize> directory_sizes(ReaderFiles& files, int clsno);

// The name as the directory field takes it when typed as dirs prints it:
// trailing blanks dropped. False when the field cannot take it or it names
// another directory of the file.
bool typed_directory(ReaderFiles& files, int clsno, const std::string& raw, std::string& cls);

}  // namespace rectool
