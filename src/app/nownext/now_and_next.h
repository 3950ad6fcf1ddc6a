#pragma once
// The programme on now and the one after it, from a channel's short guide.
#include "sources/xtream_parse.h"

#include <QList>
#include <optional>

namespace kv::nownext {

// (kv::nowAndNext of playback/watch_logic.h picks by another rule: the last running entry and the
// earliest start after the instant.)
struct NowAndNext {
    // The first entry running at the instant (start not after it, stop after it).
    std::optional<EpgEntry> now;
    // With a running entry: the first entry that starts at or after its stop. Without one: the
    // first entry that starts after the instant.
    std::optional<EpgEntry> next;
    // The elapsed share of the running entry, held within 0 .. 1; 0 without one.
    double progress = 0;
};

NowAndNext nowAndNext(const QList<EpgEntry> &entries, qint64 nowMs);

} // namespace kv::nownext
