// The signals that stop a build while it writes the new pair: INT, TERM and
// HUP remove the temporary files written so far and the build lock, and end
// the process with 128 + the signal, and while the files are renamed they
// wait.
#pragma once

#include <csignal>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace rectool {

inline constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A handler for INT, TERM and HUP while it lives, each of them held back
// while it runs; the handlers before it are put back after.
class SignalHandlers {
public:
    explicit SignalHandlers(void (*handler)(int));
    ~SignalHandlers();
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

private:
    struct sigaction previous_[std::size(kCleanupSignals)];
};

// Installs the handler for INT, TERM and HUP while it lives: it removes the
// temporary files watched in the folder open as dirfd.
class CleanupOnSignal {
public:
    explicit CleanupOnSignal(int dirfd);
    ~CleanupOnSignal();
    CleanupOnSignal(const CleanupOnSignal&) = delete;
    CleanupOnSignal& operator=(const CleanupOnSignal&) = delete;
    // The temporary file of slot 0 or 1, removed on a signal from now on.
    static void watch(std::size_t slot, const std::string& name);
    // No file is removed on a signal any more.
    static void forget();

private:
    std::optional<SignalHandlers> handlers_;
};

// The cleanup signals held back while it lives, so that a signal while the
// files are renamed cannot leave one new file beside one old one.
class HoldSignals {
public:
    HoldSignals();
    ~HoldSignals();
    HoldSignals(const HoldSignals&) = delete;
    HoldSignals& operator=(const HoldSignals&) = delete;

private:
    sigset_t previous_;
};

}  // namespace rectool
