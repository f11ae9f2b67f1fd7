#include "fault_hook.hpp"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace rectool {

#ifdef EQLS_FAULT_POINTS
void fault_point(const char* step) {
    const char* hook = std::getenv("EQLS_REC_TEST_FAULT");
    const std::size_t n = std::strlen(step);
    if (!hook || std::strncmp(hook, step, n) != 0 || hook[n] != ':') return;
    const char* name = hook + n + 1;
    static const struct {
        const char* name;
        int signal;
    } kSignals[] = {
        {"KILL", SIGKILL}, {"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}, {"STOP", SIGSTOP}};
    for (const auto& s : kSignals)
        if (std::strcmp(name, s.name) == 0) std::raise(s.signal);
}
#else
void fault_point(const char*) {}
#endif

}  // namespace rectool
