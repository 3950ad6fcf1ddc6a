// The mosaic home while its live previews play, with real libmpv: a loopback Xtream account whose
// sign-in allows 1, 2 and then 4 streams at once (each channel a short real clip), the home opened
// in a 1280x720 window. For each limit, once as many tiles as the account allows show pictures:
//   - the resident memory, and how much it grew over the window before the previews played;
//   - the interval between the window's frames over about 5 s while the previews play (median,
//     95th percentile, worst);
//   - the time from an arrow key to the frame that shows the focus moved, over moves among the
//     four tiles and the tray (median, 95th percentile, worst).
// Renders with OpenGL; without a display it runs itself again under xvfb-run.
//   bench_mosaic [seconds of frames]     (default 5)
#include "app_setup.h"
#include "common/bench_util.h"
#include "common/quick_bench.h"
#include "common/vm_stats.h"
#include "app_state_fixture.h"
#include "home/home_routes.h"
#include "l10n/l10n.h"
#include "live_preview.h"
#include "mosaic/mosaic_home_model.h"
#include "player_engine.h"
#include "qml_states.h"
#include "support/fake_xtream.h"
#include "support/media_fixtures.h"
#include "theme/theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kv;
using namespace kv::bench;
using namespace kv::test;

namespace {

QByteArray liveStreams(int count) {
    QByteArray out = "[";
    for (int id = 1; id <= count; ++id)
        out += QByteArray(id > 1 ? "," : "") + "{\"num\":" + QByteArray::number(id) + ",\"name\":\"Channel " +
               QByteArray::number(id) + "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(id) +
               ",\"category_id\":\"1\",\"epg_channel_id\":\"\"}";
    return out + "]";
}

// A loopback account of `channels` live channels allowing `connections` streams, signed in on a
// state made as start-up makes it; every channel's stream is a short real clip, repeated.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    Account(int channels, int connections) {
        xt.setList(XtreamList::LiveCategories, QByteArray(R"([{"category_id":"1","category_name":"All"}])"));
        xt.setList(XtreamList::Live, liveStreams(channels));
        xt.setList(XtreamList::Movies, QByteArray("[]"));
        xt.setList(XtreamList::Series, QByteArray("[]"));
        xt.setSignIn(Reply::json(R"({"user_info":{"auth":1,"status":"Active","max_connections":")" +
                                 QByteArray::number(connections) + R"("},"server_info":{}})"));
        // The 3 s clip forty times over, so that the previews play through every measure.
        QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:3\n";
        for (int i = 0; i < 40; ++i)
            playlist += QByteArray(i ? "#EXT-X-DISCONTINUITY\n" : "") + "#EXTINF:3.0,\n" +
                        xt.server.url(QStringLiteral("/clip.ts")).toString().toUtf8() + "\n";
        playlist += "#EXT-X-ENDLIST\n";
        for (int id = 1; id <= channels; ++id)
            xt.server.route(QStringLiteral("/live/u/p/%1.m3u8").arg(id),
                            Reply::text(playlist, "application/vnd.apple.mpegurl"));
        xt.server.route(QStringLiteral("/clip.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        f = std::make_unique<StateFixture>();
        Source source;
        source.name = QStringLiteral("Mosaic");
        source.type = SourceType::xtream;
        source.url = xt.serverAddress();
        source.user = QStringLiteral("u");
        source.pass = QStringLiteral("p");
        waitTask(f->app->addSource(source));
        f->settle();
    }
};

void key(QQuickWindow *window, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// The frames that a tile's video item drew (0 when it has none).
int framesOf(QQuickItem *item) {
    if (!item) return 0;
    const QVariant v = item->property("framesRendered");
    int n = v.isValid() ? v.toInt() : 0;
    for (QQuickItem *child : item->childItems())
        n += framesOf(child);
    return n;
}

} // namespace

