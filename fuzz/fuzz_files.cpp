// Arbitrary bytes as the two data files, read through every screen by a
// fixed walk of keys.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "fuzz_driver.hpp"
#include "screen/console/keys.hpp"

namespace {

void write(const char* path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const std::vector<int>& walk() {
    using key::extended;
    namespace s = key::scan;
    static const std::vector<int> keys = {
        ' ', '1', 'N', extended(s::PageDown), extended(s::Down), extended(s::PageDown),
        key::Enter, key::Enter, ' ', key::Escape, 'R', key::Enter, ' ', key::Escape,
        key::Escape, '2', extended(s::PageDown), extended(s::Down), key::Enter, key::Enter,
        ' ', ' ', ' ', ' ', key::Escape, key::Escape, '2', 'a', key::Enter, ' ', ' ',
        key::Escape, '4', key::Enter};
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/eqls-fuzz-files-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) abort();
    return 0;
}

// The first two bytes say how many of the rest make the person file; the
// remainder is the directory file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t split = static_cast<std::size_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (split > size) split = size;
    write("mas98.rec", data, split);
    write("sub98.rec", data + split, size - split);
    fuzz::run_program(walk());
    return 0;
}
