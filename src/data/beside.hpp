// Work on a thread beside the one that starts it, joined before it goes. The
// thread is the process's one worker: made by the first work, it stays,
// asleep, for the next, so that waking it costs less than making a thread and
// its processor may still hold in its cache what the work left there. The
// asynchronous signals are blocked there, so that the process's handlers run
// on the thread that started the work; the signals of a fault stay open,
// since a fault with its signal blocked ends the process (a file that shrank
// under its mapping raises SIGBUS in whichever thread reads past its end).
#pragma once

#include <functional>

namespace core {

class Beside {
public:
    Beside() = default;
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    ~Beside() { join(); }

    // Runs work there, on another processor that the process may use: the
    // worker is woken where the starting processor is left out, as a thread
    // is otherwise queued on the processor that wakes it, busy with its own
    // share, until the scheduler moves it a millisecond or two later. Where
    // there is no other processor, the worker is busy with another's work or
    // no thread can be made, here and now.
    void start(std::function<void()> work);
    // Waits for the work to be done.
    void join();
    // Whether this process has made its worker: a work started now wakes
    // it instead of making a thread.
    static bool worker_made();

private:
    std::function<void()> work_;
    bool running_ = false;
};

}  // namespace core
