#include "data/pick_order.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "data/insertion_order.hpp"
#include "data/layout.hpp"
#include "data/sortname.hpp"
#include "data/stricmp.hpp"
#include "text/case_fold.hpp"

namespace {

constexpr std::size_t kNameBytes = sortname::kNameBytes;
using Name = std::array<char, kNameBytes>;

// The bytes the name index compares for record r.
Name name_of(RecordFile& file, int r) {
    Name name;
    file.seek(rec::person_offset(r) + rec::kFields[rec::NAME].offset);
    file.read(name.data(), name.size());
    return name;
}

int compare(const char* a, const char* b) {
    return stricmp(a, kNameBytes, b, kNameBytes);
}

// The first eight bytes of a name folded, those from its NUL on zero, as a
// number that orders as they do: most names differ in them.
std::uint64_t head(const char* name) {
    std::uint64_t v = 0;
    bool ended = false;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        ended = ended || c == 0;
        v = v << 8 | static_cast<std::uint64_t>(ended ? 0 : fold::upper(c));
    }
    return v;
}

// The names that more than one of the records share, in name order.
class SharedNames {
public:
    void add(const Name& name) { names_.push_back({head(name.data()), name}); }
    bool empty() const { return names_.empty(); }
    int ranks() const { return 2 * static_cast<int>(names_.size()) + 1; }

    // 2j + 1 for a name equal to shared name j, 2j for one between shared
    // names j - 1 and j: the counts of smaller and greater names that
    // placing an equal name depends on stay as they are.
    int rank(const char* name) const {
        const Entry probe{head(name), {}};
        const auto at = std::lower_bound(
            names_.begin(), names_.end(), probe, [name](const Entry& e, const Entry& p) {
                return e.head != p.head ? e.head < p.head : compare(e.name.data(), name) < 0;
            });
        const int j = static_cast<int>(at - names_.begin());
        const bool equal =
            at != names_.end() && at->head == probe.head && compare(at->name.data(), name) == 0;
        return 2 * j + (equal ? 1 : 0);
    }

private:
    struct Entry {
        std::uint64_t head;
        Name name;
    };
    std::vector<Entry> names_;
};

}  // namespace

namespace core {

std::vector<int> in_pick_order(const Persons& persons, std::vector<int> records) {
    RecordFile& file = persons.file;
    const int count = persons.total;
    std::vector<Name> names;
    names.reserve(records.size());
    for (int r : records) names.push_back(name_of(file, r));
    std::vector<std::size_t> by_name(records.size());
    std::iota(by_name.begin(), by_name.end(), std::size_t{0});
    std::sort(by_name.begin(), by_name.end(), [&](std::size_t a, std::size_t b) {
        const int c = compare(names[a].data(), names[b].data());
        return c != 0 ? c < 0 : records[a] < records[b];
    });
    // Runs of equal names, [first, end) of by_name, that hold more than one.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    SharedNames shared;
    for (std::size_t first = 0; first < by_name.size();) {
        std::size_t end = first + 1;
        while (end < by_name.size() &&
               compare(names[by_name[first]].data(), names[by_name[end]].data()) == 0)
            ++end;
        if (end - first > 1) {
            runs.emplace_back(first, end);
            shared.add(names[by_name[first]]);
        }
        first = end;
    }
    if (!shared.empty()) {
        std::vector<int> rank(static_cast<std::size_t>(std::max(count, 0)));
        constexpr long kNameAt = rec::kFields[rec::NAME].offset;
        constexpr int kAhead = 16;  // records
        for (int r = 0; r < count; ++r) {
            file.prefetch(rec::person_offset(r + kAhead) + kNameAt);
            char name[kNameBytes];
            file.seek(rec::person_offset(r) + kNameAt);
            file.read(name);
            rank[static_cast<std::size_t>(r)] = shared.rank(name);
        }
        const std::vector<int> place = insertion_places(rank, shared.ranks());
        for (const auto& [first, end] : runs)
            std::sort(by_name.begin() + static_cast<long>(first),
                      by_name.begin() + static_cast<long>(end), [&](std::size_t a, std::size_t b) {
                          return place[static_cast<std::size_t>(records[a])] <
                                 place[static_cast<std::size_t>(records[b])];
                      });
    }
    std::vector<int> ordered;
    ordered.reserve(records.size());
    for (std::size_t i : by_name) ordered.push_back(records[i]);
    return ordered;
}

}  // namespace core
