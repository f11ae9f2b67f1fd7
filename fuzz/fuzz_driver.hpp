// Runs the whole program on the cell model with a script of keys, until the
// script runs out or the program ends.
#pragma once

#include <cstddef>
#include <vector>

namespace fuzz {

// Keys from bytes: 0 followed by a byte is that extended key, any other byte
// is itself. At most max_keys keys.
std::vector<int> keys_from(const unsigned char* data, std::size_t size, std::size_t max_keys);
// Makes a temporary folder the current directory; it is removed at exit.
void enter_temporary_folder();
// Starts the program as `eqls 98` in the current directory with these keys.
void run_program(const std::vector<int>& keys);

}  // namespace fuzz
