#include "data/insertion_order.hpp"

#include <cstddef>

namespace {

// Counts over the positions 0..n-1: add to one, find the position of the k-th
// counted one. The tree spans a power of two
// of positions, those from n on never counted, so that the search for the
// k-th one needs no bounds test and no branch the processor has to guess.
class Fenwick {
public:
    explicit Fenwick(int n = 0) : tree_(span(n) + 1, 0) {}

    // Starts again over n positions, every one counted once; one pass.
    void count_all(int n) {
        tree_.assign(span(n) + 1, 0);
        const std::size_t last = tree_.size() - 1;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) tree_[i] = 1;
        for (std::size_t i = 1; i <= last; ++i) {
            const std::size_t up = i + (i & -i);
            if (up <= last) tree_[up] += tree_[i];
        }
    }
    void add(int pos, int delta) {
        for (std::size_t i = static_cast<std::size_t>(pos) + 1; i < tree_.size(); i += i & -i)
            tree_[i] += delta;
    }
    // The position of the counted one with k counted ones before it.
    int find(int k) const {
        std::size_t pos = 0;
        // The whole span holds more than k: the step of the whole span is
        // never taken, and every later one stays inside it.
        for (std::size_t step = (tree_.size() - 1) / 2; step > 0; step /= 2) {
            const int v = tree_[pos + step];
            const bool on = v <= k;
            pos = on ? pos + step : pos;
            k = on ? k - v : k;
        }
        return static_cast<int>(pos);
    }

private:
    static std::size_t span(int n) {
        std::size_t s = 1;
        while (s < static_cast<std::size_t>(n)) s *= 2;
        return s;
    }
    std::vector<int> tree_;
};

// How many entries are counted at each of n positions, for a count of those
// below a position: counting one is three increments (the position, its
// block of 64 and its block of 4096), and a count below sums at most 63 of
// each, in a row, with no dependent steps. The inserted entries are counted
// one by one, and only those that meet an equal name ask.
class Counts {
public:
    explicit Counts(int n)
        : at_(static_cast<std::size_t>(n) + 1, 0),
          small_(static_cast<std::size_t>(n) / kSmall + 1, 0),
          large_(static_cast<std::size_t>(n) / kLarge + 1, 0) {}

    void add(int pos) {
        const auto p = static_cast<std::size_t>(pos);
        ++at_[p];
        ++small_[p / kSmall];
        ++large_[p / kLarge];
    }
    // How many are counted at positions below pos.
    int below(int pos) const {
        const auto p = static_cast<std::size_t>(pos);
        int sum = 0;
        for (std::size_t b = 0; b < p / kLarge; ++b) sum += large_[b];
        for (std::size_t b = p / kLarge * (kLarge / kSmall); b < p / kSmall; ++b) sum += small_[b];
        for (std::size_t i = p / kSmall * kSmall; i < p; ++i) sum += at_[i];
        return sum;
    }

private:
    static constexpr std::size_t kSmall = 64;
    static constexpr std::size_t kLarge = 64 * kSmall;
    std::vector<int> at_, small_, large_;
};

// The binary search of one insertion among n placed entries, of which `less`
// have smaller names and `not_greater` have names that are not greater: the
// comparison at each probe follows from the probe's position alone, because
// the placed entries are in name order. A probe on entry n can only come when
// both choices give n.
int insertion_point(int n, int less, int not_greater) {
    // Without an equal name every probe tells less from greater, and the
    // search ends between them.
    if (n == 0 || less == not_greater) return less;
    int ll = 0;
    int ul = n;
    for (;;) {
        const int c = (ll + ul) / 2;
        const int cmp = c < less ? 1 : c < not_greater ? 0 : -1;
        if (ul - ll <= 1) return cmp >= 0 ? ul : ll;
        if (cmp == 0) return c;
        if (cmp > 0)
            ll = c + 1;
        else
            ul = c;
    }
}

}  // namespace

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
    Counts placed(ranks);
    for (std::size_t i = 0; i < n; ++i) {
        const auto r = static_cast<std::size_t>(rank[i]);
        const int same = filled[r] - run[r];
        if (same > 0) {
            const int less = placed.below(rank[i]);
            offset[i] = insertion_point(static_cast<int>(i), less, less + same) - less;
        }
        placed.add(rank[i]);
        members[static_cast<std::size_t>(filled[r]++)] = static_cast<int>(i);
    }

    // Later entries never reorder earlier ones: within a run the last one
    // inserted keeps its offset, and going back, each entry takes the
    // offset-th of the places that the entries after it left free.
    std::vector<int> place(n);
    Fenwick free_places;
    for (std::size_t r = 0; r + 1 < run.size(); ++r) {
        const int first = run[r];
        const int size = run[r + 1] - first;
        if (size == 1) {
            place[static_cast<std::size_t>(members[static_cast<std::size_t>(first)])] = first;
            continue;
        }
        free_places.count_all(size);
        for (int j = size - 1; j >= 0; --j) {
            const auto e = static_cast<std::size_t>(members[static_cast<std::size_t>(first + j)]);
            const int p = free_places.find(offset[e]);
            place[e] = first + p;
            free_places.add(p, -1);
        }
    }
    return place;
}
