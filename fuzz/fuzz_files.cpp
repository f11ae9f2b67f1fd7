// Arbitrary bytes as the two data files, read through the screens by a walk
// of keys that the input holds too (see split_input). Bit 3 of the first byte
// starts the program with no year code.
#include <cstdint>

#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileInput input;
    if (!fuzz::split_input(data, size, input)) return 0;
    fuzz::write_files(input, fuzz::private_folder());
    fuzz::run_program(fuzz::keys_from(input.part.data(), input.part.size(), 400),
                      !(input.flags & 8));
    return 0;
}
