#include "same_names.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "data/layout.hpp"
#include "text/case_fold.hpp"

namespace rectool {
namespace {

constexpr std::size_t kNameRoom = static_cast<std::size_t>(rec::kFields[rec::NAME].room);

// A name's bytes up to its NUL, folded as the lookup compares them.
struct FoldedName {
    char bytes[kNameRoom];
    std::size_t size;
};

FoldedName folded_name(std::string_view records, int r) {
    const char* at = records.data() + rec::kRecordSize * r + rec::kFields[rec::NAME].offset;
    FoldedName name{};
    name.size = static_cast<std::size_t>(std::find(at, at + kNameRoom, '\0') - at);
    for (std::size_t i = 0; i < name.size; ++i)
        name.bytes[i] = static_cast<char>(fold::upper(static_cast<unsigned char>(at[i])));
    return name;
}

bool same(const FoldedName& a, const FoldedName& b) {
    return a.size == b.size && std::memcmp(a.bytes, b.bytes, a.size) == 0;
}

std::uint64_t hash_of(const FoldedName& name) {
    std::uint64_t h = 14695981039346656037u;  // FNV-1a
    for (std::size_t i = 0; i < name.size; ++i)
        h = (h ^ static_cast<unsigned char>(name.bytes[i])) * 1099511628211u;
    return h;
}

}  // namespace

std::vector<std::vector<int>> same_name_groups(std::string_view records, int count) {
    // An open-addressed table of the first person of each name, at most half
    // full, and for each person the next of the same name.
    const std::size_t slots = std::bit_ceil(2 * static_cast<std::size_t>(count) + 1);
    std::vector<int> first(slots, -1);
    std::vector<int> next(static_cast<std::size_t>(count), -1),
        last(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        const FoldedName name = folded_name(records, r);
        if (name.size == 0) continue;
        for (std::size_t s = hash_of(name) & (slots - 1);; s = (s + 1) & (slots - 1)) {
            const int holder = first[s];
            if (holder < 0) {
                first[s] = r;
                last[static_cast<std::size_t>(r)] = r;
                break;
            }
            if (same(folded_name(records, holder), name)) {
                int& tail = last[static_cast<std::size_t>(holder)];
                next[static_cast<std::size_t>(tail)] = r;
                tail = r;
                break;
            }
        }
    }
    std::vector<std::vector<int>> groups;
    std::vector<bool> grouped(static_cast<std::size_t>(count), false);
    for (int r = 0; r < count; ++r) {
        if (grouped[static_cast<std::size_t>(r)] || next[static_cast<std::size_t>(r)] < 0) continue;
        std::vector<int>& group = groups.emplace_back();
        for (int p = r; p >= 0; p = next[static_cast<std::size_t>(p)]) {
            group.push_back(p);
            grouped[static_cast<std::size_t>(p)] = true;
        }
    }
    return groups;
}

}  // namespace rectool
