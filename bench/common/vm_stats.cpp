/*
 * Converts the kibibyte memory figures of the shared helpers to bytes, resets the kernel's peak
 * resident mark and reads a monotonic clock.
 */
#include "common/vm_stats.h"

#include "common/bench_util.h"

#include <chrono>
#include <cstdio>

namespace kv::bench {

namespace {
// Negative figures stay -1 instead of being scaled; 4 KiB gives 4096.
qint64 bytesOf(qint64 kib) { return kib < 0 ? -1 : kib * 1024; }
} // namespace

qint64 currentRss() { return bytesOf(kvbench::residentKiB()); }
qint64 peakRss() { return bytesOf(kvbench::peakKiB()); }

void resetPeakRss() {
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace kv::bench
