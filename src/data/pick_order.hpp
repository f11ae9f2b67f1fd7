// Some of the person records in the name browser's order: the order that
// inserting every record of the file, 0 first, by binary search gives,
// restricted to those records.
#pragma once

#include <vector>

#include "data/core.hpp"
#include "data/sortname.hpp"

namespace core {

// records holds record numbers below persons.total, each once, in any order;
// keys[i] is the key of the name of records[i] (fold_key of the name index's
// bytes). Only where records share a name are the other names of the file
// read: where each of them goes among equal names depends on how many
// persons inserted before it have smaller and equal names.
std::vector<int> in_pick_order(const Persons& persons, const std::vector<int>& records,
                               const std::vector<sortname::Key>& keys);

}  // namespace core
