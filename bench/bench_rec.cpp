// eqls-rec in process, every command of rec_rows() at every size through its
// command line, each against its baseline: one sequential read of the person
// file, or, for build, reading the CSV once and writing the pair once as a
// build must (each file synced and renamed into place, the folder synced).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "baselines.hpp"
#include "bench_data.hpp"
#include "budget.hpp"
#include "rec_command.hpp"
#include "rec_rows.hpp"
#include "sizes.hpp"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run_row(benchmark::State& state, const bench::RecRow* row) {
    const auto values = bench::rec_values(bench::files(static_cast<int>(state.range(0))));
    std::vector<std::string> args;
    for (const std::string& a : row->args) args.push_back(bench::expand(a, values));
    std::string said;
    for (auto _ : state) {
        if (bench::run_rec(args, bench::null_stream(), said) != 0) {
            state.SkipWithError(("eqls-rec " + std::string(row->key) + ": " + said).c_str());
            break;
        }
    }
}

void BM_CsvReadAndPairWrite(benchmark::State& state) {
    const bench::GeneratedFiles& files = bench::files(static_cast<int>(state.range(0)));
    const std::string persons = contents(files.person_file());
    const std::string directories = contents(files.folder() + "/sub98.rec");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::read_through(files.profiles()));
        if (!bench::write_durably(files.scratch(), "mas98.rec", persons) ||
            !bench::write_durably(files.scratch(), "sub98.rec", directories) ||
            !bench::sync_folder(files.scratch())) {
            state.SkipWithError("cannot write the pair");
            break;
        }
    }
}

BENCHMARK(BM_CsvReadAndPairWrite)->Apply(bench::at_every_size);

const bool registered = [] {
    const std::string at_most = "/" + std::to_string(rec::kMaxPersons);
    for (const bench::RecRow& row : bench::rec_rows()) {
        const std::string name = std::string("BM_EqlsRec_") + row.key;
        benchmark::RegisterBenchmark(name.c_str(), run_row, &row)->Apply(bench::at_every_size);
        if (row.limit > 0)
            bench::budget(std::string("eqls-rec ") + row.what + " / " + row.baseline.what,
                          name + at_most, row.baseline.benchmark + at_most, row.limit);
    }
    return true;
}();

}  // namespace
