#include "data/sortname.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common.hpp"
#include "data/stricmp.hpp"

namespace {

// Where a builder reads the compared name of record r: off + jump * r.
struct Column {
    RecordFile& file;
    long off;
    long jump;
};

// The person name and the first two bytes of age; a directory record whole.
Column persons() {
    return {studptr, rec::person_offset(0) + rec::kFields[rec::NAME].offset, rec::kRecordSize};
}
Column directories() {
    return {clsptr, rec::dir_offset(0), rec::kDirRecordSize};
}

template <std::size_t N>
void read_name(const Column& col, int r, char (&buf)[N]) {
    col.file.seek(col.off + col.jump * r);
    col.file.read(buf);
}

void prefetch_name(const Column& col, int r) {
    col.file.prefetch(col.off + col.jump * r);
}

// The binary search of the insertion: the position among the n entries of
// order at which the record whose name is in buf1 goes. Equal names go before
// the equal entry while the range is wider than one entry, after it at the
// last probe. The last probe may fall on entry n, which must exist.
template <class Entry, std::size_t N>
int find_place(const Column& col, const Entry* order, int n, const char (&buf1)[N],
               char (&buf2)[N]) {
    if (n == 0) return 0;
    int ll = 0;
    int ul = n;
    for (;;) {
        const int c = (ll + ul) / 2;
        // The next probe is one of two; both names are on their way while
        // this one is compared.
        if (ul - ll > 1) {
            prefetch_name(col, order[(ll + c) / 2]);
            prefetch_name(col, order[(c + 1 + ul) / 2]);
        }
        read_name(col, order[c], buf2);
        const int cmp = stricmp(buf1, N, buf2, N);
        if (ul - ll <= 1) return cmp >= 0 ? ul : ll;
        if (cmp == 0) return c;
        if (cmp > 0)
            ll = c + 1;
        else
            ul = c;
    }
}

// Shifts entries c..n-1 up by one and puts r at c.
template <class Entry>
void place(Entry* order, int n, int c, int r) {
    std::memmove(order + c + 1, order + c, static_cast<std::size_t>(n - c) * sizeof(Entry));
    order[c] = static_cast<Entry>(r);
}

// Shifts entries 0..c-1 down by one, into the free entry before them, and
// puts r at c.
template <class Entry>
void place_front(Entry* order, int c, int r) {
    std::memmove(order - 1, order, static_cast<std::size_t>(c) * sizeof(Entry));
    order[c - 1] = static_cast<Entry>(r);
}

}  // namespace

sortname::sortname()
    : order(2 * static_cast<std::size_t>(totalstud > 0 ? totalstud : 0) + 16),
      head(order.size() / 4),
      room(static_cast<std::size_t>(totalstud > 0 ? totalstud : 0)) {}

sortname::~sortname() = default;

// Moves the entries to the middle of a larger zero-filled array, with as many
// free entries on each side as there are entries.
void sortname::recenter() {
    const std::size_t n = static_cast<std::size_t>(totallist);
    std::vector<std::int16_t> larger(3 * n + 16);
    std::copy_n(order.begin() + static_cast<std::ptrdiff_t>(head), n,
                larger.begin() + static_cast<std::ptrdiff_t>(n + 8));
    order.swap(larger);
    head = n + 8;
}

void sortname::add(int refno) {
    const Column col = persons();
    const int n = totallist;
    // Entry n takes the new record at the tail; the last probe may read it first.
    if (head + static_cast<std::size_t>(n) >= order.size()) recenter();
    read_name(col, refno, buf1);
    const int c = find_place(col, order.data() + head, n, buf1, buf2);
    const bool front = c < n - c;
    if (front && head == 0) recenter();
    if (front) {
        place_front(order.data() + head, c, refno);
        --head;
    } else {
        place(order.data() + head, n, c, refno);
    }
    ++totallist;
}

int sortname::get(int sortedpos) const {
    if (sortedpos < 0 || head + static_cast<std::size_t>(sortedpos) >= order.size()) return 0;
    return order[head + static_cast<std::size_t>(sortedpos)];
}

int* sortname::getarray() {
    const std::size_t n = static_cast<std::size_t>(totallist);
    wide.assign(std::max(room, n), 0);
    std::copy_n(order.begin() + static_cast<std::ptrdiff_t>(head), n, wide.begin());
    return wide.data();
}

void sortclass(int* order, int clsno) {
    const Column col = directories();
    char buf1[rec::kDirRecordSize];
    char buf2[rec::kDirRecordSize];
    for (int b = 0; b < clsno; ++b) {
        read_name(col, b, buf1);
        place(order, b, find_place(col, order, b, buf1, buf2), b);
    }
}
