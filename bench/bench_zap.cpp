// Channel zapping in the full-screen player session: the time from the key that commits a channel
// (OK after a typed number) to the first frame of the next channel drawn by the video item, on the
// loopback server, 20 zaps each with a fast and a safe start (median and worst); the same from the
// moment the session tunes (after the 150 ms grace of a jump); and the longest stall of the
// interface thread and the longest gap between two drawn frames of the window while zapping, and
// in the second after the session closes.
// Renders with OpenGL; without a display it runs itself again under xvfb-run.
//   bench_zap [zaps]
#include "common/bench_util.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "player/video_item.h"
#include "player_host.h"
#include "player_session.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

class BenchHost final : public PlayerHost {
public:
    PlayerPrefs p;
    MemoryWakeLock wake;
    AppLifecycle life;
    PlayerPrefs prefs() const override { return p; }
    void setSetting(const QString &, const Json &, bool) override {}
    ItemList alternatesFor(const MediaItem &) override { return {}; }
    void savePosition(const MediaItem &, std::chrono::milliseconds, std::chrono::milliseconds,
                      bool) override {}
    void markWatched(const MediaItemPtr &) override {}
    QCoro::Task<QList<EpgEntry>> epg(MediaItem) override { co_return QList<EpgEntry>(); }
    bool isFavorite(const MediaItem &) override { return false; }
    void toggleFavorite(const MediaItem &) override {}
    bool isDead(const MediaItem &) override { return false; }
    WakeLock *wakeLock() override { return &wake; }
    QObject *lifecycle() override { return &life; }
    void setBusy(bool) override {}
    std::unique_ptr<Player> makePlayer(const PlayerOptions &options) override {
        PlayerOptions o = options;
        o.audioOutput = QStringLiteral("null");
        return std::make_unique<Player>(o);
    }
};

struct Figures {
    std::vector<double> pressToFrame, tuneToFrame;
    double longestStall = 0, longestFrame = 0;
    double closeStall = 0, closeFrame = 0; // the same in the second after closing
};

void report(const char *label, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto failed = std::count(v.begin(), v.end(), -1.0);
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty()) {
        std::printf("  %s: no frame in any zap\n", label);
        return;
    }
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    std::printf("  %s: median %.0f ms, worst %.0f ms, best %.0f ms over %zu zaps%s\n", label, median,
                v.back(), v.front(), v.size(), failed ? " (some zaps showed no frame)" : "");
}

Figures run(QQuickWindow &window, VideoItem &item, const ItemList &queue, bool fast, int zaps) {
    BenchHost host;
    host.p.fastStart = fast;
    host.p.controlsHideSecs = 0;
    Figures f;
    PlayerSession session(
        PlayRequest{queue[0]->name, *queue[0]->url, *queue[0], std::nullopt, false, {}, queue, false}, &host);
    session.begin();
    item.setController(session.controller());
    if (!QTest::qWaitFor([&] { return session.started(); }, 10000)) {
        std::printf("the first channel did not play\n");
        return f;
    }
    session.hideControls();
    QTest::qWait(300);

    // The interface thread's stalls (a 4 ms timer) and the window's frames, while zapping.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed(), lastFrame = -1;
    bool measuring = false;
    QTimer ticker;
    ticker.setInterval(4);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (measuring) f.longestStall = std::max(f.longestStall, double(now - lastTick) / 1e6);
        lastTick = now;
        window.update(); // keeps the window drawing, as an animation would
    });
    const auto frames = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (measuring && lastFrame >= 0)
            f.longestFrame = std::max(f.longestFrame, double(now - lastFrame) / 1e6);
        lastFrame = now;
    });
    ticker.start();

    for (int i = 0; i < zaps; ++i) {
        const int target = (session.index() + 1) % int(queue.size());
        QElapsedTimer t;
        QElapsedTimer tuned;
        int framesAtStart = -1;
        bool started = false;
        const auto conn = QObject::connect(&session, &PlayerSession::channelChanged, [&] {
            if (!tuned.isValid()) tuned.start();
        });
        // The new stream's first picture is out; the next frame the item draws shows it.
        const auto startedConn = QObject::connect(session.player(), &Player::playbackStarted, [&] {
            if (tuned.isValid() && !started) {
                started = true;
                framesAtStart = session.controller()->framesRendered();
            }
        });
        measuring = true;
        lastTick = clock.nsecsElapsed();
        lastFrame = -1;
        session.handleKey(Qt::Key_0 + target + 1, 0, false);
        t.start();
        session.handleKey(Qt::Key_Return, 0, false);
        const bool shown = QTest::qWaitFor(
            [&] {
                return started && session.index() == target &&
                       session.controller()->framesRendered() > framesAtStart;
            },
            10000);
        const double press = double(t.nsecsElapsed()) / 1e6;
        const double fromTune = tuned.isValid() ? double(tuned.nsecsElapsed()) / 1e6 : -1;
        measuring = false;
        QObject::disconnect(conn);
        QObject::disconnect(startedConn);
        f.pressToFrame.push_back(shown ? press : -1);
        f.tuneToFrame.push_back(shown ? fromTune : -1);
        QTest::qWait(200);
    }
    // Closing the session (as Back does): the same stalls over the next second, while the core
    // winds down and the render context goes.
    const double zapStall = f.longestStall, zapFrame = f.longestFrame;
    f.longestStall = f.longestFrame = 0;
    measuring = true;
    lastTick = clock.nsecsElapsed();
    lastFrame = -1;
    item.setController(nullptr);
    session.pageClosing();
    QTest::qWait(1000);
    measuring = false;
    f.closeStall = f.longestStall;
    f.closeFrame = f.longestFrame;
    f.longestStall = zapStall;
    f.longestFrame = zapFrame;
    ticker.stop();
    QObject::disconnect(frames);
    return f;
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    const int zaps = argc > 1 ? QByteArray(argv[1]).toInt() : 20;

    LoopbackServer server;
    ItemList::Vector channels;
    for (int i = 1; i <= 3; ++i) {
        const QString path = QStringLiteral("/ch%1.ts").arg(i);
        server.route(path, serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        MediaItem c;
        c.kind = MediaKind::live;
        c.id = QString::number(i);
        c.name = QStringLiteral("Channel %1").arg(i);
        c.url = server.url(path).toString();
        channels.push_back(makeItem(std::move(c)));
    }
    const ItemList queue(std::move(channels));

    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    auto *item = new VideoItem(window.contentItem());
    item->setSize(QSizeF(1280, 720));

    run(window, *item, queue, true, 2); // libmpv's and the GL driver's one-time start-up
    std::printf("zap to the next channel, 320x180 H.264 MPEG-TS on loopback, 1280x720 item, software GL\n");
    for (const bool fast : {true, false}) {
        const Figures f = run(window, *item, queue, fast, zaps);
        std::printf("fastStart %s\n", fast ? "on" : "off");
        report("OK key to first frame", f.pressToFrame);
        report("tune to first frame  ", f.tuneToFrame);
        std::printf("  longest interface-thread stall %.1f ms, longest gap between drawn frames %.1f ms\n",
                    f.longestStall, f.longestFrame);
        std::printf("  closing: longest interface-thread stall %.1f ms, longest gap between drawn frames %.1f ms\n",
                    f.closeStall, f.closeFrame);
    }
    return 0;
}
