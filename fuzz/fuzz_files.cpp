// Arbitrary bytes as the two data files, read through every screen by a
// fixed walk of keys.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
    static const std::vector<int> keys = {' ',
                                          '1',
                                          'N',
                                          extended(s::PageDown),
                                          extended(s::Down),
                                          extended(s::PageDown),
                                          key::Enter,
                                          key::Enter,
                                          ' ',
                                          key::Escape,
                                          'R',
                                          key::Enter,
                                          ' ',
                                          key::Escape,
                                          key::Escape,
                                          '2',
                                          extended(s::PageDown),
                                          extended(s::Down),
                                          key::Enter,
                                          key::Enter,
                                          ' ',
                                          ' ',
                                          ' ',
                                          ' ',
                                          key::Escape,
                                          key::Escape,
                                          '2',
                                          'a',
                                          key::Enter,
                                          ' ',
                                          ' ',
                                          key::Escape,
                                          '4',
                                          key::Enter};
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_temporary_folder();
    return 0;
}

// The first byte chooses what of the person file's header is kept valid, so
// that most inputs get past the header check; the next two say how many of
// the rest make the person file; the remainder is the directory file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const unsigned flags = data[0];
    std::size_t split = static_cast<std::size_t>(data[1] | data[2] << 8);
    data += 3;
    size -= 3;
    if (split > size) split = size;
    std::vector<std::uint8_t> persons(data, data + split);
    if (flags & 3) persons.resize(persons.size() < 128 ? 128 : persons.size());
    if (flags & 1) {
        persons[0] = 0x34;
        persons[1] = 0x12;
    }
    if (flags & 2) {
        const std::string count = std::to_string((persons.size() - 128) / 612 + (flags >> 4));
        std::memcpy(persons.data() + 4, (std::string(5 - count.size(), '0') + count).data(), 5);
    }
    write("mas98.rec", persons.data(), persons.size());
    std::vector<std::uint8_t> directories(data + split, data + size);
    if (flags & 4) {
        directories.resize(directories.size() < 4 ? 4 : directories.size());
        const std::string count = std::to_string((directories.size() - 4) / 41 % 1000);
        std::memcpy(directories.data(), (std::string(3 - count.size(), '0') + count).data(), 3);
    }
    write("sub98.rec", directories.data(), directories.size());
    fuzz::run_program(walk());
    return 0;
}
