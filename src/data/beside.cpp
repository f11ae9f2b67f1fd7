#include "data/beside.hpp"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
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

// The thread that runs each work it takes, one at a time, and sleeps between
// them. It is never ended: the process's exit ends it.
class Worker {
public:
    // Runs work on the thread, on one of cpus; false, with nothing started,
    // where it is running another work or cannot be made.
    bool take(std::function<void()>& work, const cpu_set_t& cpus) {
        std::unique_lock lock(mutex_);
        if (work_) return false;
        // A process forked from one with a worker has none of its own.
        if (made_by_ != getpid()) {
            work_ = &work;
            if (make(cpus)) return true;
            work_ = nullptr;
            return false;
        }
        if (pthread_setaffinity_np(thread_, sizeof cpus, &cpus) != 0) return false;
        work_ = &work;
        lock.unlock();
        wake_.notify_one();
        return true;
    }
    bool made() {
        std::lock_guard lock(mutex_);
        return made_by_ == getpid();
    }
    // Waits for the work taken to be done.
    void wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return work_ == nullptr; });
    }

private:
    // The thread, on one of cpus, with every asynchronous signal blocked; it
    // starts on the work taken at once.
    bool make(const cpu_set_t& cpus) {
        sigset_t blocked, old;
        sigfillset(&blocked);
        for (int sig : {SIGBUS, SIGSEGV, SIGFPE, SIGILL}) sigdelset(&blocked, sig);
        pthread_sigmask(SIG_SETMASK, &blocked, &old);
        pthread_attr_t attr;
        bool made = pthread_attr_init(&attr) == 0;
        if (made) {
            pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
            pthread_attr_setaffinity_np(&attr, sizeof cpus, &cpus);
            made = pthread_create(&thread_, &attr, &Worker::run, this) == 0;
            pthread_attr_destroy(&attr);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (made) made_by_ = getpid();
        return made;
    }
    static void* run(void* self) {
        auto& worker = *static_cast<Worker*>(self);
        // The first work was taken before the thread was made.
        std::function<void()>* work = worker.work_;
        for (;;) {
            (*work)();
            std::unique_lock lock(worker.mutex_);
            worker.work_ = nullptr;
            worker.done_.notify_all();
            worker.wake_.wait(lock, [&worker] { return worker.work_ != nullptr; });
            work = worker.work_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()>* work_ = nullptr;  // the work taken, until it is done
    pthread_t thread_{};
    pid_t made_by_ = 0;
};

// Made once and never destroyed: the thread may still wait on it at exit.
Worker& worker() {
    static Worker* const the = new Worker;
    return *the;
}

}  // namespace

void Beside::start(std::function<void()> work) {
    join();
    work_ = std::move(work);
    const cpu_set_t others = other_cpus();
    running_ = CPU_COUNT(&others) > 0 && worker().take(work_, others);
    if (!running_) work_();
}

bool Beside::worker_made() {
    return worker().made();
}

void Beside::join() {
    if (running_) worker().wait();
    running_ = false;
}

}  // namespace core
