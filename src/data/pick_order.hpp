// Some of the person records in the name browser's order: the order that
// inserting every record of the file, 0 first, by binary search gives,
// restricted to those records.
#pragma once

#include <vector>

#include "data/record_file.hpp"

// records holds record numbers below count, each once, in any order; the
// person file holds count records. Only where records share a name are the
// other names of the file read: where each of them goes among equal names
// depends on how many persons inserted before it have smaller and greater
// names.
std::vector<int> in_pick_order(RecordFile& file, int count, std::vector<int> records);
