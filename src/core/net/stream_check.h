#pragma once
// Dead-stream probing: open a stream address, look at its first bytes and name what is wrong.
#include "models/media.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcorotask.h>

namespace kv {

// A short problem text ("bad address", "HTTP 403", "no data", "not a stream", "timed out",
// "unreachable"), or none when the stream looks alive or the item has no address. Never fails.
// `limit` bounds each wait of the probe (connect, head, first bytes).
QCoro::Task<std::optional<QString>> streamProblem(MediaItemPtr item,
                                                  std::chrono::milliseconds limit = std::chrono::milliseconds{8000});

using StreamResult = std::function<void(const MediaItemPtr &item, const std::optional<QString> &problem, int finished)>;

// Probes every item with a pool of `workers` parallel probes (limited to 1..32). `stopped` is
// asked before each probe and after it; once it gives true no further result is reported.
// Results arrive in completion order with the running count of finished probes.
QCoro::Task<void> checkStreams(ItemList items, std::function<bool()> stopped, StreamResult onResult, int workers);

} // namespace kv
