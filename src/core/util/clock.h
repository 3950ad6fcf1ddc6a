#pragma once
// The one clock of the core: wall time and a monotonic stopwatch. Everything that reads "now"
// asks it, so that tests can put the whole system at any instant.
#include <QDateTime>
#include <QElapsedTimer>
#include <QtGlobal>
#include <chrono>

namespace kv {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall time, epoch milliseconds (UTC).
    virtual qint64 nowMs() const = 0;
    // Wall time, epoch microseconds (UTC), as fine as the system gives it.
    virtual qint64 nowUs() const = 0;
    // Milliseconds of a monotonic stopwatch; only differences mean anything.
    virtual qint64 monotonicMs() const = 0;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }
};

// The system clock.
class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 nowUs() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

// A clock that stands still until told to move; for tests. Wall time is kept in microseconds;
// the millisecond reading is its floor.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 nowMs = 0) : m_nowUs(nowMs * 1000) {}
    qint64 nowMs() const override { return m_nowUs >= 0 ? m_nowUs / 1000 : -((-m_nowUs + 999) / 1000); }
    qint64 nowUs() const override { return m_nowUs; }
    qint64 monotonicMs() const override { return m_mono; }
    void setNow(qint64 ms) { m_nowUs = ms * 1000; }
    void setNow(const QDateTime &t) { m_nowUs = t.toMSecsSinceEpoch() * 1000; }
    void setNowUs(qint64 us) { m_nowUs = us; }
    // Moves wall time and the stopwatch forward together.
    void advance(qint64 ms) {
        m_nowUs += ms * 1000;
        m_mono += ms;
    }
    // Moves only the wall time, as when the user changes the system time.
    void jumpWallTime(qint64 ms) { m_nowUs += ms * 1000; }

private:
    qint64 m_nowUs;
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
