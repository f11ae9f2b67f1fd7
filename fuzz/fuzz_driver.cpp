#include "fuzz_driver.hpp"

#include "screen/console/conio.hpp"
#include "shell/closing.hpp"
#include "shell/startup.hpp"
#include "support/scripted.hpp"

namespace fuzz {
namespace {
[[noreturn]] void throw_exit(int status) { throw test::ExitCalled{status}; }
}  // namespace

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
    con::attach(screen, backend);
    set_exit_hook(throw_exit);
    char program[] = "eqls";
    char year[] = "98";
    char* argv[] = {program, year, nullptr};
    try {
        start(2, argv);
    } catch (const test::ScriptExhausted&) {
    } catch (const test::ExitCalled&) {
    }
    test::reset_globals();
}

}  // namespace fuzz
