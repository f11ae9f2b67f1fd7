// Some of the person records in the name browser's order: the order that
// inserting every record of the file, 0 first, by binary search gives,
// restricted to those records.
#pragma once

#include <climits>
#include <vector>

#include "data/core.hpp"
#include "data/sortname.hpp"

namespace core {

// The first sixteen bytes of a name's key (fold_key of the name index's
// bytes) as one number: heads compare as their names do as far as they go.
using NameHead = unsigned __int128;
// The head of the name whose bytes (at least sixteen) start at name.
inline NameHead name_head(const char* name) {
    const NameKey<16> key = fold_key<16>(name);
    return NameHead{key[0]} << 64 | key[1];
}

// What a scan of the file keeps of the names for their order: the records
// found, ascending, with the heads of their names, and every other person
// from others_from on with the head of its name. Where found persons share a
// name, each one's place among the equal names depends on every name
// inserted before it; a name not kept is read from the file again.
struct ScannedNames {
    std::vector<int> records;
    std::vector<NameHead> heads;
    int others_from = INT_MAX;
    std::vector<int> other_records;
    std::vector<NameHead> other_heads;
};

std::vector<int> in_pick_order(const Persons& persons, const ScannedNames& names);

}  // namespace core
