// The guide's time grid with 1,000 channels of 40 programmes each, in a real Quick window on the
// display of the caller (on a virtual one of Xvfb when there is none): the time from making the
// guide screen to its first frame with the grid, the frame times (median, p95, worst) while the
// focus moves across channels and along time by keys and while the grid is dragged across channels
// and along time with the mouse, and the memory the process holds.
//
//   bench_guide [channels] [programmes]     (default 1000 40)
#include "app_setup.h"
#include "app_state_fixture.h"
#include "common/bench_util.h"
#include "common/vm_stats.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "support/loopback_server.h"
#include "theme/theme.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kv;

namespace {

// The event loop for `ms` milliseconds (processEvents alone returns as soon as nothing is pending,
// which would give the renderer no time between two key presses).
void pump(int ms) {
    // processEvents returns once nothing is pending. The loop calls it again until ms have passed,
    // sleeping 1 ms between passes so it does not spin.
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        // Deferred deletes are not handled by processEvents outside a running event loop, so they
        // are sent here explicitly to free objects as they would be in the application.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (t.elapsed() < ms) QThread::msleep(1);
    } while (t.elapsed() < ms);
}

// v is taken by value so sorting leaves the caller's vector alone. It is the nearest rank, rounded
// and clamped: for 300 values and p 0.95, 0.95 * 299 + 0.5 gives index 284. An empty vector gives
// 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// A UTC time in the compact XMLTV form with an explicit +0000 offset.
QByteArray stamp(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + " +0000";
}

