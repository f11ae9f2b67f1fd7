/*
 * Runs the program against a queue of key codes. The script is queued first, then run_program
 * attaches it, and the run ends when start returns or when a key read or the exit hook throws.
 */
#include "support/scripted.hpp"

#include <cstring>

#include "common.hpp"
#include "screen/console/conio.hpp"
#include "shell/closing.hpp"
#include "shell/startup.hpp"

namespace test {

void ScriptedBackend::keys(std::initializer_list<int> codes) {
    script_.insert(script_.end(), codes.begin(), codes.end());
}

void ScriptedBackend::type(const std::string& text) {
    // Going through unsigned char keeps bytes above 127 positive: 0x82 becomes key 130, not a
    // negative code.
    for (unsigned char c : text) script_.push_back(c);
}

int ScriptedBackend::read_key() {
    // Runs before the empty check, so the callback can still add keys. It also runs for the read
    // that then throws.
    if (on_read) on_read();
    if (script_.empty())
        throw ScriptExhausted("the program read a key after its script of " +
                              std::to_string(reads) + " keys ran out");
    ++reads;
    int k = script_.front();
    script_.pop_front();
    return k;
}

namespace {
[[noreturn]] void throw_exit(int status) {
    throw ExitCalled{status};
}
}  // namespace

void run_program(con::Screen& screen, ScriptedBackend& keys) {
    con::attach(screen, keys);
    set_exit_hook(throw_exit);
    char program[] = "eqls";
    char year[] = "98";
    char* argv[] = {program, year, nullptr};
    try {
        start(2, argv);
    } catch (const ScriptExhausted&) {
    } catch (const ExitCalled&) {
    }
}

// run_program does not call this, so one run's globals last until the caller resets them.
void reset_globals() {
    studptr.close();
    clsptr.close();
    std::strcpy(studfile, "mas");
    std::strcpy(clsfile, "sub");
    std::memset(YEAR, 0, sizeof YEAR);
    std::memset(stud, 0, sizeof stud);
    totalstud = 0;
    refcount = 0;
    Insert = 2;
}

}  // namespace test
