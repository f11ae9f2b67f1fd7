// Arbitrary key sequences through every screen of the program, on a small
// directory made once: 40 persons, all of them in one directory, so that its
// listing takes two pages.
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"
#include "record_writer.hpp"

namespace {

// The return value is always true: it only lets a static's initialiser call this once, and a
// failed write aborts instead.
bool make_directory() {
    using recwriter::person;
    std::vector<recwriter::Person> persons;
    const char* cities[] = {"Port Elwen", "Harbourside", "Lindqvist"};
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        // The number is padded to six characters: i = 7 gives "98" + "000" + "7", or "980007".
        // Names repeat after 25, so persons 0 and 25 are both "PERSON 0", while their identifiers
        // differ.
        persons.push_back(person({{"idno", "98" + std::string(4 - n.size(), '0') + n},
                                  {"name", "PERSON " + std::to_string(i % 25)},
                                  {"age", "3" + std::to_string(i % 10)},
                                  {"state", i % 2 ? "Quorvalent Isles" : "Nowhere"},
                                  {"city", cities[i % 3]},
                                  {"occupation", "Weaver"},
                                  {"readme1", std::string(72, 'r')}}));
    }
    std::string why;
    const std::string& folder = fuzz::private_folder();
    // Every person's occupation is "Weaver", so that directory holds all 40; no person has a field
    // that reads "Empty".
    if (!recwriter::write_file(folder + "/mas98.rec", recwriter::person_file(persons), why) ||
        !recwriter::write_file(folder + "/sub98.rec",
                               recwriter::directory_file({"Quorvalent Isles", "Nowhere",
                                                          "Port Elwen", "Weaver", "Empty"}),
                               why))
        abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Initialised on the first input only, before the program runs; later inputs in this process
    // find the files already written.
    static const bool made = make_directory();
    (void)made;
    fuzz::run_program(fuzz::keys_from(data, size, 400));
    return 0;
}
