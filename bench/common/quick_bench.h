#pragma once
// Helpers of the benchmarks that drive a real Quick window: figures of a series of times, waiting
// on the event loop, items found by their object names, and the clock that stamps the frames.
// Header-only: the shared benchmark library links only the core, and these need Qt Quick.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace kv::bench {

// The value at fraction p (0 to 1) of the sorted times.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// One line of figures: how many times, their median, 95th percentile and worst.
inline void printRow(const char *what, const std::vector<double> &ms) {
    std::printf("%-44s n %3zu  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", what, ms.size(),
                percentile(ms, 0.5), percentile(ms, 0.95),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

// Runs the event loop until done() or for at most `ms` milliseconds; false when it timed out.
template <typename F> bool waitFor(F &&done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The item of that object name among the visual children (delegates are not QObject children).
inline QQuickItem *findIn(QQuickItem *item, const QString &name) {
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}

// How many visual items, this one included, have an object name that starts with `prefix`.
inline int countNamed(QQuickItem *item, const QString &prefix) {
    int n = item->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += countNamed(child, prefix);
    return n;
}

// One clock for the events a benchmark measures from and for the frames of the windows it
// watches, whose swaps are stamped on the thread that swaps them.
class FrameClock {
public:
    FrameClock() { m_clock.start(); }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // Stamps the frames of this window from now on (until it goes).
    void watch(QQuickWindow *window) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [this] { m_lastSwap = now(); }, Qt::DirectConnection);
    }
    // Waits up to `timeoutMs` for a frame swapped after `since`; false when none came.
    bool waitSwapAfter(qint64 since, int timeoutMs) {
        return waitFor([&] { return m_lastSwap.load() > since; }, timeoutMs);
    }
    // The time of the last frame after `since`, in milliseconds.
    double msToSwap(qint64 since) const { return double(m_lastSwap.load() - since) / 1e6; }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastSwap{-1};
};

} // namespace kv::bench
