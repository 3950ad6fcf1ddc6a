// Muted live previews on the loopback server: the time from the moment the focus comes to rest on a
// live tile to the first picture its preview draws (the 600 ms open delay included; median and
// worst of several rests), the resident memory each playing preview adds, and the streams opened
// while the focus sweeps across a row of 50 live tiles faster than the open delay (each tile's
// preview made as the focus arrives and dropped as it leaves, as the tiles do; must be 0).
// Renders with OpenGL; without a display it runs itself again under xvfb-run.
//   bench_preview [rests] [ms per tile in the sweep] [rounds of the memory figure]
#include "common/bench_util.h"
#include "common/vm_stats.h"
#include "live_preview.h"
#include "player/video_item.h"
#include "player_engine.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

MediaItemPtr channel(const LoopbackServer &server, int n) {
    MediaItem c;
    c.kind = MediaKind::live;
    c.id = QString::number(n);
    c.name = QStringLiteral("Channel %1").arg(n);
    c.url = server.url(QStringLiteral("/ch%1.ts").arg(n % 4)).toString();
    return makeItem(std::move(c));
}

// One tile: its preview and the video item that shows it.
struct Tile {
    std::unique_ptr<LivePreviewState> state;
    VideoItem *item = nullptr;

    Tile(QQuickWindow &window, const MediaItemPtr &c, QPointF at) : state(std::make_unique<LivePreviewState>()) {
        item = new VideoItem(window.contentItem());
        item->setPosition(at);
        item->setSize(QSizeF(240, 135));
        item->setCover(true);
        VideoItem *shown = item;
        LivePreviewState *s = state.get();
        QObject::connect(s, &LivePreviewState::controllerChanged, item,
                         [shown, s] { shown->setController(s->controller()); });
        state->setItem(TileItem(c));
    }
    ~Tile() {
        item->setController(nullptr);
        state.reset();
        delete item;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    const int rests = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    const int sweepMs = argc > 2 ? QByteArray(argv[2]).toInt() : 120;
    const int rounds = argc > 3 ? QByteArray(argv[3]).toInt() : 3;

    LoopbackServer server;
    for (int i = 0; i < 4; ++i)
        server.route(QStringLiteral("/ch%1.ts").arg(i), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
    PlayerOptions options = PlayerOptions::preview();
    options.audioOutput = QStringLiteral("null");
    LivePreviewState::setPlayerOptions(options);
    setLivePreviewReady(true);

    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    QTimer ticker; // keeps the window drawing, as the interface's animations would
    ticker.setInterval(8);
    QObject::connect(&ticker, &QTimer::timeout, &window, [&window] { window.update(); });
    ticker.start();

    std::printf("live previews, 320x180 H.264 MPEG-TS on loopback, 240x135 tiles, software GL\n");

    // Rest to first picture. The first rest pays libmpv's and the GL driver's one-time start-up.
    std::vector<double> toPicture;
    for (int i = 0; i <= rests; ++i) {
        QElapsedTimer t;
        t.start();
        Tile tile(window, channel(server, i), QPointF(40, 40));
        const bool shown = QTest::qWaitFor(
            [&] { return tile.state->ready() && tile.item->framesRendered() > 0; }, 15000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i > 0) toPicture.push_back(shown ? ms : -1);
        QTest::qWait(100);
    }
    const auto failed = std::count(toPicture.begin(), toPicture.end(), -1.0);
    toPicture.erase(std::remove(toPicture.begin(), toPicture.end(), -1.0), toPicture.end());
    std::printf("rest to first picture: median %.0f ms, worst %.0f ms over %zu rests (open delay 600 ms "
                "included)%s\n",
                median(toPicture), toPicture.empty() ? -1.0 : *std::max_element(toPicture.begin(), toPicture.end()),
                toPicture.size(), failed ? ", some rests showed no picture" : "");

    // Resident memory per playing preview: several at once, each drawing; in rounds, so that memory
    // kept by the allocator after the first round shows apart from memory that grows.
    QTest::qWait(500);
    const int count = 6;
    const qint64 start = kv::bench::currentRss();
    for (int round = 1; round <= rounds; ++round) {
        const qint64 before = kv::bench::currentRss();
        {
            std::vector<std::unique_ptr<Tile>> tiles;
            for (int i = 0; i < count; ++i)
                tiles.push_back(std::make_unique<Tile>(window, channel(server, i),
                                                       QPointF(20 + (i % 3) * 260, 220 + (i / 3) * 160)));
            const bool allShown = QTest::qWaitFor(
                [&] {
                    return std::all_of(tiles.begin(), tiles.end(), [](const auto &t) {
                        return t->state->ready() && t->item->framesRendered() > 2;
                    });
                },
                20000);
            if (!allShown) std::printf("  (not every preview showed a picture)\n");
            QTest::qWait(1500);
            const qint64 during = kv::bench::currentRss();
            std::printf("round %d: resident memory per playing preview %.1f MiB (%d previews, %d players)\n", round,
                        double(during - before) / count / 1048576.0, count, LivePreviewState::livePlayers());
        }
        QTest::qWait(1500);
        std::printf("  after they went: %.1f MiB above the start, %d players left\n",
                    double(kv::bench::currentRss() - start) / 1048576.0, LivePreviewState::livePlayers());
    }

    // The sweep across a row of 50 live tiles.
    server.clearRequests();
    const int opensBefore = LivePreviewState::streamsOpened();
    int playersSeen = 0;
    {
        std::unique_ptr<Tile> focused;
        for (int i = 0; i < 50; ++i) {
            focused.reset();
            focused = std::make_unique<Tile>(window, channel(server, i), QPointF(40, 40));
            QTest::qWait(sweepMs);
            playersSeen = std::max(playersSeen, LivePreviewState::livePlayers());
        }
        focused.reset();
    }
    QTest::qWait(800);
    int requests = 0;
    for (int i = 0; i < 4; ++i)
        requests += server.requestCount(QStringLiteral("/ch%1.ts").arg(i));
    std::printf("sweep across 50 live tiles, %d ms per tile: %d streams opened, %d requests, %d players made\n",
                sweepMs, LivePreviewState::streamsOpened() - opensBefore, requests, playersSeen);
    return 0;
}
