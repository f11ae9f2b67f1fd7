#include "fuzz_driver.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "screen/console/conio.hpp"
#include "support/scripted.hpp"

namespace fuzz {
namespace {
std::string g_folder;
void remove_folder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}
}  // namespace

void enter_temporary_folder() {
    char dir[] = "/tmp/eqls-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) abort();
    g_folder = dir;
    atexit(remove_folder);
}

std::vector<int> keys_from(const unsigned char* data, std::size_t size, std::size_t max_keys) {
    std::vector<int> keys;
    for (std::size_t i = 0; i < size && keys.size() < max_keys; ++i) {
        if (data[i] == 0 && i + 1 < size)
            keys.push_back(key::extended(data[++i]));
        else
            keys.push_back(data[i]);
    }
    return keys;
}

void run_program(const std::vector<int>& keys) {
    test::reset_globals();
    con::Screen screen;
    test::ScriptedBackend backend;
    for (int k : keys) backend.keys({k});
    test::run_program(screen, backend);
    test::reset_globals();
}

}  // namespace fuzz
