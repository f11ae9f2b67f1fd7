// Arbitrary bytes as a pair of record files (see split_input), through
// `eqls-rec check` and `eqls-rec dump` of each file: every problem is told
// in terms a terminal shows safely, a person file dumps as a CSV table, and a
// pair that check passes dumps whole, with no note about its counts. The
// checks and dumps of the same bytes in memory say what the commands say.
#include <cstdint>
#include <string>

#include "check.hpp"
#include "dump.hpp"
#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"
#include "fuzz_rec.hpp"
#include "record_reading.hpp"

namespace {

std::string lines_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileInput input;
    if (!fuzz::split_input(data, size, input)) return 0;
    const std::string& folder = fuzz::private_folder();
    fuzz::write_files(input, folder);
    const fuzz::RecRun check = fuzz::run_rec({"check", folder, "98"});
    fuzz::require_status(check, false);
    fuzz::require((check.status == 1) == !check.out.empty());
    fuzz::require_safe_text(check.out + check.err, false);
    const rectool::CheckReport report =
        rectool::check_files({folder + "/mas98.rec", fuzz::read_file(folder + "/mas98.rec")},
                             {folder + "/sub98.rec", fuzz::read_file(folder + "/sub98.rec")});
    fuzz::require(lines_of(report.problems) == check.out);
    // Standard error: the warnings, then one line that counts the problems.
    const std::string warned = lines_of(report.warnings);
    fuzz::require(check.err.starts_with(warned));
    const std::string closing = check.err.substr(warned.size());
    fuzz::require(report.problems.empty() ? closing.empty()
                                          : closing.starts_with("eqls-rec: check: ") &&
                                                closing.find('\n') == closing.size() - 1);
    for (const char* file : {"/mas98.rec", "/sub98.rec"}) {
        const fuzz::RecRun dump = fuzz::run_rec({"dump", folder + file});
        fuzz::require_status(dump, false);
        if (check.status == 0) fuzz::require(dump.status == 0 && dump.err.empty());
        const std::string bytes = fuzz::read_file(folder + file);
        // A person file, whatever its name, dumps as CSV.
        if (dump.status == 0 && rectool::file_kind(bytes) == rectool::FileKind::Persons)
            fuzz::require_csv_table(dump.out);
        rectool::DumpText text;
        std::string why;
        const bool dumped = rectool::dump_text(bytes, text, why);
        // A damaged person file is dumped as far as it can be, with status 1.
        const bool damaged =
            dumped && !text.note.empty() && rectool::file_kind(bytes) == rectool::FileKind::Persons;
        fuzz::require(dump.status == (dumped && !damaged ? 0 : 1));
        fuzz::require(dumped ? text.text == dump.out : !why.empty() && dump.out.empty());
    }
    return 0;
}
