// Records 0..total-1 shared out between two processors a chunk at a time: one
// side takes chunks from the front, the other from the back, until they meet.
// Each side's records stay one run, ending where the two sides' speeds bring
// them together: a file's pages do not all cost the same to fault in (the
// first ones read are held in smaller pieces), and the second processor may
// start late or not at all, so an even split leaves one side waiting for the
// other.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace core {

class MeetingParts {
public:
    static constexpr int kChunk = 512;  // records, about 300 KiB

    // The front takes no record from front_end on: those are the back's.
    MeetingParts(int total, int front_end) : front_end_(front_end), ends_(pack(0, total)) {}

    // The next records first..end-1 of one side, first == end when none is
    // left. The front's chunks follow each other from record 0; the back's
    // go down from the last.
    std::pair<int, int> take(bool front) {
        std::uint64_t ends = ends_.load(std::memory_order_relaxed);
        for (;;) {
            const int f = static_cast<int>(ends >> 32), b = static_cast<int>(ends & 0xFFFFFFFF);
            const int first = front ? f : std::max(b - kChunk, f);
            const int end = front ? std::max(f, std::min({f + kChunk, b, front_end_})) : b;
            if (first == end) return {first, end};
            const std::uint64_t next = front ? pack(end, b) : pack(f, first);
            if (ends_.compare_exchange_weak(ends, next, std::memory_order_relaxed))
                return {first, end};
        }
    }

private:
    static std::uint64_t pack(int front, int back) {
        return static_cast<std::uint64_t>(front) << 32 | static_cast<std::uint32_t>(back);
    }
    const int front_end_;
    std::atomic<std::uint64_t> ends_;  // the front's next record, and the back's end
};

}  // namespace core
