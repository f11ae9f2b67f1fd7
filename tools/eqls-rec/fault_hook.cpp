/*
 * Compares each step the program reaches with a list of selected faults: fault_point raises a
 * signal, fault_fails sets errno and has the caller act as if its call had failed. Both use the
 * one list behind selected(), which select_fault replaces whole. The list and its counters are
 * shared without a lock, so they belong to one thread at a time.
 */
#include "fault_hook.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace rectool {

#ifdef EQLS_FAULT_POINTS
namespace {

// Whether what names a signal or an errno is settled only at lookup, so a signal's name has no
// effect in fault_fails, nor an errno's in fault_point.
struct Fault {
    std::string step;
    std::string what;  // a signal's or an errno's name
    unsigned nth = 1;
    unsigned calls = 0;
};

// "STEP:WHAT[:N]", several of them separated by commas.
std::vector<Fault> parsed(std::string_view text) {
    std::vector<Fault> faults;
    while (!text.empty()) {
        // Without a comma, npos becomes the text's size, so the last item is taken whole and the
        // text then emptied, which ends the loop.
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string_view one = text.substr(0, comma);
        text.remove_prefix(std::min(comma + 1, text.size()));
        const std::size_t colon = one.find(':');
        if (colon == std::string_view::npos) continue;
        Fault f;
        f.step = one.substr(0, colon);
        f.what = one.substr(colon + 1);
        const std::size_t second = f.what.find(':');
        if (second != std::string::npos) {
            // Read before resize cuts the number off: "rename:EIO:2" ends as what "EIO" and nth 2.
            f.nth = static_cast<unsigned>(std::strtoul(f.what.c_str() + second + 1, nullptr, 10));
            f.what.resize(second);
        }
        faults.push_back(f);
    }
    return faults;
}

std::vector<Fault>& selected() {
    // The environment is read once, at the first call; later changes to the variable are not seen.
    static std::vector<Fault> faults = [] {
        const char* hook = std::getenv("EQLS_REC_TEST_FAULT");
        return parsed(hook ? hook : "");
    }();
    return faults;
}

template <std::size_t N>
int named(const std::string& name, const std::pair<const char*, int> (&table)[N]) {
    for (const auto& [n, value] : table)
        if (name == n) return value;
    // Zero can mean "not in the table" because no signal or errno listed has that value.
    return 0;
}

constexpr std::pair<const char*, int> kSignals[] = {
    {"KILL", SIGKILL}, {"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}, {"STOP", SIGSTOP}};
constexpr std::pair<const char*, int> kErrors[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC},
                                                   {"EACCES", EACCES}, {"EPERM", EPERM},
                                                   {"EROFS", EROFS},   {"EBUSY", EBUSY}};

}  // namespace

void fault_point(const char* step) {
    for (const Fault& f : selected())
        if (f.step == step)
            if (const int signal = named(f.what, kSignals)) std::raise(signal);
}

bool fault_fails(const char* step) {
    int error = 0;
    // No early exit, so that each fault on the step counts this call: with
    // "rename:EIO:1,rename:EPERM:2" the first rename fails with EIO and the second with EPERM.
    for (Fault& f : selected())
        if (f.step == step && ++f.calls == f.nth && named(f.what, kErrors))
            error = named(f.what, kErrors);
    if (error) errno = error;
    return error != 0;
}

void select_fault(std::string_view fault) {
    selected() = parsed(fault);
}
#else
void fault_point(const char*) {}
bool fault_fails(const char*) {
    return false;
}
void select_fault(std::string_view) {}
#endif

}  // namespace rectool
