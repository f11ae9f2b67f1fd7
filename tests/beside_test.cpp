// Work beside the calling thread: where it runs, which signals it takes, that
// it is done by join, and the one worker that runs each work in turn.
#include "data/beside.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the work saw of itself.
struct Seen {
    bool ran = false;
    pthread_t thread{};
    cpu_set_t cpus{};
    sigset_t mask{};
};

void run_beside(Seen& seen) {
    core::Beside beside;
    beside.start([&seen] {
        seen.thread = pthread_self();
        sched_getaffinity(0, sizeof seen.cpus, &seen.cpus);
        pthread_sigmask(SIG_SETMASK, nullptr, &seen.mask);
        seen.ran = true;
    });
    beside.join();
}

// Restores the test thread's processors when it goes.
class Affinity {
public:
    Affinity() { sched_getaffinity(0, sizeof saved_, &saved_); }
    ~Affinity() { sched_setaffinity(0, sizeof saved_, &saved_); }
    const cpu_set_t& saved() const { return saved_; }

private:
    cpu_set_t saved_;
};

TEST(Beside, RunsOnAnotherProcessorWithTheAsynchronousSignalsHeld) {
    const Affinity affinity;
    if (CPU_COUNT(&affinity.saved()) < 2) GTEST_SKIP() << "one processor: the work runs here";
    Seen seen;
    run_beside(seen);
    ASSERT_TRUE(seen.ran);
    EXPECT_FALSE(pthread_equal(seen.thread, pthread_self()));
    // Every processor of the process but the one the caller ran on.
    cpu_set_t outside;
    CPU_XOR(&outside, &seen.cpus, &affinity.saved());
    EXPECT_EQ(CPU_COUNT(&outside), 1);
    EXPECT_EQ(CPU_COUNT(&seen.cpus), CPU_COUNT(&affinity.saved()) - 1);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCHLD})
        EXPECT_EQ(sigismember(&seen.mask, sig), 1) << "signal " << sig;
    for (int sig : {SIGBUS, SIGSEGV, SIGFPE, SIGILL})
        EXPECT_EQ(sigismember(&seen.mask, sig), 0) << "signal " << sig;
}

// The worker stays for the next work; a work started while it is busy runs
// in its caller.
TEST(Beside, OneWorkerRunsEachWorkInTurnAndABusyOneLeavesTheWorkHere) {
    const Affinity affinity;
    if (CPU_COUNT(&affinity.saved()) < 2) GTEST_SKIP() << "one processor: the work runs here";
    Seen first, second;
    run_beside(first);
    run_beside(second);
    EXPECT_TRUE(pthread_equal(first.thread, second.thread));

    Seen outer, inner;
    core::Beside beside;
    beside.start([&] {
        outer.thread = pthread_self();
        run_beside(inner);
    });
    beside.join();
    ASSERT_TRUE(inner.ran);
    EXPECT_FALSE(pthread_equal(outer.thread, pthread_self()));
    EXPECT_TRUE(pthread_equal(inner.thread, outer.thread));
}

// A forked child has no thread of its parent's: it makes its own worker.
TEST(Beside, AForkedChildRunsItsWorkOnAWorkerOfItsOwn) {
    const Affinity affinity;
    if (CPU_COUNT(&affinity.saved()) < 2) GTEST_SKIP() << "one processor: the work runs here";
    Seen before;
    run_beside(before);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Seen seen;
        run_beside(seen);
        _exit(seen.ran && !pthread_equal(seen.thread, pthread_self()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Beside, RunsHereAndNowOnOneProcessor) {
    const Affinity affinity;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    Seen seen;
    run_beside(seen);
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(pthread_equal(seen.thread, pthread_self()));
}

}  // namespace
