/*
 * Probes stream addresses for signs of a dead stream, and runs such probes over a whole list in
 * parallel. streamProblem asks one address for its first bytes and maps the outcome to a short
 * problem text. checkStreams starts a clamped number of scanWorker coroutines that share one
 * ScanState. Each worker claims the next unprobed index until the list runs out or the stop test
 * says so, and reports each result through the callback as it completes.
 */
#include "net/stream_check.h"

#include "net/http_client.h"
#include "net/http_client_io.h"
#include "net/net_config.h"
#include "util/log.h"

#include <QUrl>
#include <algorithm>
#include <vector>

namespace kv {

using std::chrono::milliseconds;

QCoro::Task<std::optional<QString>> streamProblem(MediaItemPtr item, milliseconds limit) {
    if (!item || !item->url) co_return std::nullopt;
    const QUrl url(*item->url);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) co_return QStringLiteral("bad address");

    Headers headers;
    // Only the first 2048 bytes are asked for; the configured headers, then the item's own, are
    // set after this one.
    headers.set(QStringLiteral("Range"), QStringLiteral("bytes=0-2047"));
    for (const auto &[name, value] : NetConfig::headers()) headers.set(name, value);
    if (item->hdr)
        for (const auto &[name, value] : *item->hdr) headers.set(name, value);

    UrlPeek peek;
    try {
        peek = co_await peekUrl(url, headers, limit);
    } catch (const HttpError &e) {
        co_return e.isTimeout() ? QStringLiteral("timed out") : QStringLiteral("unreachable");
    } catch (...) {
        // A scan must always complete: whatever else went wrong, the stream cannot be reached.
        logFailure(lcNet(), QStringLiteral("A stream check failed"));
        co_return QStringLiteral("unreachable");
    }

    if (peek.status == 429) co_return std::nullopt; // busy, but alive
    if (peek.status >= 400) co_return QStringLiteral("HTTP %1").arg(peek.status);
    if (peek.bytes.isEmpty()) co_return QStringLiteral("no data");
    // The first 16 bytes, trimmed and lowercased, catch an HTML page served in place of a stream:
    // "  <!DOCTYPE html" becomes "<!doctype html".
    const QString start = QString::fromLatin1(peek.bytes.left(16)).trimmed().toLower();
    if (peek.type.contains(u"text/html") || start.startsWith(u"<!doctype") || start.startsWith(u"<html"))
        co_return QStringLiteral("not a stream");
    co_return std::nullopt;
}

namespace {

struct ScanState {
    ItemList items;
    std::function<bool()> stopped;
    StreamResult onResult;
    qsizetype next = 0;
    int finished = 0;
};

QCoro::Task<void> scanWorker(std::shared_ptr<ScanState> s) {
    for (;;) {
        if (s->stopped && s->stopped()) co_return;
        // The index is claimed before the probe's await, so a worker resuming meanwhile takes the
        // next one and no item is probed twice.
        const qsizetype i = s->next++;
        if (i >= s->items.size()) co_return;
        const MediaItemPtr item = s->items.at(i);
        std::optional<QString> problem;
        try {
            problem = co_await streamProblem(item);
        } catch (...) {
            logFailure(lcNet(), QStringLiteral("A stream check failed"));
            problem = QStringLiteral("unreachable");
        }
        // Asked again after the probe, so a result that completes after stopping is dropped rather
        // than reported.
        if (s->stopped && s->stopped()) co_return;
        ++s->finished;
        if (s->onResult) s->onResult(item, problem, s->finished);
    }
}

} // namespace

QCoro::Task<void> checkStreams(ItemList items, std::function<bool()> stopped, StreamResult onResult, int workers) {
    auto state = std::make_shared<ScanState>();
    state->items = std::move(items);
    state->stopped = std::move(stopped);
    state->onResult = std::move(onResult);
    // A workers value of 0 gives 1 worker and 100 gives 32; workers beyond the item count find no
    // index and return at once.
    const int count = std::clamp(workers, 1, 32);
    std::vector<QCoro::Task<void>> running;
    running.reserve(size_t(count));
    for (int i = 0; i < count; ++i) running.push_back(scanWorker(state));
    for (auto &t : running) co_await t;
}

} // namespace kv
