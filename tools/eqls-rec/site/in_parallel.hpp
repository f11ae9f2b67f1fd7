// Work split over the processors the process may use, at most three unless
// told: the site's thousands of files are created and removed faster side by
// side, each file system call of one thread waiting while another's runs.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace rectool::site {

// Calls work(part, parts) for each part from 0, part 0 on this thread. Work
// that mostly waits for the disk (syncs) takes up to most threads whatever
// the processors, since its threads wait side by side.
template <typename Work>
void in_parallel(std::size_t items, Work work, std::size_t most = 3, bool waits = false) {
    cpu_set_t cpus;
    const int usable = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    // Below a few hundred items a thread costs more than it saves.
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(waits ? most : static_cast<std::size_t>(usable), items / 256), 1,
        most);
    std::vector<std::thread> others;
    for (std::size_t p = 1; p < parts; ++p)
        others.emplace_back([&work, p, parts] { work(p, parts); });
    work(0, parts);
    for (std::thread& t : others) t.join();
}

// The items [first, end) of part p of parts.
inline std::pair<std::size_t, std::size_t> share(std::size_t items, std::size_t p,
                                                 std::size_t parts) {
    return {items * p / parts, items * (p + 1) / parts};
}

}  // namespace rectool::site
