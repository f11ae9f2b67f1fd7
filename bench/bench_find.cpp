// eqls-rec find with three filters (an age range, a sex and a city): in
// process, the search plus the name order of its matches against one
// sequential read of the person file; as a whole process, against awk over
// the dumped CSV asking the same question.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "common.hpp"
#include "data/person_filter.hpp"
#include "dump.hpp"
#include "sizes.hpp"

extern char** environ;

namespace {

const char* const kAwk = "/usr/bin/awk";

// The persons aged 25 to 35, female, in the city OSLO.
std::vector<core::Condition> three_filters() {
    return {{core::Condition::InRange, {rec::AGE}, {}, {{25, 35}}},
            {core::Condition::Marked, {rec::FEMALE_MARK}, {}, {}},
            {core::Condition::Equals, {rec::CITY}, {"OSLO"}, {}}};
}

void BM_FindThreeFilters(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    const std::vector<core::Condition> conditions = three_filters();
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        benchmark::DoNotOptimize(core::find_persons({studptr, totalstud}, conditions));
        studptr.close();
    }
}

// Runs the program with standard output to /dev/null; its exit status, or
// -1 when it could not be started.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void BM_FindProcess(benchmark::State& state) {
    const std::string folder = bench::files(static_cast<int>(state.range(0))).folder();
    const std::vector<std::string> args{EQLS_REC_PROGRAM, "find",  folder,   "98",     "--age",
                                        "25-35",          "--sex", "female", "--city", "OSLO"};
    for (auto _ : state)
        if (run(args) != 0) state.SkipWithError("eqls-rec find failed or found nobody");
}

// The same question of the CSV that dump writes, made once and then read
// back as a user's file is.
void BM_AwkProcess(benchmark::State& state) {
    const bench::GeneratedFiles& files = bench::files(static_cast<int>(state.range(0)));
    const std::string csv = files.folder() + "/persons.csv";
    if (::access(csv.c_str(), R_OK) != 0) {
        const std::vector<unsigned char> persons = recwriter::person_file(files.persons());
        rectool::DumpText dump;
        std::string why;
        if (!rectool::dump_text(std::string(persons.begin(), persons.end()), dump, why))
            state.SkipWithError(why.c_str());
        bench::write(csv, std::vector<unsigned char>(dump.text.begin(), dump.text.end()));
    }
    const std::vector<std::string> args{
        kAwk, "-F,", "NR > 1 && $3 >= 25 && $3 <= 35 && $5 != \"\" && toupper($9) == \"OSLO\"",
        csv};
    for (auto _ : state)
        if (run(args) != 0) state.SkipWithError("awk failed or is missing");
}

BENCHMARK(BM_FindThreeFilters)->Apply(bench::at_every_size);
BENCHMARK(BM_FindProcess)->Arg(rec::kMaxPersons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AwkProcess)->Arg(rec::kMaxPersons)->Unit(benchmark::kMillisecond);
const bool find_budget = bench::budget("find, three filters, with the name order",
                                       "BM_FindThreeFilters/32767", "BM_SequentialRead/32767", 2.0);
const bool find_process_budget = bench::budget("find as a process, against awk over the dumped CSV",
                                               "BM_FindProcess/32767", "BM_AwkProcess/32767", 1.0);

}  // namespace
