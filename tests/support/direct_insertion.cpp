/*
 * Holds the new record's key in one buffer while each probe loads a placed record's key into the
 * other, until the slot is settled and filled.
 */
#include "support/direct_insertion.hpp"

#include <algorithm>

#include "data/stricmp.hpp"

namespace test {

std::vector<int> direct_insertion(RecordFile& file, long off, long jump, std::size_t len,
                                  const std::vector<int>& records) {
    std::vector<int> order(records.size() + 1, 0);
    std::vector<char> buf1(len), buf2(len);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const int n = static_cast<int>(k);
        file.seek(off + jump * records[k]);
        file.read(buf1.data(), len);
        int ll = 0, ul = n, c = 0;
        while (n > 0) {
            c = (ll + ul) / 2;
            file.seek(off + jump * order[static_cast<std::size_t>(c)]);
            file.read(buf2.data(), len);
            const int cmp = stricmp(buf1.data(), len, buf2.data(), len);
            // Tested before equality, so a tie in the last range goes after its equal, but a tie
            // found sooner goes before it. When ll has reached ul, both choices agree and the
            // compared bytes do not matter.
            if (ul - ll <= 1) {
                c = cmp >= 0 ? ul : ll;
                break;
            }
            if (cmp == 0) break;
            if (cmp > 0)
                ll = c + 1;
            else
                ul = c;
        }
        std::copy_backward(order.begin() + c, order.begin() + n, order.begin() + n + 1);
        order[static_cast<std::size_t>(c)] = records[k];
    }
    order.pop_back();
    return order;
}

}  // namespace test
