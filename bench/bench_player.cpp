// Playback start-up and memory: the time from opening a live-like MPEG-TS clip on the loopback
// server to the first frame drawn by a video item (20 opens each with a fast and a safe start:
// median and worst), and the resident memory of one playing player. Renders with OpenGL; without
// a display it runs itself again under xvfb-run.
//   bench_player [opens]
#include "common/bench_util.h"
#include "player/engine_settings.h"
#include "player/player.h"
#include "player/video_controller.h"
#include "player/video_item.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace kv;
using namespace kv::test;
using kvbench::residentKiB;

namespace {

PlayerOptions options() {
    PlayerOptions o = PlayerOptions::fullScreen(false);
    o.audioOutput = QStringLiteral("null");
    return o;
}

// Milliseconds from open to the first frame drawn, or -1 when none came within 10 s.
double openToFirstFrame(QQuickWindow &window, VideoItem &item, const QString &url, bool fast) {
    Player player(options());
    VideoController controller(&player);
    item.setController(&controller);
    // The render context is made by the item's next frame, before the stream is opened.
    if (!QTest::qWaitFor([&] { return controller.hasRenderContext(); }, 5000)) return -1;
    applyBuffer(player, 10);
    allowRewind(player, 48);
    applyFastStart(player, fast);
    const int before = controller.framesRendered();
    QElapsedTimer t;
    t.start();
    player.open(url);
    const bool shown = QTest::qWaitFor([&] { return controller.framesRendered() > before; }, 10000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    item.setController(nullptr);
    window.update();
    return shown ? ms : -1;
}

void report(const char *label, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto failed = std::count(v.begin(), v.end(), -1.0);
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty()) {
        std::printf("%s: no frame in any open\n", label);
        return;
    }
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    std::printf("%s: median %.0f ms, worst %.0f ms, best %.0f ms over %zu opens%s\n", label, median, v.back(),
                v.front(), v.size(), failed ? " (some opens showed no frame)" : "");
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    const int opens = argc > 1 ? QByteArray(argv[1]).toInt() : 20;

    LoopbackServer server;
    server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
    const QString url = server.url(QStringLiteral("/live.ts")).toString();

    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    auto *item = new VideoItem(window.contentItem());
    item->setSize(QSizeF(1280, 720));

    // Memory of one playing player (measured first, before many players have come and gone).
    QTest::qWait(500);
    const qint64 idle = residentKiB();
    {
        Player player(options());
        VideoController controller(&player);
        item->setController(&controller);
        player.setRawProperty(QStringLiteral("loop-file"), QStringLiteral("inf"));
        allowRewind(player, 48);
        applyFastStart(player, true);
        player.open(url);
        if (!QTest::qWaitFor([&] { return player.position() > 0; }, 10000))
            std::printf("the clip did not play\n");
        QTest::qWait(2000);
        const qint64 playing = residentKiB();
        std::printf(
            "resident memory: %.1f MB before the player, %.1f MB with one player playing (+%.1f MB)\n",
            double(idle) / 1024, double(playing) / 1024, double(playing - idle) / 1024);
        item->setController(nullptr);
    }

    // One open first, so that libmpv's and the GL driver's one-time start-up is not measured.
    openToFirstFrame(window, *item, url, true);
    std::vector<double> fast, safe;
    for (int i = 0; i < opens; ++i) {
        fast.push_back(openToFirstFrame(window, *item, url, true));
        safe.push_back(openToFirstFrame(window, *item, url, false));
    }
    std::printf(
        "open to first rendered frame, 320x180 H.264 MPEG-TS on loopback, 1280x720 item, software GL\n");
    report("fastStart on ", fast);
    report("fastStart off", safe);

    return 0;
}
