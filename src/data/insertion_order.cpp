#include "data/insertion_order.hpp"

#include <cstddef>

int PlacedCounts::below(int rank) const {
    const auto p = static_cast<std::size_t>(rank);
    int sum = 0;
    for (std::size_t b = 0; b < p / kLarge; ++b) sum += large_[b];
    for (std::size_t b = p / kLarge * (kLarge / kSmall); b < p / kSmall; ++b) sum += small_[b];
    for (std::size_t i = p / kSmall * kSmall; i < p; ++i) sum += at_[i];
    return sum;
}

// The comparison at each probe follows from the probe's position alone,
// because the placed entries are in name order. A probe on entry `placed`
// can only come when both choices give it.
int equal_offset(int placed, int less, int same) {
    // Without an equal name every probe tells less from greater, and the
    // search ends between them.
    if (placed == 0 || same == 0) return 0;
    const int not_greater = less + same;
    int ll = 0;
    int ul = placed;
    for (;;) {
        const int c = (ll + ul) >> 1;
        if (ul - ll <= 1) return (c >= not_greater ? ll : ul) - less;
        if (static_cast<unsigned>(c - less) < static_cast<unsigned>(same)) return c - less;
        // Which way the search goes is a value, not a branch to guess: it
        // goes either way about as often.
        const int up = -static_cast<int>(c < less);  // all ones where the probe sorts first
        ll = ((c + 1) & up) | (ll & ~up);
        ul = (ul & up) | (c & ~up);
    }
}

void RunPlaces::start(int size) {
    std::size_t span = 1;
    while (span < static_cast<std::size_t>(size)) span *= 2;
    tree_.assign(span + 1, 0);
    const std::size_t last = tree_.size() - 1;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(size); ++i) tree_[i] = 1;
    for (std::size_t i = 1; i <= last; ++i) {
        const std::size_t up = i + (i & -i);
        if (up <= last) tree_[up] += tree_[i];
    }
}

int RunPlaces::take(int offset) {
    std::size_t pos = 0;
    int k = offset;
    // The whole span holds more than k: the step of the whole span is never
    // taken, and every later one stays inside it.
    for (std::size_t step = (tree_.size() - 1) / 2; step > 0; step /= 2) {
        const int v = tree_[pos + step];
        const bool on = v <= k;
        pos = on ? pos + step : pos;
        k = on ? k - v : k;
    }
    for (std::size_t i = pos + 1; i < tree_.size(); i += i & -i) --tree_[i];
    return static_cast<int>(pos);
}

std::vector<int> insertion_places(const std::vector<int>& rank, int ranks) {
    const std::size_t n = rank.size();
    // The final order holds the ranks in turn; run[r] is where rank r starts.
    std::vector<int> run(static_cast<std::size_t>(ranks) + 1, 0);
    for (int r : rank) ++run[static_cast<std::size_t>(r) + 1];
    for (std::size_t r = 1; r < run.size(); ++r) run[r] += run[r - 1];

    // Each entry's place within its run among the equal entries placed
    // before it; the entries of each run in the order of their insertion.
    std::vector<int> offset(n, 0);
    std::vector<int> members(n);
    std::vector<int> filled(run.begin(), run.end() - 1);
    PlacedCounts placed(ranks);
    for (std::size_t i = 0; i < n; ++i) {
        const auto r = static_cast<std::size_t>(rank[i]);
        const int same = filled[r] - run[r];
        if (same > 0) offset[i] = equal_offset(static_cast<int>(i), placed.below(rank[i]), same);
        placed.add(rank[i]);
        members[static_cast<std::size_t>(filled[r]++)] = static_cast<int>(i);
    }

    std::vector<int> place(n);
    RunPlaces free_places;
    for (std::size_t r = 0; r + 1 < run.size(); ++r) {
        const int first = run[r];
        const int size = run[r + 1] - first;
        if (size == 1) {
            place[static_cast<std::size_t>(members[static_cast<std::size_t>(first)])] = first;
            continue;
        }
        free_places.start(size);
        for (int j = size - 1; j >= 0; --j) {
            const auto e = static_cast<std::size_t>(members[static_cast<std::size_t>(first + j)]);
            place[e] = first + free_places.take(offset[e]);
        }
    }
    return place;
}
