#include "now_and_next.h"

#include <algorithm>

namespace kv::nownext {

NowAndNext nowAndNext(const QList<EpgEntry> &entries, qint64 nowMs) {
    NowAndNext out;
    for (const EpgEntry &e : entries) {
        if (e.isNow(nowMs)) {
            out.now = e;
            break;
        }
    }
    for (const EpgEntry &e : entries) {
        if (out.now ? e.start >= out.now->stop : e.start > nowMs) {
            out.next = e;
            break;
        }
    }
    if (out.now) {
        // A running entry has stop > start (isNow holds), so the length is never 0.
        const double length = double(out.now->stop - out.now->start);
        out.progress = std::clamp(double(nowMs - out.now->start) / length, 0.0, 1.0);
    }
    return out;
}

} // namespace kv::nownext
