// Stream probes: 32 parallel probes (the largest worker pool of the dead-stream scan) against a
// loopback server answering like a live stream. Prints probes per second and peak memory.
//   bench_probes [items] [answer delay ms]
#include "common/bench_util.h"
#include "net/stream_check.h"
#include "util/wait.h"
#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <cstdio>

using namespace kv;
using namespace kv::test;
using kvbench::peakKiB;

namespace {

QCoro::Task<void> run(int items, int delayMs) {
    LoopbackServer server;
    // 4 + 184 = 188 bytes, the MPEG-TS packet size. Repeated 64 times below, it gives a 12032-byte
    // body per answer.
    const QByteArray ts = QByteArray("\x47\x40\x00\x10", 4) + QByteArray(184, '\xff');
    server.routePrefix(QStringLiteral("/live/"), [&](const RecordedRequest &r) {
        // For the path "/live/12.ts", mid(6) leaves "12.ts" and section() keeps "12". That index
        // sets the answer: every tenth item (9, 19, …) gets 403, so the default 3200 items should
        // show 320 dead.
        const int n = r.path.mid(6).section(u'.', 0, 0).toInt();
        Reply reply = n % 10 == 9 ? Reply::status(403) : Reply::bytes(ts.repeated(64), "video/mp2t");
        // Only the head waits, so the answer delay stands in for a slow server's first byte.
        return reply.delayHead(std::chrono::milliseconds(delayMs));
    });
    ItemList::Vector list;
    for (int i = 0; i < items; ++i) {
        MediaItem m;
        m.id = QString::number(i);
        m.name = m.id;
        m.url = server.url(QStringLiteral("/live/%1.ts").arg(i)).toString();
        list.push_back(makeItem(std::move(m)));
    }
    int dead = 0, done = 0;
    QElapsedTimer t;
    t.start();
    // The first lambda always returns false. Each callback adds one dead item when a problem is
    // reported and keeps the latest finished count; 32 is the worker count.
    co_await checkStreams(
        ItemList(list), [] { return false; },
        [&](const MediaItemPtr &, const std::optional<QString> &problem, int finished) {
            dead += problem ? 1 : 0;
            done = finished;
        },
        32);
    const qint64 ms = t.elapsed();
    // The divisor is at least 1 ms, so a run that takes 0 ms does not divide by zero.
    std::printf("%d probes with 32 workers, answer delay %d ms: %lld ms, %.0f probes/s, %d dead, most in flight %d\n", done, delayMs,
                (long long)ms, done * 1000.0 / std::max<qint64>(ms, 1), dead, server.maxInFlight());
    std::printf("peak memory: %.1f MB\n", double(peakKiB()) / 1024);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? QByteArray(argv[1]).toInt() : 3200;
    const int delay = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    waitTask(run(items, delay));
    return 0;
}
