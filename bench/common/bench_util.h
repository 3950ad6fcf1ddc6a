#pragma once
// Small helpers shared by the benchmarks: timing, memory readings and figures.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace kvbench {

// Resident and peak resident memory of this process in KiB (VmRSS, VmHWM).
qint64 residentKiB();
qint64 peakKiB();
// The same of another process (its VmRSS, VmHWM); -1 when it cannot be read.
qint64 residentKiBOf(qint64 pid);
qint64 peakKiBOf(qint64 pid);

// Heap bytes in use (malloc's own count, chunk overhead included): the difference across a parse
// is what the result keeps, whatever the heap held before.
qint64 heapInUse();

// CPU time of the calling thread in nanoseconds. On a machine shared with other work, the best
// CPU time of several rounds is a steadier measure of one core's speed than the wall clock.
qint64 threadCpuNs();

// Without a display, runs this benchmark again on a virtual one (xvfb-run) and never returns;
// returns when a display is there or the benchmark already runs on the virtual one. Exits with a
// message when xvfb-run cannot be started.
void ensureDisplay(int argc, char **argv);

// Reads a whole file; exits with a message when it cannot.
QByteArray readFileOrDie(const QString &path);

// The 64-bit linear congruential generator of the input generators (upper 31 bits out): the same
// seed always gives the same numbers, so the same arguments always give the same bytes.
struct Lcg {
    quint64 s;
    quint32 next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(s >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
};

inline double mbPerSec(qint64 bytes, qint64 ns) {
    return ns > 0 ? (double(bytes) / 1e6) / (double(ns) / 1e9) : 0;
}

} // namespace kvbench
