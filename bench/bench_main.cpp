// Runs every benchmark, then prints each budget's measured ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "budget.hpp"

namespace bench {

namespace {

struct Budget {
    std::string measured;
    std::string baseline;
    double limit;
};

std::vector<Budget>& budgets() {
    static std::vector<Budget> list;
    return list;
}

// The console shows each benchmark's aggregates over its repetitions; the
// figures of the repetitions are kept for the ratios.
class Recorder : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log stays plain text.
    Recorder() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) record(run);
            // A benchmark that failed has no aggregates: its error shows instead.
            if (run.run_type != Run::RT_Iteration || run.repetitions <= 1 || run.error_occurred)
                shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, double> figures;

private:
    // A time is the work plus what else the machine did: the fastest
    // repetition counts. A counter counts the work alone: the largest counts.
    void record(const Run& run) {
        const std::string name = run.benchmark_name();
        keep(name, run.real_accumulated_time / static_cast<double>(run.iterations), false);
        for (const auto& [counter, c] : run.counters) keep(name + ":" + counter, c.value, true);
    }
    void keep(const std::string& key, double value, bool largest) {
        auto [it, fresh] = figures.emplace(key, value);
        if (!fresh)
            it->second = largest ? std::max(it->second, value) : std::min(it->second, value);
    }
};

}  // namespace

bool budget(const char* measured, const char* baseline, double limit) {
    budgets().push_back({measured, baseline, limit});
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    // Repetitions run interleaved, so that a busy machine slows a benchmark
    // and its baseline alike; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleave});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    for (const auto& b : bench::budgets()) {
        auto m = recorder.figures.find(b.measured);
        auto base = recorder.figures.find(b.baseline);
        if (m == recorder.figures.end() || base == recorder.figures.end()) continue;
        const double ratio = m->second / base->second;
        std::printf("%s / %s = %.2f x (budget %.2f x): %s\n", b.measured.c_str(),
                    b.baseline.c_str(), ratio, b.limit, ratio <= b.limit ? "within" : "OVER");
    }
    return 0;
}
