// The order that binary insertion gives, computed from ranks instead of from
// the insertions themselves.
#pragma once

#include <vector>

// Entry i is the i-th one inserted; rank[i] is its name's place among the
// distinct names, 0 the smallest (equal names share a rank), each below
// ranks. Returns for each entry its 0-based position in the final order,
// exactly where inserting the entries one by one, each by the binary search
// of the name indexes, would leave it.
std::vector<int> insertion_places(const std::vector<int>& rank, int ranks);
