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

// Reads a whole file; exits with a message when it cannot.
QByteArray readFileOrDie(const QString &path);

inline double mbPerSec(qint64 bytes, qint64 ns) { return ns > 0 ? (double(bytes) / 1e6) / (double(ns) / 1e9) : 0; }

} // namespace kvbench
