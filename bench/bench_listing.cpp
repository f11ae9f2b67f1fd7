// The listing of the biggest directory, its search over all seven slices plus
// the order of its matches, and a name search that finds nothing, each
// against one sequential read of the whole person file. Every pass opens the
// person file afresh, as the listing and the lookup do, in one reader's
// session, which keeps the mapping of the unchanged file from one opening to
// the next. Beside the read, what a fresh mapping of the file costs: mapped,
// a byte of every page read, unmapped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "baselines.hpp"
#include "bench_data.hpp"
#include "budget.hpp"
#include "common.hpp"
#include "data/core.hpp"
#include "data/record_file.hpp"
#include "features/lookup.hpp"
#include "sizes.hpp"

namespace {

void BM_ListingSearchAndOrder(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    const RecordFile::KeepMappings session;
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        benchmark::DoNotOptimize(core::listing_entries({studptr, totalstud},
                                                       bench::GeneratedFiles::biggest_directory()));
        studptr.close();
    }
}

void BM_NameSearchMiss(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    const RecordFile::KeepMappings session;
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        benchmark::DoNotOptimize(findname("Nobody Of That Name"));
        studptr.close();
    }
}

void BM_SequentialRead(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bench::read_through(studfile));
}

void BM_FreshMapping(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    const long page = sysconf(_SC_PAGESIZE);
    for (auto _ : state) {
        RecordFile file;
        if (!file.open(studfile)) state.SkipWithError("cannot open the person file");
        unsigned sum = 0;
        for (long at = 0; at < static_cast<long>(file.size()); at += page)
            sum += static_cast<unsigned char>(*file.bytes(at, 1));
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_ListingSearchAndOrder)->Apply(bench::at_every_size);
BENCHMARK(BM_NameSearchMiss)->Apply(bench::at_every_size);
BENCHMARK(BM_SequentialRead)->Apply(bench::at_every_size);
BENCHMARK(BM_FreshMapping)->Apply(bench::at_every_size);
const bool listing_budget =
    bench::budget("listing search and order, biggest directory", "BM_ListingSearchAndOrder/32767",
                  "BM_SequentialRead/32767", 1.5);
const bool miss_budget = bench::budget("name search that finds nothing", "BM_NameSearchMiss/32767",
                                       "BM_SequentialRead/32767", 1.0);

}  // namespace
