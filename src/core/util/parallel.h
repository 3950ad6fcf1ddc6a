#pragma once
// Work over a long range split into parts that run on the worker threads.
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>

namespace kv {

// Calls f(0) .. f(count - 1) on the threads of the pool that are free and on the calling thread,
// and returns when all calls are done (the calling thread does the work the pool cannot take, so
// a full pool never makes it wait). The first exception of a call is thrown again.
template <typename F> void forEachInParallel(std::size_t count, F &&f) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic_flag failed = ATOMIC_FLAG_INIT;
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                f(i);
            } catch (...) {
                if (!failed.test_and_set()) failure = std::current_exception();
            }
        }
    };
    QSemaphore done;
    int started = 0;
    const std::size_t helpers =
        count == 0 ? 0 : std::min(count, std::size_t(std::max(1, QThread::idealThreadCount()))) - 1;
    for (std::size_t h = 0; h < helpers; ++h) {
        if (!QThreadPool::globalInstance()->tryStart([&] {
                work();
                done.release();
            }))
            break;
        ++started;
    }
    work();
    done.acquire(started);
    if (failure) std::rethrow_exception(failure);
}

// Calls f(from, to) for consecutive parts of [0, n), each at most `part` long, as above: on the
// worker threads too when there is more than one part. Each index is handled by exactly one call.
template <typename F> void inParts(std::size_t n, std::size_t part, F &&f) {
    part = std::max<std::size_t>(part, 1);
    forEachInParallel((n + part - 1) / part, [&](std::size_t i) { f(i * part, std::min(n, i * part + part)); });
}

} // namespace kv
