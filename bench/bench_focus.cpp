// How long the navigator takes to pick the next focus among many visible focusable items: a grid
// of 2,000 registered items in a real Quick window (offscreen), the focus in the middle, each arrow
// in turn; and the geometric pick alone over the same rectangles.
//
//   bench_focus [items]      (default 2000)
#include "nav/focus_geometry.h"
#include "nav/focus_navigator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

// Links the statically built controls plugin so the inline QML can import Kestrovane.Controls and
// use the Nav attached property.
Q_IMPORT_QML_PLUGIN(KestrovaneControlsPlugin)

using kv::FocusNavigator;

// Depth-first search over visual children in pre-order; it returns the first item with the name,
// or null.
static QQuickItem *findIn(QQuickItem *item, const QString &name) {
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}
using kv::nav::Direction;

int main(int argc, char *argv[]) {
    // The platform must be set before QGuiApplication is constructed, since it is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // At least 4 items; a non-numeric argument gives atoi 0, so 4.
    const int count = argc > 1 ? std::max(4, atoi(argv[1])) : 2000;
    const int columns = 50;

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(
import QtQuick
import Kestrovane.Controls
Window {
    id: win
    property int count: 0
    property int columns: 50
    width: columns * 40
    height: Math.ceil(count / columns) * 30
    visible: true
    Item {
        anchors.fill: parent
        Grid {
            columns: win.columns
            Repeater {
                model: win.count
                delegate: Item {
                    width: 40; height: 30
                    Item {
                        anchors.fill: parent; anchors.margins: 2
                        objectName: "cell" + index
                        Nav.focusable: true
                    }
                }
            }
        }
    }
}
)"),
                      QUrl(QStringLiteral("bench.qml")));
    // count and columns are set as initial properties, so the window size and the Repeater model
    // already hold them when the window is first laid out.
    QObject *root = component.createWithInitialProperties(
        {{QStringLiteral("count"), count}, {QStringLiteral("columns"), columns}});
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // One pass of the event loop so work queued while the window was made is handled before items
    // are looked up.
    app.processEvents();
    FocusNavigator &nav = FocusNavigator::instance();
    // Row count/columns/2, column columns/2: for 2,000 items in 50 columns that is row 20, column
    // 25, index 1025.
    const int middle = (count / columns / 2) * columns + columns / 2;
    QQuickItem *start = findIn(window->contentItem(), QStringLiteral("cell%1").arg(middle));
    if (!start) {
        std::fprintf(stderr, "no item in the middle\n");
        return 1;
    }
    start->forceActiveFocus();

    const Direction dirs[] = {Direction::left, Direction::right, Direction::up, Direction::down};
    const int rounds = 400;
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    // 400 rounds of four arrows make 1,600 calls; found counts the calls that returned an item.
    for (int r = 0; r < rounds; ++r)
        for (Direction d : dirs)
            found += nav.next(start, d, window) ? 1 : 0;
    // Nanoseconds are turned into microseconds per call, divided over the 1,600 calls.
    const double itemUs = double(timer.nsecsElapsed()) / 1000.0 / (rounds * 4);

    // The geometric pick alone.
    std::vector<QRectF> rects;
    rects.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        rects.emplace_back((i % columns) * 40 + 2, (i / columns) * 30 + 2, 36, 26);
    const QRectF src = rects[size_t(middle)];
    timer.restart();
    int picked = 0;
    for (int r = 0; r < rounds; ++r)
        for (Direction d : dirs)
            picked += kv::nav::pickNext(src, d, rects.data(), count, middle) >= 0 ? 1 : 0;
    const double geoUs = double(timer.nsecsElapsed()) / 1000.0 / (rounds * 4);

    std::printf("focus: %d registered items, next focus from the middle: %.1f us per arrow (%d found); "
                "geometric pick alone: %.1f us (%d)\n",
                nav.count(), itemUs, found, geoUs, picked);
    // The window and its items are deleted while the engine is still alive.
    delete root;
    return 0;
}
