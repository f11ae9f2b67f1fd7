// Opening the name browser builds the whole name index: every person added
// to a sortname. Its baseline reads every name into memory and sorts them
// with std::stable_sort under the same comparison. Both open the person file
// for each pass, as the lookup has just opened it when Page Down comes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "common.hpp"
#include "data/sortname.hpp"
#include "data/stricmp.hpp"
#include "sizes.hpp"

namespace {

constexpr long kNameOffset = rec::person_offset(0) + rec::kFields[rec::NAME].offset;

// The bytes the index compares: name and the first two bytes of age.
struct Name {
    char text[31];
    std::int16_t refno;
};

void BM_NameIndex(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        sortname index;
        for (int r = 0; r < totalstud; ++r) index.add(r);
        benchmark::DoNotOptimize(index.getarray());
        studptr.close();
    }
}

void BM_NameSortBaseline(benchmark::State& state) {
    bench::files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!studptr.open(studfile)) state.SkipWithError("cannot open the person file");
        std::vector<Name> names(static_cast<std::size_t>(totalstud));
        for (int r = 0; r < totalstud; ++r) {
            studptr.seek(kNameOffset + rec::kRecordSize * r);
            studptr.read(names[static_cast<std::size_t>(r)].text);
            names[static_cast<std::size_t>(r)].refno = static_cast<std::int16_t>(r);
        }
        std::stable_sort(names.begin(), names.end(), [](const Name& a, const Name& b) {
            return stricmp(a.text, sizeof a.text, b.text, sizeof b.text) < 0;
        });
        std::vector<int> order(names.size());
        for (std::size_t p = 0; p < names.size(); ++p) order[p] = names[p].refno;
        benchmark::DoNotOptimize(order.data());
        studptr.close();
    }
}

BENCHMARK(BM_NameIndex)->Apply(bench::at_every_size);
BENCHMARK(BM_NameSortBaseline)->Apply(bench::at_every_size);
const bool registered = bench::budget("name index (Page Down in the name field)",
                                      "BM_NameIndex/32767", "BM_NameSortBaseline/32767", 1.3);

}  // namespace
