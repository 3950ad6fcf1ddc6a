// The watch page in the whole application, in a real window drawn with OpenGL: the time from OK on
// a channel (routing opens the watch page) to the first frame drawn on the page's stage, over N
// openings of channels served on loopback (median and worst); then the interface's frame times
// (median, 95th percentile, worst) over 8 s while a film plays on the page with its panes shown,
// at 1600x900 (two columns) and 800x1000 (the stage fixed at the top), the window kept drawing.
// Without a display it runs itself again under xvfb-run.
//   bench_watch [openings]     (default 20)
#include "app_window.h"
#include "common/bench_util.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "state/app_state.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "util/wait.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

double at(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return -1;
    const size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

// Routing opens the watch page for the channel; the time until its stage drew a frame, -1 if none
// came within 15 s.
double openToFirstFrame(AppWindow &win, const MediaItem &channel, const ItemList &queue) {
    NavGuard::reset();
    QElapsedTimer t;
    t.start();
    ItemRouter::instance().openItem(channel, queue);
    QQuickItem *video = nullptr;
    const bool drawn = QTest::qWaitFor(
        [&] {
            if (!video) video = win.find(QStringLiteral("watchVideo"));
            return video && video->property("framesRendered").toInt() >= 1;
        },
        15000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    Pages::instance().closeAll();
    QTest::qWait(400);
    return drawn ? ms : -1;
}

// Frame intervals of the window over `seconds` while the page plays, the window kept drawing (a
// 4 ms timer asks for a frame, as an animation would).
std::vector<double> frameTimes(QQuickWindow &window, int seconds) {
    std::vector<double> gaps;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    const auto conn = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) gaps.push_back(double(now - last) / 1e6);
        last = now;
    });
    QTimer ticker;
    ticker.setInterval(4);
    QObject::connect(&ticker, &QTimer::timeout, &window, [&window] { window.update(); });
    ticker.start();
    QTest::qWait(seconds * 1000);
    ticker.stop();
    QObject::disconnect(conn);
    return gaps;
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    const int openings = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;

    LoopbackServer server;
    QByteArray playlist = "#EXTM3U\n";
    for (int i = 1; i <= 3; ++i) {
        const QString path = QStringLiteral("/ch%1.ts").arg(i);
        server.route(path, serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        playlist += "#EXTINF:-1 group-title=\"News\",Channel " + QByteArray::number(i) + "\n" +
                    server.url(path).toString().toUtf8() + "\n";
    }
    server.route(QStringLiteral("/movie/f1.mkv"), serveFile(MediaClips::shared().longEpisode(), "video/x-matroska"));
    playlist += "#EXTINF:-1 group-title=\"Films\",A film\n" + server.url(QStringLiteral("/movie/f1.mkv")).toString().toUtf8() + "\n";
    server.route(QStringLiteral("/list.m3u"), Reply::text(playlist, "audio/x-mpegurl"));

    AppWindow win;
    if (!win.start({.watchPage = true})) {
        std::fprintf(stderr, "the application's window did not show\n");
        return 1;
    }
    Source source;
    source.name = QStringLiteral("News");
    source.type = SourceType::m3u;
    source.url = server.url(QStringLiteral("/list.m3u")).toString();
    waitTask(win.app().addSource(source));
    if (!QTest::qWaitFor([&] { return win.app().shown()->live.size() == 3 && win.app().shown()->movies.size() == 1; },
                         30000)) {
        std::fprintf(stderr, "the playlist did not load\n");
        return 1;
    }
    QQuickWindow &window = *win.window();
    window.resize(1600, 900);
    QTest::qWait(500);
    const ItemList live = win.app().shown()->live;

    openToFirstFrame(win, *live[0], live); // libmpv's and the GL driver's one-time start-up
    std::vector<double> times;
    int missed = 0;
    for (int i = 0; i < openings; ++i) {
        const double ms = openToFirstFrame(win, *live[i % live.size()], live);
        if (ms < 0)
            ++missed;
        else
            times.push_back(ms);
    }
    std::printf("watch page, 1600x900, 320x180 H.264 MPEG-TS channels on loopback, software GL\n");
    if (times.empty())
        std::printf("  OK on a channel to the stage's first frame: no frame in any opening\n");
    else
        std::printf("  OK on a channel to the stage's first frame: median %.0f ms, worst %.0f ms, best %.0f ms over "
                    "%zu openings%s\n",
                    at(times, 0.5), at(times, 1.0), at(times, 0.0), times.size(),
                    missed ? " (some openings showed no frame)" : "");

    const MediaItemPtr film = win.app().shown()->movies[0];
    const std::pair<QSize, const char *> sizes[] = {{QSize(1600, 900), "1600x900, two columns"},
                                                    {QSize(800, 1000), "800x1000, stage fixed at the top"}};
    for (const auto &[size, label] : sizes) {
        window.resize(size);
        QTest::qWait(300);
        NavGuard::reset();
        ItemRouter::instance().play(*film, std::nullopt, false);
        QQuickItem *video = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    if (!video) video = win.find(QStringLiteral("watchVideo"));
                    return video && video->property("framesRendered").toInt() >= 2;
                },
                15000))
            std::printf("  the film did not play at %s\n", label);
        QTest::qWait(1000);
        const std::vector<double> gaps = frameTimes(window, 8);
        std::printf("  frame times while a film plays with its panes shown, %s: median %.1f ms, p95 %.1f ms, "
                    "worst %.1f ms over %zu frames\n",
                    label, at(gaps, 0.5), at(gaps, 0.95), at(gaps, 1.0), gaps.size());
        Pages::instance().closeAll();
        QTest::qWait(500);
    }
    win.stop();
    return 0;
}
