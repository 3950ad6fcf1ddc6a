// The shared short-guide queue under scrolling: a list of channels scrolled row by row with a
// window of rows on screen (each step shows the row coming in and hides the one going out), then
// the window settles and is fetched (a provider that answers at once), then the same window is
// shown again from the cache. Prints the cost of a scroll step, of the settled fetch round and of
// a cached show.
//   bench_short_guide_queue [channels] [window]
#include "common/bench_util.h"
#include "guide/short_guide_queue.h"
#include "util/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

using namespace kv;
using namespace std::chrono_literals;

namespace {

MediaItem channel(int i) {
    MediaItem item;
    item.id = QString::number(100000 + i);
    item.name = QStringLiteral("Channel %1").arg(i);
    return item;
}

QCoro::Task<QList<EpgEntry>> answerAtOnce(MediaItem item) {
    const qint64 now = kv::clock().nowMs();
    co_return QList<EpgEntry>{{item.name, now - 600'000, now + 1'200'000}, {item.name, now + 1'200'000, now + 3'000'000}};
}

void waitIdle(const ShortGuideQueue &queue) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (queue.idle()) loop.quit();
    });
    poll.start(1);
    loop.exec();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int channels = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int window = argc > 2 ? QByteArray(argv[2]).toInt() : 30;
    ShortGuideQueue queue(&answerAtOnce);
    queue.setSettlePause(1ms);
    int fetched = 0;
    QObject::connect(&queue, &ShortGuideQueue::ready, [&fetched] { ++fetched; });

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < window; ++i) queue.show(channel(i));
    for (int i = window; i < channels; ++i) {
        queue.show(channel(i));
        queue.hide(channel(i - window).key());
    }
    const qint64 scrollNs = t.nsecsElapsed();
    std::printf("scroll of %d rows (window %d): %.2f us a step\n", channels, window,
                double(scrollNs) / 1000.0 / double(channels));

    t.restart();
    waitIdle(queue);
    std::printf("settle and fetch of the window: %lld ms, %d fetched\n", (long long)t.elapsed(), fetched);

    for (int i = channels - window; i < channels; ++i) queue.hide(channel(i).key());
    t.restart();
    int served = 0;
    for (int i = channels - window; i < channels; ++i) {
        queue.show(channel(i));
        served += int(queue.entries(channel(i).key()).size());
    }
    std::printf("cached show of the window: %.2f us a row (%d entries served)\n",
                double(t.nsecsElapsed()) / 1000.0 / double(window), served);
    std::printf("peak memory: %.1f MB\n", double(kvbench::peakKiB()) / 1024);
    return 0;
}
