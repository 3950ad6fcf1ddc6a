#pragma once
// The one clock of the core: wall time and a monotonic stopwatch. Everything that reads "now"
// asks it, so that tests can put the whole system at any instant.
#include <QDateTime>
#include <QElapsedTimer>
#include <QtGlobal>

namespace kv {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall time, epoch milliseconds (UTC).
    virtual qint64 nowMs() const = 0;
    // Milliseconds of a monotonic stopwatch; only differences mean anything.
    virtual qint64 monotonicMs() const = 0;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }
};

// The system clock.
class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

// A clock that stands still until told to move; for tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 nowMs = 0) : m_now(nowMs) {}
    qint64 nowMs() const override { return m_now; }
    qint64 monotonicMs() const override { return m_mono; }
    void setNow(qint64 ms) { m_now = ms; }
    void setNow(const QDateTime &t) { m_now = t.toMSecsSinceEpoch(); }
    // Moves wall time and the stopwatch forward together.
    void advance(qint64 ms) {
        m_now += ms;
        m_mono += ms;
    }
    // Moves only the wall time, as when the user changes the system time.
    void jumpWallTime(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
    qint64 m_mono = 0;
};

// The current clock (the system clock unless a test installed another).
Clock &clock();
// Installs a clock; nullptr goes back to the system clock. The caller keeps ownership.
void setClock(Clock *c);

// Installs a clock for the life of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock &c) { setClock(&c); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace kv
