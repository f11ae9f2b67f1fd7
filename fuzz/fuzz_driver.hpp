// Runs the whole program on the cell model with a script of keys, until the
// script runs out or the program ends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fuzz {

// Keys from bytes: 0, 0xff and three bytes are a mouse report (the button's
// press or release, or the wheel, in the first's bits 0-1: press, release,
// up, down; the column and the row in the next two), 0 followed by another
// byte is that extended key, any other byte is itself. At most max_keys keys.
std::vector<int> keys_from(const unsigned char* data, std::size_t size, std::size_t max_keys);
// The parts of a fuzz input that makes the two data files: the first byte
// chooses what of the headers is kept valid, so that most inputs get past the
// header checks; the next two say how many bytes the person file takes; the
// fourth how many bytes of the rest are the target's own part (its keys, its
// search word). After that part come the person file and then the directory
// file.
struct FileInput {
    unsigned flags = 0;
    std::vector<unsigned char> part;
    std::vector<unsigned char> persons;
    std::vector<unsigned char> directories;
};
// False when the input is too short to hold the first four bytes.
bool split_input(const unsigned char* data, std::size_t size, FileInput& input);
// Writes mas98.rec and sub98.rec in folder, with the header fields that the
// flags ask for made valid.
void write_files(const FileInput& input, const std::string& folder);

// Starts the program as `eqls 98` in the private folder with these keys, or
// as `eqls` alone where with_year is false.
void run_program(const std::vector<int>& keys, bool with_year = true);

}  // namespace fuzz
