// Budgets: a figure of a benchmark as a ratio of a baseline measured in the
// same run, printed with its limit when the run ends.
#pragma once

namespace bench {

// Registers "measured is at most limit times baseline". Each names a
// benchmark as registered with Google Benchmark, for its time, or a counter
// it reports, as "benchmark:counter".
bool budget(const char* measured, const char* baseline, double limit);

}  // namespace bench
