// The direct algorithm of the name indexes, the reference for the orders:
// each record in turn goes in by binary search, every compared name read from
// the file at its probe, and the entries after its place shift up by one.
#pragma once

#include <cstddef>
#include <vector>

#include "data/record_file.hpp"

namespace test {

// The order of records, inserted in turn, by the len bytes at off + jump * r.
std::vector<int> direct_insertion(RecordFile& file, long off, long jump, std::size_t len,
                                  const std::vector<int>& records);

}  // namespace test
