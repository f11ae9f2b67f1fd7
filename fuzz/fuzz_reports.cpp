// Arbitrary bytes as a pair of record files (see split_input), through what
// eqls-rec prints from the reader's own search and lookup: `list`, `show` by
// identifier and by name, `dirs`, and `find` by each kind of filter, as text,
// CSV, vCard and a count. The target's part of the input chooses the command
// by its first byte; the rest is the directory, identifier, name or filter
// value asked for. Whatever the files hold, the output is safe on a
// terminal, a CSV reads back as a table, and a refusal says why.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"
#include "fuzz_rec.hpp"

namespace {

enum class Kind { Text, Csv, Vcard };

struct Variant {
    const char* command;
    const char* format;  // nullptr for text
    const char* option;  // the option that takes the word, or nullptr for an operand
    Kind kind;
    const char* also = nullptr;  // one more option
};

constexpr Variant kVariants[] = {
    {"list", nullptr, nullptr, Kind::Text},
    {"list", "--csv", nullptr, Kind::Csv},
    {"show", nullptr, nullptr, Kind::Text},
    {"show", "--csv", nullptr, Kind::Csv},
    {"show", "--vcard", nullptr, Kind::Vcard},
    {"show", nullptr, "--name=", Kind::Text},
    {"show", "--csv", "--name=", Kind::Csv},
    {"show", "--vcard", "--name=", Kind::Vcard},
    {"dirs", nullptr, nullptr, Kind::Text},
    {"dirs", "--csv", nullptr, Kind::Csv},
    {"find", nullptr, "--name=", Kind::Text},
    {"find", "--csv", "--dir=", Kind::Csv},
    {"find", "--vcard", "--about=", Kind::Vcard},
    {"find", "--count", "--age=", Kind::Text},
    {"find", nullptr, "--sex=", Kind::Text},
    {"find", "--csv", "--state=", Kind::Csv},
    {"find", "--csv", "--occupation=", Kind::Csv, "--age=20-50"},
    {"find", "--vcard", "--city=", Kind::Vcard, "--count"},
};

std::vector<std::string> command_line(const Variant& v, const std::string& folder,
                                      const std::string& word) {
    std::vector<std::string> args{v.command};
    if (v.format) args.push_back(v.format);
    if (v.option) args.push_back(v.option + word);
    if (v.also) args.push_back(v.also);
    for (const std::string& operand : {std::string("--"), folder, std::string("98")})
        args.push_back(operand);
    if (!v.option && std::string(v.command) != "dirs") args.push_back(word);
    return args;
}

// A usage error only where the word is an option's value that may be
// refused: an empty name for show, any value that does not fit a filter.
bool usage_allowed(const Variant& v, const std::string& word) {
    return v.option && (word.empty() || std::string(v.command) == "find");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileInput input;
    if (!fuzz::split_input(data, size, input) || input.part.empty()) return 0;
    const Variant& v = kVariants[input.part[0] % std::size(kVariants)];
    // A command line holds no NUL: the word ends at the first.
    std::string word(input.part.begin() + 1, input.part.end());
    word.resize(word.find('\0') == std::string::npos ? word.size() : word.find('\0'));
    const std::string& folder = fuzz::private_folder();
    fuzz::write_files(input, folder);
    const fuzz::RecRun run = fuzz::run_rec(command_line(v, folder, word));
    fuzz::require_status(run, usage_allowed(v, word));
    // What the files hold reaches the terminal safely; a usage error may
    // quote the caller's own word back as it was given.
    if (run.status != 2) fuzz::require_safe_text(run.err, false);
    if (run.status != 0) return 0;
    fuzz::require_safe_text(run.out, v.kind == Kind::Vcard);
    if (v.kind == Kind::Csv) fuzz::require_csv_table(run.out);
    if (v.kind == Kind::Vcard)
        fuzz::require(run.out.rfind("BEGIN:VCARD\r\n", 0) == 0 && run.out.size() >= 11 &&
                      run.out.compare(run.out.size() - 11, 11, "END:VCARD\r\n") == 0);
    return 0;
}
