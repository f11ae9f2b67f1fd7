// Budgets: a benchmark's time as a ratio of a baseline measured in the same
// run, printed with its limit when the run ends.
#pragma once

namespace bench {

// Registers "measured takes at most limit times baseline"; both are
// benchmark names as registered with Google Benchmark.
bool budget(const char* measured, const char* baseline, double limit);

}  // namespace bench
