// Persons who share a name. The name lookup compares names with only a-z
// folded and stops at the first match, so every later person of a name can
// never be reached by it.
#pragma once

#include <string_view>
#include <vector>

namespace rectool {

// The persons of each name held more than once among count person records
// (records holds their bytes back to back), as the name lookup compares
// names: each group in record order, the groups in the order of their first
// person. An empty name, which the lookup never searches for, is in none.
std::vector<std::vector<int>> same_name_groups(std::string_view records, int count);

}  // namespace rectool
