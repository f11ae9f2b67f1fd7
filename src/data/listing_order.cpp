/*
 * Merges the name orders of two scans into one listing and gives each entry its final place. The
 * merge ranks every distinct name and writes a name's only entry straight into its place; a name
 * with several entries gets a run of neighbouring places instead. Laying out then replays the
 * insertions slice by slice to settle the order inside those runs. Both steps share each person's
 * rank and run, so merge runs once, before lay, and lay gives the result away.
 */
#include "data/listing_order.hpp"

#include <bit>
#include <cstddef>
#include <utility>

#include "data/insertion_order.hpp"
#include "data/layout.hpp"

namespace listing {

Ordering::Ordering(std::array<Found, 2>& found) : found_(found) {
    std::size_t entries = 0;
    for (const Found& part : found)
        for (std::uint8_t n : part.sorted_entries) entries += n;
    // Full size from the start, since places are written by index and a run's places are filled
    // later.
    order_.resize(entries);
}

void Ordering::merge() {
    Found& a = found_[0];
    Found& b = found_[1];
    for (Found& part : found_) {
        part.rank.resize(part.keys.size());
        part.run.resize(part.keys.size());
    }
    const std::size_t m = a.sorted.size(), n = b.sorted.size();
    constexpr std::size_t N = sortname::kNameBytes;
    std::size_t i = 0, j = 0;
    const KeyHead* last = nullptr;
    const Found* last_part = nullptr;
    while (i < m || j < n) {
        bool from_b = i == m;
        if (!from_b && j < n) {
            const KeyHead& x = a.sorted[i];
            const KeyHead& y = b.sorted[j];
            // Most first words differ: the test that picks a side is then
            // a value, not a branch to guess.
            from_b = x.k0 != y.k0 ? y.k0 < x.k0
                                  : compare_heads<N>(y, b.keys.data(), x, a.keys.data()) < 0;
        }
        Found& part = from_b ? b : a;
        const std::size_t at = from_b ? j++ : i++;
        const KeyHead& head = part.sorted[at];
        // The two heads may come from different parts, so each is compared with the keys of its
        // own part.
        const bool same =
            last && last->k0 == head.k0 &&
            compare_heads<N>(*last, last_part->keys.data(), head, part.keys.data()) == 0;
        take(part, at, same);
        last = &head;
        last_part = &part;
    }
}

void Ordering::take(Found& part, std::size_t at, bool same) {
    const int entries = part.sorted_entries[at];
    const std::uint32_t p = part.sorted[at].at;
    if (!same) {
        ++ranks_;
        run_ = -1;
        name_first_ = next_;
    }
    // A run opens late, so a first person with one entry may already have a place. With next_ at
    // 5, that person takes place 5; a second one of the same name with two entries opens a run at
    // 5, counts the first person in and ends with size 3, and next_ becomes 8. Place 5 is written
    // again in lay.
    if (run_ < 0 && (same || entries > 1)) {
        run_ = static_cast<int>(runs_.size());
        runs_.push_back({name_first_, 0, in_runs_});
        if (same) {
            ++runs_.back().size;
            ++in_runs_;
            before_.part->run[before_.p] = run_;
        }
    }
    part.rank[p] = ranks_ - 1;
    part.run[p] = run_;
    if (run_ >= 0) {
        runs_.back().size += entries;
        in_runs_ += entries;
    } else {
        order_[static_cast<std::size_t>(next_)] = part.sorted_refnos[at];
    }
    next_ += entries;
    before_ = {&part, p};
}

std::vector<int> Ordering::lay() {
    // Without shared names, merge has already filled every place.
    if (runs_.empty()) return std::move(order_);
    std::vector<Member> members(static_cast<std::size_t>(in_runs_));
    PlacedCounts placed(ranks_);
    int inserted = 0;
    for (unsigned k = 0; k < rec::kSlices; ++k) {
        for (const Found& part : found_) {
            if (!(part.any_slices >> k & 1)) continue;
            for (std::size_t p = 0; p < part.slices.size(); ++p) {
                if (!(part.slices[p] >> k & 1)) continue;
                const int rank = part.rank[p];
                if (part.run[p] >= 0) {
                    SharedRun& run = runs_[static_cast<std::size_t>(part.run[p])];
                    const int offset =
                        run.filled ? equal_offset(inserted, placed.below(rank), run.filled) : 0;
                    members[static_cast<std::size_t>(run.member + run.filled++)] = {offset,
                                                                                    part.refnos[p]};
                }
                // Entries of names held once count too, because where an equal name is inserted
                // depends on how many entries are there and how many sort below it.
                placed.add(rank);
                ++inserted;
            }
        }
    }
    RunPlaces free_places;
    for (const SharedRun& run : runs_) {
        free_places.start(run.size);
        // An offset holds for the moment of insertion, and later members shift earlier ones. Going
        // backwards, the last member's offset is final, and each earlier one counts only the
        // places still free.
        for (int j = run.size - 1; j >= 0; --j) {
            const Member& e = members[static_cast<std::size_t>(run.member + j)];
            order_[static_cast<std::size_t>(run.first + free_places.take(e.offset))] = e.refno;
        }
    }
    return std::move(order_);
}

}  // namespace listing
