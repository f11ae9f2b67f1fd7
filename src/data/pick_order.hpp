// Some of the person records in the name browser's order: the order that
// inserting every record of the file, 0 first, by binary search gives,
// restricted to those records.
#pragma once

#include <vector>

#include "data/core.hpp"

// records holds record numbers below persons.total, each once, in any
// order. Only where records share a name are the
// other names of the file read: where each of them goes among equal names
// depends on how many persons inserted before it have smaller and greater
// names.
namespace core {

std::vector<int> in_pick_order(const Persons& persons, std::vector<int> records);

}  // namespace core
