// The listing of the biggest directory, its search over all seven slices plus
// the order of its matches, and a name search that finds nothing, each
// against one sequential read of the whole person file. Every pass opens the
// person file afresh, as the listing and the lookup do.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "common.hpp"
#include "data/core.hpp"
#include "features/lookup.hpp"
#include "sizes.hpp"

namespace {

void BM_ListingSearchAndOrder(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        benchmark::DoNotOptimize(core::listing_entries({studptr, totalstud},
                                                       bench::GeneratedFiles::biggest_directory()));
        studptr.close();
    }
}

void BM_NameSearchMiss(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        benchmark::DoNotOptimize(findname("Nobody Of That Name"));
        studptr.close();
    }
}

// read() of the whole file through a 64 KiB buffer: every byte is copied in.
void BM_SequentialRead(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        const int fd = ::open(studfile, O_RDONLY | O_CLOEXEC);
        if (fd < 0) state.SkipWithError("cannot open the person file");
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            total += static_cast<std::size_t>(n);
            benchmark::ClobberMemory();
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_ListingSearchAndOrder)->Apply(bench::at_every_size);
BENCHMARK(BM_NameSearchMiss)->Apply(bench::at_every_size);
BENCHMARK(BM_SequentialRead)->Apply(bench::at_every_size);
const bool listing_budget =
    bench::budget("listing search and order, biggest directory", "BM_ListingSearchAndOrder/32767",
                  "BM_SequentialRead/32767", 2.0);
const bool miss_budget = bench::budget("name search that finds nothing", "BM_NameSearchMiss/32767",
                                       "BM_SequentialRead/32767", 1.0);

}  // namespace
