// Work on a thread of its own beside the one that starts it, joined before
// it goes. The asynchronous signals are blocked there, so that the process's
// handlers run on the thread that started it; the signals of a fault stay
// open, since a fault with its signal blocked ends the process (a file that
// shrank under its mapping raises SIGBUS in whichever thread reads past its
// end).
#pragma once

#include <pthread.h>

#include <functional>

namespace core {

class Beside {
public:
    Beside() = default;
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    ~Beside() { join(); }

    // Runs work there, on another processor that the process may use: a new
    // thread is otherwise queued on the processor that made it, busy with
    // its own share, until the scheduler moves it a millisecond or two
    // later. Where there is no other processor, or no thread can be made,
    // here and now.
    void start(std::function<void()> work);
    // Waits for the work to be done.
    void join();

private:
    static void* run(void* self);

    std::function<void()> work_;
    pthread_t thread_{};
    bool running_ = false;
};

}  // namespace core
