// The listing's search over all seven slices, and a name search that finds
// nothing, each against one sequential read of the whole person file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "common.hpp"
#include "features/listing.hpp"
#include "features/lookup.hpp"

namespace {

// Every listing opens the person file afresh, so each pass maps it anew.
void BM_ListingSearch(benchmark::State& state) {
    bench::full_files();
    std::vector<int> refno(static_cast<std::size_t>(totalstud));
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        std::int32_t sumall = 0;
        for (int i = 0; i < 7; ++i) sumall += srchWord(22L * i, "OSLO", 22, refno.data());
        benchmark::DoNotOptimize(sumall);
        studptr.close();
    }
}

void BM_NameSearchMiss(benchmark::State& state) {
    bench::full_files();
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        benchmark::DoNotOptimize(findname("Nobody Of That Name"));
        studptr.close();
    }
}

// read() of the whole file through a 64 KiB buffer: every byte is copied in.
void BM_SequentialRead(benchmark::State& state) {
    bench::full_files();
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

BENCHMARK(BM_ListingSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);
const bool listing_budget = bench::budget("BM_ListingSearch", "BM_SequentialRead", 2.0);
const bool miss_budget = bench::budget("BM_NameSearchMiss", "BM_SequentialRead", 1.0);

}  // namespace
