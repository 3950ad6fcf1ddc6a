// Downloading a guide while reading it. Kept apart from the reader so that the reader builds
// without the network (the fuzz targets link only the parsers).
#include "guide/xmltv.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

#include <utility>

namespace kv {

QCoro::Task<XmltvData> fetchXmltv(HttpClient &http, QUrl url, Headers headers, qint64 fromMs, qint64 toMs,
                                  std::chrono::milliseconds timeout) {
    HttpRequest req;
    req.url = std::move(url);
    req.headers = std::move(headers);
    req.totalTimeout = timeout;
    // A compressed transfer is counted after decoding, like the reader's own cap.
    req.maxBodyBytes = DownloadLimits::decompressed;
    std::unique_ptr<HttpStream> stream = co_await http.open(std::move(req));
    if (stream->status() != 200) {
        stream->abort();
        throw AppError(QStringLiteral("Guide returned ") + QString::number(stream->status()));
    }
    // One batch is read while the worker parses the one before.
    auto parser = std::make_shared<XmltvStreamParser>(fromMs, toMs);
    auto failure = std::make_shared<std::exception_ptr>();
    QFuture<void> working;
    auto handOver = [&](QByteArray batch) {
        working = QtConcurrent::run([parser, failure, batch = std::move(batch)] {
            try {
                parser->feed(batch);
            } catch (...) {
                *failure = std::current_exception();
            }
        });
    };
    constexpr qsizetype kBatch = qsizetype(1) << 20;
    QByteArray batch;
    for (;;) {
        QByteArray chunk = co_await stream->nextChunk();
        if (!chunk.isEmpty()) batch.append(chunk);
        const bool end = chunk.isEmpty();
        if (batch.size() >= kBatch || (end && !batch.isEmpty())) {
            if (working.isValid()) co_await working;
            if (*failure) {
                stream->abort();
                std::rethrow_exception(*failure);
            }
            handOver(std::exchange(batch, QByteArray()));
        }
        if (end) break;
    }
    if (working.isValid()) co_await working;
    if (*failure) std::rethrow_exception(*failure);
    auto result = std::make_shared<XmltvData>();
    // Kept in a variable: the future must outlive the suspension.
    QFuture<void> finishing = QtConcurrent::run([parser, failure, result] {
        try {
            *result = parser->finish();
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    co_await finishing;
    if (*failure) std::rethrow_exception(*failure);
    co_return std::move(*result);
}

} // namespace kv
