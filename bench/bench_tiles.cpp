// Scrolling a grid of tiles whose posters come from the loopback server, in a real Quick window
// (run it under Xvfb: xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_tiles): the frame
// times while the grid scrolls at a steady speed, the decode times of the image provider, the
// downloads, and the memory the caches hold (decoded images in memory, bytes on disk) and the
// process's resident set.
//
//   bench_tiles [tiles] [seconds] [pixels per second]     (default 10000 20 3000)
//   KV_BENCH_IDLE=1 bench_tiles ...   (then also, 5 s after scrolling: the tiles and image responses
//   still alive, and the heap in use against the resident set)
//   KV_BENCH_SHOT=grid.png [KV_BENCH_SETTLE_MS=n] bench_tiles ...   (then also saves a picture of the
//   grid once scrolling stopped and n + 2000 ms passed)
#include "app_setup.h"
#include "common/vm_stats.h"
#include "images/image_disk_store.h"
#include "images/image_memory_cache.h"
#include "images/net_image_provider.h"
#include "support/loopback_server.h"
#include "tiles/media_tile_model.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace kv;

namespace {

QByteArray posterJpeg(int i) {
    QImage image(600, 900, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 80));
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPEG", 85);
    return bytes;
}

// One turn of the event loop. The benchmark drives the loop itself, outside exec(), where
// processEvents() never runs deferred deletions: without them no delegate that scrolled away (nor
// its picture and texture) would ever be freed.
void pump(int ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char *argv[]) {
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8()); // the disk store goes there
    prepareApplication();
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const double secondsToRun = argc > 2 ? std::max(2.0, atof(argv[2])) : 20.0;
    const double speed = argc > 3 ? std::max(100.0, atof(argv[3])) : 3000.0;

    // 40 different posters (600 × 900 JPEG) served under 10,000 addresses.
    std::vector<QByteArray> posters;
    for (int i = 0; i < 40; ++i)
        posters.push_back(posterJpeg(i));
    kv::test::LoopbackServer server;
    server.routePrefix(QStringLiteral("/p/"), [&](const kv::test::RecordedRequest &r) {
        const int n = r.path.mid(3).section(u'.', 0, 0).toInt();
        return kv::test::Reply::bytes(posters[size_t(n % int(posters.size()))], "image/jpeg");
    });

    ItemList::Vector items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        MediaItem m;
        m.id = QString::number(i);
        m.name = QStringLiteral("Film number %1 with a long name").arg(i);
        m.kind = MediaKind::movie;
        m.poster = server.url(QStringLiteral("/p/%1.jpg").arg(i)).toString();
        items.push_back(makeItem(std::move(m)));
    }
    MediaTileModel model;
    model.setItems(ItemList(std::move(items)));

    QQmlEngine engine;
    linkQmlModules();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("net"), new NetImageProvider());
    engine.rootContext()->setContextProperty(QStringLiteral("tiles"), &model);
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Tiles
Window {
    id: win
    width: 1280
    height: 720
    visible: true
    color: "#0B0B12"
    property alias grid: grid
    property int liveTiles: 0
    GridView {
        id: grid
        objectName: "grid"
        anchors.fill: parent
        cellWidth: 182
        cellHeight: 273
        cacheBuffer: 0
        model: tiles // qmllint disable unqualified
        delegate: Item {
            required property var tile
            Component.onCompleted: ++win.liveTiles
            Component.onDestruction: --win.liveTiles
            width: 182
            height: 273
            MediaTile {
                anchors.fill: parent
                anchors.margins: 6
                item: parent.tile
            }
        }
    }
}
)"),
                      QUrl(QStringLiteral("bench_tiles.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(root);
    QObject *grid = root->findChild<QObject *>(QStringLiteral("grid"));

    std::vector<double> frames;
    QElapsedTimer frameClock;
    frameClock.start();
    qint64 last = -1;
    const QMetaObject::Connection frameLink =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            const qint64 now = frameClock.nsecsElapsed();
            if (last >= 0) frames.push_back(double(now - last) / 1e6);
            last = now;
        });

    // Let the first screen load, then scroll at a steady speed, driven by the wall clock.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        pump(16);
    frames.clear();
    last = -1;
    const double maxY = std::max(0.0, grid->property("contentHeight").toDouble() - window->height());
    QElapsedTimer run;
    run.start();
    const double startS = kv::bench::seconds();
    while (run.elapsed() < qint64(secondsToRun * 1000)) {
        const double y = std::fmod(double(run.elapsed()) / 1000.0 * speed, std::max(1.0, maxY));
        grid->setProperty("contentY", y);
        window->update();
        pump(5);
    }
    const double elapsed = kv::bench::seconds() - startS;
    QObject::disconnect(frameLink);
    const double rssScrolled = double(kv::bench::currentRss()) / 1048576.0;
    NetImageLoader &loader = NetImageLoader::shared();
    const NetImageCounters &c = loader.counters();
    // The downloads still running end (a stalled one only at its 20 s idle limit).
    QElapsedTimer drain;
    drain.start();
    while (c.downloading.loadRelaxed() > 0 && drain.elapsed() < 30000)
        pump(16);
    const qint64 drained = drain.elapsed();
    if (qEnvironmentVariableIsSet("KV_BENCH_IDLE")) {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 5000)
            pump(16);
        const struct mallinfo2 mi = mallinfo2();
        std::printf("tiles alive %d\n", root->property("liveTiles").toInt());
        std::printf(
            "after 5 s idle: responses alive %d, resident set %.1f MiB, heap in use %.1f MiB (mapped %.1f), "
            "free in arenas %.1f MiB\n",
            int(c.responses.loadRelaxed()), double(kv::bench::currentRss()) / 1048576.0,
            double(mi.uordblks + mi.hblkhd) / 1048576.0, double(mi.hblkhd) / 1048576.0,
            double(mi.fordblks) / 1048576.0);
    }
    const int decodes = c.decodes;
    std::printf("tiles %d, scrolled %.1f s at %.0f px/s (%.0f rows/s) in a 1280x720 window\n", count, elapsed,
                speed, speed / 273.0);
    std::printf("frames: %zu (%.1f/s), frame time median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                frames.size(), double(frames.size()) / elapsed, percentile(frames, 0.5),
                percentile(frames, 0.95), percentile(frames, 0.99),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
    std::printf(
        "downloads %d, decodes %d (mean %.2f ms on the workers), memory hits %d, disk hits %d, cancelled %d, "
        "failures %d\n",
        int(c.downloads), decodes, decodes ? double(c.decodeNanos) / 1e6 / decodes : 0.0, int(c.memoryHits),
        int(c.diskHits), int(c.cancelled), int(c.failures));
    std::printf("slowest download %lld ms, downloads of 5 s or more: %d; the last ones ended %lld ms after "
                "scrolling (%d still running)\n",
                (long long)c.slowestDownloadMs.loadRelaxed(), int(c.slowDownloads), (long long)drained,
                int(c.downloading.loadRelaxed()));
    std::printf("image responses alive %d\n", int(c.responses.loadRelaxed()));
    std::printf("server: %d requests, %d in flight, %d open connections\n", server.requestCount(),
                server.inFlight(), server.openConnections());
    std::printf(
        "memory cache: %d images, %.1f MiB (limits %d images, %.0f MiB); disk store %d files, %.1f MiB\n",
        loader.memory().count(), double(loader.memory().bytes()) / 1048576.0, loader.memory().maxImages(),
        double(loader.memory().maxBytes()) / 1048576.0, loader.disk().count(),
        double(loader.disk().totalBytes()) / 1048576.0);
    std::printf("resident set %.1f MiB when scrolling stopped, %.1f MiB now, peak %.1f MiB\n", rssScrolled,
                double(kv::bench::currentRss()) / 1048576.0, double(kv::bench::peakRss()) / 1048576.0);
    if (const QByteArray shot = qgetenv("KV_BENCH_SHOT"); !shot.isEmpty()) {
        // A still of the grid once the posters of the screen are in.
        QElapsedTimer still;
        still.start();
        while (still.elapsed() < qEnvironmentVariableIntValue("KV_BENCH_SETTLE_MS") + 2000)
            pump(16);
        window->grabWindow().save(QString::fromLocal8Bit(shot));
        std::printf("after the still: downloads %d, decodes %d\n",
                    int(NetImageLoader::shared().counters().downloads),
                    int(NetImageLoader::shared().counters().decodes));
    }
    delete root;
    loader.waitForWorkers();
    return 0;
}
