#pragma once
// Work over a long range split into parts that run on the worker threads.
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kv {

// Calls f(from, to) for consecutive parts of [0, n), each at most `part` long: on the worker
// threads when there is more than one part (the caller waits for all), on this thread otherwise.
// Each index is handled by exactly one call.
template <typename F> void inParts(std::size_t n, std::size_t part, F &&f) {
    if (n == 0) return;
    part = std::max<std::size_t>(part, 1);
    if (n <= part) {
        f(std::size_t(0), n);
        return;
    }
    std::vector<std::size_t> starts;
    starts.reserve(n / part + 1);
    for (std::size_t from = 0; from < n; from += part)
        starts.push_back(from);
    QtConcurrent::blockingMap(starts, [&](std::size_t from) { f(from, std::min(n, from + part)); });
}

} // namespace kv
