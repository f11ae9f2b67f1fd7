// The sizes of person file every in-process benchmark runs at, for the
// growth table; the budgets hold at the largest, the format's maximum.
#pragma once

#include <benchmark/benchmark.h>

#include "data/layout.hpp"

namespace bench {

constexpr int kSizes[] = {1000, 4000, 16000, rec::kMaxPersons};

inline void at_every_size(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace bench
