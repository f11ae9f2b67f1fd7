#include "data/beside.hpp"

#include <sched.h>
#include <signal.h>

#include <utility>

namespace core {
namespace {

// The processors this thread may run on but the one it runs on now; empty
// where there are none.
cpu_set_t other_cpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) CPU_ZERO(&set);
    if (const int here = sched_getcpu(); here >= 0 && here < CPU_SETSIZE) CPU_CLR(here, &set);
    return set;
}

}  // namespace

void Beside::start(std::function<void()> work) {
    join();
    work_ = std::move(work);
    const cpu_set_t others = other_cpus();
    if (CPU_COUNT(&others) > 0) {
        sigset_t blocked, old;
        sigfillset(&blocked);
        for (int sig : {SIGBUS, SIGSEGV, SIGFPE, SIGILL}) sigdelset(&blocked, sig);
        pthread_sigmask(SIG_SETMASK, &blocked, &old);
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) == 0) {
            pthread_attr_setaffinity_np(&attr, sizeof others, &others);
            running_ = pthread_create(&thread_, &attr, &Beside::run, this) == 0;
            pthread_attr_destroy(&attr);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    if (!running_) work_();
}

void Beside::join() {
    if (running_) pthread_join(thread_, nullptr);
    running_ = false;
}

void* Beside::run(void* self) {
    static_cast<Beside*>(self)->work_();
    return nullptr;
}

}  // namespace core
