#include "data/insertion_order.hpp"

#include <cstddef>

namespace {

// Counts over the positions 0..n-1: add one, count those below a position,
// find the position of the k-th counted one.
class Fenwick {
public:
    explicit Fenwick(int n) : tree_(static_cast<std::size_t>(n) + 1, 0) {}

    // Every position counted once, built in one pass.
    static Fenwick all_ones(int n) {
        Fenwick f(n);
        for (int i = 1; i <= n; ++i) f.tree_[static_cast<std::size_t>(i)] = i & -i;
        return f;
    }
    void add(int pos, int delta) {
        for (std::size_t i = static_cast<std::size_t>(pos) + 1; i < tree_.size(); i += i & -i)
            tree_[i] += delta;
    }
    // How many are counted at positions below pos.
    int below(int pos) const {
        int sum = 0;
        for (std::size_t i = static_cast<std::size_t>(pos); i > 0; i -= i & -i) sum += tree_[i];
        return sum;
    }
    // The position of the counted one with k counted ones before it.
    int find(int k) const {
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < tree_.size() && tree_[pos + step] <= k) {
                pos += step;
                k -= tree_[pos];
            }
        }
        return static_cast<int>(pos);
    }

private:
    std::vector<int> tree_;
};

// The binary search of one insertion among n placed entries, of which `less`
// have smaller names and `not_greater` have names that are not greater: the
// comparison at each probe follows from the probe's position alone, because
// the placed entries are in name order. A probe on entry n can only come when
// both choices give n.
int insertion_point(int n, int less, int not_greater) {
    if (n == 0) return 0;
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
    const int n = static_cast<int>(rank.size());
    // Where each entry went among those placed before it.
    std::vector<int> point(rank.size());
    Fenwick placed(ranks);
    std::vector<int> equal(static_cast<std::size_t>(ranks), 0);
    for (int i = 0; i < n; ++i) {
        const int r = rank[static_cast<std::size_t>(i)];
        const int less = placed.below(r);
        int& same = equal[static_cast<std::size_t>(r)];
        point[static_cast<std::size_t>(i)] = insertion_point(i, less, less + same);
        placed.add(r, 1);
        ++same;
    }
    // Later entries never reorder earlier ones: the last one inserted keeps
    // its point, and going back, each entry takes the point-th of the
    // positions that the entries after it left free.
    std::vector<int> place(rank.size());
    Fenwick free_positions = Fenwick::all_ones(n);
    for (int i = n - 1; i >= 0; --i) {
        const int p = free_positions.find(point[static_cast<std::size_t>(i)]);
        place[static_cast<std::size_t>(i)] = p;
        free_positions.add(p, -1);
    }
    return place;
}
