// Runs the in-process benchmarks at every size, the end-to-end session and
// eqls-rec's whole processes, then prints the budget table, the end-to-end
// table, the whole-process table and the growth table.
// Exits 1 when a budget is over or its figures are missing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "budget.hpp"
#include "launcher.hpp"
#include "sizes.hpp"

namespace bench {

namespace {

struct Budget {
    std::string what;
    std::string measured;
    std::string baseline;
    double limit;
};

std::vector<Budget>& budgets() {
    static std::vector<Budget> list;
    return list;
}

// The console shows each benchmark's aggregates over its repetitions; the
// fastest repetition is kept as the figure: a time is the work plus what else
// the machine did.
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

private:
    void record(const Run& run) {
        const double ms = 1000.0 * run.real_accumulated_time / static_cast<double>(run.iterations);
        auto [it, fresh] = figures().emplace(run.benchmark_name(), ms);
        if (!fresh) it->second = std::min(it->second, ms);
    }
};

// Each benchmark at every size, with the ratio from one size to the next.
void print_growth() {
    std::map<std::string, std::map<int, double>> rows;
    for (const auto& [name, value] : figures()) {
        const std::size_t slash = name.find('/');
        if (name.rfind("BM_", 0) != 0 || slash == std::string::npos) continue;
        rows[name.substr(0, slash)][std::stoi(name.substr(slash + 1))] = value;
    }
    std::printf("\nGrowth (ms, fastest of 5; x = ratio to the size before)\n%-26s", "benchmark");
    for (int n : kSizes) std::printf(" %17d", n);
    std::printf("\n");
    for (const auto& [name, at] : rows) {
        std::printf("%-26s", name.c_str());
        double before = 0;
        for (int n : kSizes) {
            const auto it = at.find(n);
            if (it == at.end()) {
                std::printf(" %17s", "-");
                continue;
            }
            if (before > 0)
                std::printf(" %8.3f (x%5.2f)", it->second, it->second / before);
            else
                std::printf(" %8.3f %8s", it->second, "");
            before = it->second;
        }
        std::printf("\n");
    }
}

// True when every budget is within its limit.
bool print_budgets() {
    bool within = true;
    const auto ms = [](const char* name) {
        const auto it = figures().find(name);
        return it == figures().end() ? -1.0 : it->second;
    };
    std::printf(
        "\nThe floor: one sequential read of the person file at 32767 persons, read()"
        " through 64 KiB, fastest of 5: %.3f ms (BM_SequentialRead/32767);"
        " beside it a fresh mapping, a byte of each page read: %.3f ms\n",
        ms("BM_SequentialRead/32767"), ms("BM_FreshMapping/32767"));
    std::printf("\nBudgets (at 32767 persons): measured / baseline, and the baseline's figure\n");
    for (const Budget& b : budgets()) {
        const auto m = figures().find(b.measured);
        const auto base = figures().find(b.baseline);
        if (m == figures().end() || base == figures().end()) {
            std::printf("%-56s missing figures: OVER\n", b.what.c_str());
            within = false;
            continue;
        }
        const double ratio = base->second > 0 ? m->second / base->second : m->second > 0 ? 1e9 : 0;
        const bool ok = ratio <= b.limit;
        within = within && ok;
        std::printf("%-56s %9.3f / %9.3f = %5.2f x (limit %.2f x): %-6s  %s\n", b.what.c_str(),
                    m->second, base->second, ratio, b.limit, ok ? "within" : "OVER",
                    b.baseline.c_str());
    }
    return within;
}

}  // namespace

std::map<std::string, double>& figures() {
    static std::map<std::string, double> all;
    return all;
}

bool budget(const std::string& what, const std::string& measured, const std::string& baseline,
            double limit) {
    budgets().push_back({what, measured, baseline, limit});
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    bench::start_launcher();
    // Repetitions run interleaved, so that a busy machine slows a benchmark
    // and its baseline alike; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char min_time[] = "--benchmark_min_time=0.1";
    args.insert(args.begin() + 1, {repetitions, interleave, min_time});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    const std::string session = bench::run_session();
    const std::string processes = bench::run_rec_processes();
    const std::string site = bench::run_site_rows();
    const bool within = bench::print_budgets();
    std::printf("%s%s%s", session.c_str(), processes.c_str(), site.c_str());
    bench::print_growth();
    bench::stop_launcher();
    return within ? 0 : 1;
}