// times holds the milliseconds between consecutive frame swaps. last is -1 until a swap is seen,
// so the first swap after a reset only records its time.
struct Frames {
    std::vector<double> times;
    qint64 last = -1;
    QElapsedTimer clock;
    // The clock keeps running across resets; only the intervals are dropped.
    void reset() {
        times.clear();
        last = -1;
    }
    void print(const char *what) const {
        std::printf("%-34s frames %4zu  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", what, times.size(),
                    percentile(times, 0.5), percentile(times, 0.95),
                    times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
    }
};

// The events are sent synchronously, so the key's handling is done when this returns, which lets
// main time it.
void sendKey(QQuickWindow *w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Mouse events get timestamps 16 ms apart, one frame per step, and strictly increasing across
// drags.
ulong eventTime = 1;

void sendMouse(QQuickWindow *w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    // A move carries no changed button; press and release name the left button. buttons is the
    // state held afterwards, empty on release.
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    eventTime += 16;
    e.setTimestamp(eventTime);
    QCoreApplication::sendEvent(w, &e);
}

// A drag from `from` by `by` in steps of a frame each.
void drag(QQuickWindow *w, QPointF from, QPointF by, int steps) {
    // The press is followed by steps moves of by/steps each, one pumped 16 ms frame apart, ending
    // exactly at from + by before the release.
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    pump(16);
    for (int i = 1; i <= steps; ++i) {
        sendMouse(w, QEvent::MouseMove, from + by * (double(i) / steps), Qt::LeftButton);
        w->update();
        pump(16);
    }
    sendMouse(w, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    pump(16);
}

// An item by its object name among the visual children (delegates are not QObject children).
QQuickItem *findItem(QQuickItem *in, const QString &name) {
    // Null input is allowed and gives null.
    if (!in) return nullptr;
    if (in->objectName() == name) return in;
    const QList<QQuickItem *> children = in->childItems();
    for (QQuickItem *c : children)
        if (QQuickItem *found = findItem(c, name)) return found;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[]) {
    kvbench::ensureDisplay(argc, argv);
    prepareApplication();
    QGuiApplication app(argc, argv);
    // At least 10 channels and 1 programme each.
    const int channels = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;
    const int programmes = argc > 2 ? std::max(1, atoi(argv[2])) : 40;

    // The playlist and its guide from the loopback server: programmes of 15 minutes from two hours ago.
    kv::test::LoopbackServer server;
    QByteArray playlist = "#EXTM3U url-tvg=\"" + server.base().toUtf8() + "/guide.xml\"\n";
    QByteArray guide = "<?xml version=\"1.0\"?>\n<tv>\n";
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 quarter = 900'000;
    // now is rounded down to a quarter hour, then eight quarters earlier: from 10:07 the guide
    // starts at 08:00. The grid thus has programmes on both sides of the present.
    const qint64 from = now - now % quarter - 8 * quarter;
    for (int c = 0; c < channels; ++c) {
        const QByteArray id = "c" + QByteArray::number(c);
        playlist += "#EXTINF:-1 tvg-id=\"" + id + "\" group-title=\"Group " + QByteArray::number(c % 20) +
                    "\",Channel " + QByteArray::number(c) + "\nhttp://127.0.0.1:9/" + id + ".ts\n";
        for (int p = 0; p < programmes; ++p)
            guide += "<programme channel=\"" + id + "\" start=\"" + stamp(from + p * quarter) + "\" stop=\"" +
                     stamp(from + (p + 1) * quarter) + "\"><title>Programme " + QByteArray::number(p) + " of channel " +
                     QByteArray::number(c) + "</title></programme>\n";
    }
    guide += "</tv>\n";
    // Both texts are served from the loopback server; the playlist's url-tvg points the guide at
    // /guide.xml there.
    server.route(QStringLiteral("/list.m3u"), kv::test::Reply::text(playlist));
    server.route(QStringLiteral("/guide.xml"), kv::test::Reply::text(guide, "application/xml"));

    kv::test::StateFixture f;
    Source source;
    source.name = QStringLiteral("Bench");
    source.type = SourceType::m3u;
    source.url = server.base() + QStringLiteral("/list.m3u");
    // The source is added and loading settled before the guide is loaded. The check below stops
    // the run if either the channels or the guide are missing.
    kv::waitTask(f.app->addSource(source));
    f.settle();
    kv::waitTask(f.app->loadGuide(false));
    if (!f.app->guideLoaded() || f.app->shown()->live.isEmpty()) {
        std::fprintf(stderr, "the library or its guide did not load (%d channels, guide %s)\n",
                     int(f.app->shown()->live.size()), qPrintable(f.app->guideErrorText()));
        return 1;
    }
    // The state objects are handed to QML before the engine builds the screen that reads them.
    QmlStates::set(kv::test::stateObjects(f));
    Theme::instance().follow(f.settings.get());
    Theme::instance().setAnimated(false);
    // The resident set before the engine and screen exist, for comparison at the end.
    const double rssBefore = double(kv::bench::currentRss()) / 1048576.0;

    QQmlEngine engine;
    linkQmlModules();
    Theme::loadFonts();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    QByteArray qml = QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Guide
Window {
    width: 1280
    height: 720
    visible: true
    color: "#0B0B12"
    GuideScreen {
        objectName: "screen"
        embedded: EMBEDDED
        anchors.fill: parent
    }
}
)");
    // KV_BENCH_EMBEDDED=1: without the preview pane (as a home embeds it), the grid alone.
    qml.replace("EMBEDDED", qEnvironmentVariableIsSet("KV_BENCH_EMBEDDED") ? "true" : "false");
    component.setData(qml, QUrl(QStringLiteral("bench_guide.qml")));

    Frames frames;
    // The frame clock starts before create(), so swaps during creation are counted too.
    frames.clock.start();
    QElapsedTimer made;
    made.start();
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(root);
    auto gridOf = [&]() { return findItem(window->contentItem(), QStringLiteral("guideGrid")); };
    double firstFrameMs = -1;
    // On each swap, the time since create() is recorded the first time the grid exists. Each swap
    // after the first adds its interval since the previous one.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 t = frames.clock.nsecsElapsed();
        if (firstFrameMs < 0 && gridOf()) firstFrameMs = double(made.nsecsElapsed()) / 1e6;
        if (frames.last >= 0) frames.times.push_back(double(t - frames.last) / 1e6);
        frames.last = t;
    });
    QElapsedTimer wait;
    wait.start();
    // Up to 20 s for a frame with the grid, then pumping until 1.5 s have passed, so the startup
    // frames are over before keys are measured.
    while (firstFrameMs < 0 && wait.elapsed() < 20000)
        pump(5);
    while (wait.elapsed() < 1500)
        pump(16);
    QQuickItem *grid = gridOf();
    if (!grid) {
        std::fprintf(stderr, "no grid\n");
        return 1;
    }
    std::printf("guide grid: %d channels x %d programmes, 1280x720 window\n", channels, programmes);
    std::printf("first frame with the grid %.1f ms after the screen was made\n", firstFrameMs);

