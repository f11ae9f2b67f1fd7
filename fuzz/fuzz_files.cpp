// Arbitrary bytes as the two data files, read through the screens by a walk
// of keys that the input holds too (see split_input). Bit 3 of the first byte
// starts the program with no year code; bit 4, where bit 1 leaves the count
// alone (bits 4-7 add to the count only with bit 1), leaves the directory
// file out.
#include <cstdint>
#include <filesystem>

#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileInput input;
    if (!fuzz::split_input(data, size, input)) return 0;
    fuzz::write_files(input, fuzz::private_folder());
    if ((input.flags & 0x12) == 0x10)
        std::filesystem::remove(fuzz::private_folder() + "/sub98.rec");
    fuzz::run_program(fuzz::keys_from(input.part.data(), input.part.size(), 400),
                      !(input.flags & 8));
    return 0;
}
