/*
 * Calls the eqls-rec command line as a function: the caller's stream takes its output, a memory
 * stream gathers its errors, and one /dev/null stream, opened on first use, is shared by later
 * callers.
 */
#include "rec_command.hpp"

#include <cstdlib>
#include <stdexcept>

#include "cli.hpp"

namespace bench {

int run_rec(const std::vector<std::string>& args, std::FILE* out, std::string& said) {
    std::vector<const char*> argv{"eqls-rec"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    if (!err) throw std::runtime_error("open_memstream failed");
    const int status = rectool::run_cli(static_cast<int>(argv.size()), argv.data(), out, err);
    std::fflush(out);
    // open_memstream brings text and size up to date on a flush or close, so both are read only
    // after this.
    std::fclose(err);
    said.assign(text, size);
    std::free(text);
    return status;
}

std::FILE* null_stream() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    if (!null) throw std::runtime_error("cannot open /dev/null");
    return null;
}

}  // namespace bench
