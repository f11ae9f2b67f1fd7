/*
 * Attaches the console to a screen and backend and enters start-up, which ends only by leaving the
 * process or by an exception. For scripted runs the exit hook throws ExitCalled, which run_program
 * absorbs; the globals keep what the run left until reset_globals is called.
 */
#include "shell/run.hpp"

#include <cstring>

#include "common.hpp"
#include "data/record_file.hpp"
#include "data_screens/records.hpp"
#include "screen/console/conio.hpp"
#include "shell/closing.hpp"
#include "shell/startup.hpp"

void run_on(con::Screen& screen, con::Backend& backend, int argc, char** argv) {
    // The session keeps each data file mapped between the features that open it.
    const RecordFile::KeepMappings session;
    con::attach(screen, backend);
    start(argc, argv);
}

namespace {
[[noreturn]] void throw_exit(int status, const char* message) {
    // Unwinding from here also destroys the session object in run_on, which a real process exit
    // would not do.
    throw ExitCalled{status, message ? message : ""};
}
}  // namespace

void run_program(con::Screen& screen, con::ScriptedBackend& keys, const char* year) {
    set_exit_hook(throw_exit);
    char program[] = "eqls";
    // A writable copy, since argv takes char* and year is const.
    std::string argument = year ? year : "";
    char* argv[] = {program, argument.data(), nullptr};
    try {
        run_on(screen, keys, year ? 2 : 1, argv);
    } catch (const con::ScriptExhausted&) {
    } catch (const ExitCalled&) {
    }
}

void reset_globals() {
    studptr.close();
    clsptr.close();
    close_pair();
    std::strcpy(studfile, "mas");
    std::strcpy(clsfile, "sub");
    std::memset(YEAR, 0, sizeof YEAR);
    std::memset(stud, 0, sizeof stud);
    totalstud = 0;
    refcount = 0;
    Insert = 2;
}
