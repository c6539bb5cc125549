#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace vorn::dbfparallel {

// Parts of the work on at most this many threads: the sort of a large tag, the first touch of
// its buffers and the reading and checking of a kept one are most of the time a list of
// 800,000 forms takes to open.
constexpr std::size_t kMostThreads = 8;

// How many parts `units` of work make, each of at least `perPart` units, one a thread.
inline std::size_t partsFor(std::size_t units, std::size_t perPart)
{
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
    return std::clamp<std::size_t>(units / perPart, 1, threads);
}

// The bounds [from, to) of a part of `size` units cut in `parts`.
inline std::size_t partStart(std::size_t size, std::size_t part, std::size_t parts)
{
    return size * part / parts;
}

// work(part) for each part, each on a thread of its own, the last on this one; a thread that
// cannot be started leaves its part to this one. work throws nothing.
template <class Work>
void inParallel(std::size_t parts, Work&& work)
{
    std::vector<std::thread> threads;
    std::size_t started = 0;
    try {
        threads.reserve(parts);
        for (; started + 1 < parts; ++started)
            threads.emplace_back([&work, started] { work(started); });
    } catch (const std::exception&) {
    }
    for (std::size_t part = started; part < parts; ++part)
        work(part);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace vorn::dbfparallel
