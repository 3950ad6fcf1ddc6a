#pragma once
// Memory figures of this process, read from /proc/self/status.
#include <QtGlobal>

namespace kv::bench {

// Resident set now, in bytes.
qint64 currentRss();
// Peak resident set (VmHWM) in bytes.
qint64 peakRss();
// Starts a new peak from the present resident set (Linux 4.0 and later).
void resetPeakRss();
// Seconds of a monotonic clock.
double seconds();

} // namespace kv::bench