int main(int argc, char **argv) {
    kvbench::ensureDisplay(argc, argv); // without a display: again on a virtual one
    qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    prepareApplication();
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    L10n::use(QStringLiteral("en"));
    linkQmlModules();
    Theme::loadFonts();
    PlayerOptions options = PlayerOptions::preview();
    options.audioOutput = QStringLiteral("null");
    LivePreviewState::setPlayerOptions(options);
    setLivePreviewReady(true);
    std::printf("mosaic home, 1280x720, 6 live channels of 320x180 H.264 MPEG-TS on loopback, software GL\n");

    for (const int connections : {1, 2, 4}) {
        Account account(6, connections);
        QmlStateObjects states;
        states.app = account.f->app.get();
        states.settings = account.f->settings.get();
        states.profiles = account.f->profiles.get();
        QmlStates::set(states);
        Theme::instance().follow(account.f->settings.get());
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QQmlComponent component(&engine);
            component.setData(QByteArrayLiteral("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Shellnav\n"
                                                "Window { width: 1280; height: 720; visible: true; color: Theme.bg\n"
                                                "  property alias loader: loader\n"
                                                "  TvScope { anchors.fill: parent\n"
                                                "    ShellNav { anchors.fill: parent\n"
                                                "      Loader { id: loader; anchors.fill: parent; focus: true } } } }"),
                              QUrl(QStringLiteral("bench_mosaic.qml")));
            const qint64 rssBefore = currentRss();
            std::unique_ptr<QObject> root(component.create());
            auto *window = qobject_cast<QQuickWindow *>(root.get());
            if (!window) {
                std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
                return 1;
            }
            auto *loader = root->property("loader").value<QQuickItem *>();
            loader->setProperty("source", homeViewFile(QStringLiteral("mosaic")));
            auto *home = loader->property("item").value<QQuickItem *>();
            if (!home) {
                std::fprintf(stderr, "the mosaic home did not load\n");
                return 1;
            }
            // The previews play only in the application in front, as a user's window is.
            window->requestActivate();
            waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
            home->forceActiveFocus();
            FrameClock clock;
            clock.watch(window);
            // The window drawn, before any preview played (they open after their delay).
            const qint64 shownAt = clock.now();
            clock.waitSwapAfter(shownAt, 5000);
            const qint64 rssShown = currentRss();

            const auto tile = [&](int p) { return findIn(home, QStringLiteral("mosaicTile%1").arg(p)); };
            const auto playing = [&] {
                int n = 0;
                for (int p = 0; p < 4; ++p)
                    n += framesOf(tile(p)) > 2;
                return n;
            };
            QElapsedTimer started;
            started.start();
            const bool allPlay = waitFor([&] { return playing() >= connections; }, 30000);
            const double toPlay = double(started.elapsed());
            const int played = playing();
            settle(1000);
            const qint64 rssPlaying = currentRss();

            // The frames while the previews play.
            std::vector<double> intervals;
            std::vector<qint64> swaps;
            swaps.reserve(4096);
            auto watching = QObject::connect(
                window, &QQuickWindow::frameSwapped, window, [&] { swaps.push_back(clock.now()); },
                Qt::DirectConnection);
            settle(seconds * 1000);
            QObject::disconnect(watching);
            for (size_t i = 1; i < swaps.size(); ++i)
                intervals.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);

            // The arrows: the frame after the first scene-graph sync that followed the key.
            std::atomic<qint64> lastSync{-1};
            QObject::connect(
                window, &QQuickWindow::afterSynchronizing, window, [&] { lastSync = clock.now(); },
                Qt::DirectConnection);
            std::vector<double> arrows;
            int lost = 0;
            const int moves[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down,
                                 Qt::Key_Up,    Qt::Key_Right, Qt::Key_Up,  Qt::Key_Left, Qt::Key_Down, Qt::Key_Right};
            for (int round = 0; round < 2; ++round) {
                for (const int k : moves) {
                    QQuickItem *before = window->activeFocusItem();
                    const qint64 at = clock.now();
                    key(window, k);
                    window->update();
                    if (window->activeFocusItem() == before) {
                        ++lost; // (at an edge: nothing to show)
                    } else if (waitFor([&] { return lastSync.load() > at; }, 2000) && clock.waitSwapAfter(lastSync.load(), 2000))
                        arrows.push_back(clock.msToSwap(at));
                    settle(150);
                }
            }

            std::printf("\n%d connection%s allowed: %d of 4 tiles playing%s (%.0f ms after the window)\n",
                        connections, connections > 1 ? "s" : "", played, allPlay ? "" : ", fewer than allowed",
                        toPlay);
            std::printf("  resident set %.1f MiB, +%.1f MiB over the window before the previews played "
                        "(the window itself +%.1f MiB)\n",
                        double(rssPlaying) / 1048576.0, double(rssPlaying - rssShown) / 1048576.0,
                        double(rssShown - rssBefore) / 1048576.0);
            printRow("  interval between frames while playing", intervals);
            printRow("  arrow among the tiles and tray -> frame", arrows);
            if (lost) std::printf("  (%d of the keys met an edge and moved nothing; not counted)\n", lost);
            root.reset();
        }
        QmlStates::clear();
        waitFor([] { return LivePreviewState::livePlayers() == 0; }, 10000);
    }
    return 0;
}