    auto find = [&](const QString &name) { return findItem(window->contentItem(), name); };
    // The run stops if the cell named here is missing; the key runs start from it.
    QQuickItem *first = find(QStringLiteral("guideCell0_4"));
    if (!first) {
        std::fprintf(stderr, "no cell\n");
        return 1;
    }
    first->forceActiveFocus();
    pump(50);

    // Each press is timed only for its synchronous handling. The update and 16 ms pump then give a
    // frame, and the final 50 ms catches the last frames before printing. handling is never empty,
    // since every call passes a positive count.
    auto keys = [&](int key, int times, const char *what) {
        frames.reset();
        std::vector<double> handling;
        for (int i = 0; i < times; ++i) {
            QElapsedTimer t;
            t.start();
            sendKey(window, key);
            handling.push_back(double(t.nsecsElapsed()) / 1e6);
            window->update();
            pump(16);
        }
        pump(50);
        frames.print(what);
        std::printf("  the key's own work: median %.2f ms, p95 %.2f ms, worst %.2f ms\n", percentile(handling, 0.5),
                    percentile(handling, 0.95), *std::max_element(handling.begin(), handling.end()));
    };
    auto focusName = [&]() {
        QQuickItem *f = window->activeFocusItem();
        return f ? f->objectName() : QStringLiteral("(none)");
    };
    keys(Qt::Key_Down, 300, "keys across channels (300 x Down)");
    std::printf("  focus now on %s\n", qPrintable(focusName()));
    keys(Qt::Key_Right, 30, "keys along time (30 x Right)");
    // The grid's scroll property gives the timeline's position in pixels after the Right presses.
    std::printf("  focus now on %s, timeline at %.0f px\n", qPrintable(focusName()), grid->property("scroll").toDouble());
    keys(Qt::Key_Left, 30, "keys back along time (30 x Left)");
    keys(Qt::Key_Up, 300, "keys back across channels (300 x Up)");

    // A point inside the 1280x720 window, where the drags start.
    const QPointF middle(800, 500);
    frames.reset();
    for (int i = 0; i < 6; ++i)
        drag(window, middle, QPointF(0, i % 2 ? 300 : -300), 20);
    frames.print("drag across channels (6 x 300 px)");
    frames.reset();
    for (int i = 0; i < 6; ++i)
        drag(window, middle, QPointF(i % 2 ? 400 : -400, 0), 20);
    frames.print("drag along time (6 x 400 px)");
    // After six alternating horizontal drags of 400 px, the printed position shows where the
    // timeline ended.
    std::printf("timeline position after the drags %.0f px\n", grid->property("scroll").toDouble());
    std::printf("resident set: %.1f MiB before the screen, %.1f MiB now, peak %.1f MiB\n", rssBefore,
                double(kv::bench::currentRss()) / 1048576.0, double(kv::bench::peakRss()) / 1048576.0);
    // The window is deleted first, then the state objects handed to QML are cleared.
    delete root;
    QmlStates::clear();
    return 0;
}
