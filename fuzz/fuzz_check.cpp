// Arbitrary bytes as a pair of record files (see split_input), through
// `eqls-rec check` and `eqls-rec dump` of each file: every problem is told
// in terms a terminal shows safely, a person file dumps as a CSV table, and a
// pair that check passes dumps whole, with no note about its counts.
#include <cstdint>

#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"
#include "fuzz_rec.hpp"
#include "record_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileInput input;
    if (!fuzz::split_input(data, size, input)) return 0;
    const std::string& folder = fuzz::private_folder();
    fuzz::write_files(input, folder);
    const fuzz::RecRun check = fuzz::run_rec({"check", folder, "98"});
    fuzz::require_status(check, false);
    fuzz::require((check.status == 1) == !check.out.empty());
    fuzz::require_safe_text(check.out + check.err, false);
    for (const char* file : {"/mas98.rec", "/sub98.rec"}) {
        const fuzz::RecRun dump = fuzz::run_rec({"dump", folder + file});
        fuzz::require_status(dump, false);
        if (check.status == 0) fuzz::require(dump.status == 0 && dump.err.empty());
        // A person file, whatever its name, dumps as CSV.
        if (dump.status == 0 &&
            rectool::file_kind(fuzz::read_file(folder + file)) == rectool::FileKind::Persons)
            fuzz::require_csv_table(dump.out);
    }
    return 0;
}
