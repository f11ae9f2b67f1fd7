// A publisher who switches editions by pointing a symbolic link at one
// folder or another: while the link is swapped under them, the reading
// commands answer wholly from one edition, never one edition's names with the
// other's counts, as each opens the folder once and reads every file there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using rectest::spit;

const std::string kEditionA = "idno,name,city,state\n980001,Ana,Lima,Peru\n980002,Bo,Lima,Peru\n";
const std::string kEditionB =
    "idno,name,city,state\n980001,Ana,Cusco,Peru\n980003,Cy,Lima,Chile\n980004,Di,Lima,Chile\n"
    "980005,Ed,Puno,Peru\n";

const std::vector<std::vector<std::string>> kReadings = {
    {"dirs", "current", "98"},
    {"list", "current", "98", "Lima"},
    {"show", "current", "98", "980001"},
    {"find", "current", "98", "--city", "lima", "--csv"},
};

void point_current_at(const char* folder) {
    fs::remove("next");
    fs::create_directory_symlink(folder, "next");
    fs::rename("next", "current");
}

// Swaps the link between the two editions until the file "stop" appears;
// in a process of its own, which ends here.
[[noreturn]] void swap_on_and_on() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; !fs::exists("stop") && std::chrono::steady_clock::now() < give_up; ++i)
        point_current_at(i % 2 ? "1998a" : "1998b");
    ::_exit(0);
}

TEST(EqlsRecSwappedLink, EveryAnswerIsWhollyOneEdition) {
    test::TempDir dir;
    spit("a.csv", kEditionA);
    spit("b.csv", kEditionB);
    for (const auto& [csv, folder] : {std::pair{"a.csv", "1998a"}, std::pair{"b.csv", "1998b"}}) {
        fs::create_directory(folder);
        ASSERT_EQ(rectest::run({{"build", csv, "--year", "98", "--out", folder}}).status, 0);
    }
    // What each reading answers through the link left on one edition.
    std::vector<std::string> answers_a, answers_b;
    for (const auto& [answers, folder] : {std::pair{&answers_a, "1998a"}, {&answers_b, "1998b"}}) {
        point_current_at(folder);
        for (const auto& reading : kReadings) answers->push_back(rectest::run({reading}).out);
    }
    for (std::size_t r = 0; r < kReadings.size(); ++r)
        ASSERT_NE(answers_a[r], answers_b[r]) << kReadings[r][0];

    const pid_t swapper = ::fork();
    if (swapper == 0) swap_on_and_on();
    int a = 0, b = 0, answered = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (std::size_t i = 0; std::chrono::steady_clock::now() < until; ++i) {
        const std::size_t r = i % kReadings.size();
        const rectest::Finished read = rectest::run({kReadings[r]});
        ++answered;
        a += read.out == answers_a[r];
        b += read.out == answers_b[r];
        EXPECT_TRUE(read.out == answers_a[r] || read.out == answers_b[r])
            << kReadings[r][0] << " answered\n"
            << read.out << read.err;
        EXPECT_EQ(read.status, 0) << kReadings[r][0] << ": " << read.err;
    }
    spit("stop", "");
    ASSERT_EQ(::waitpid(swapper, nullptr, 0), swapper);
    EXPECT_GT(a, 0) << answered << " answers";
    EXPECT_GT(b, 0) << answered << " answers";
}

}  // namespace
