// The control room: its rules (time left, progress, the pane's film text, running and next
// entries), its model over a real application state signed in to a loopback Xtream provider
// (categories with counts, the no-match cases, the preview following the selection, the rows and
// the previewed channel told to the shared short-guide queue, the guide texts of a row and of the
// pane, a playlist channel without guide), and the view in a window driven by keys, wide and
// narrow, with a fast scroll that asks no short guide for the rows it passes.
#include "app_state_fixture.h"
#include "control_rules.h"
#include "control_view_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "qml/quick_setup.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "util/wait.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMin = 60'000;

struct Recorder : ItemRoutes {
    QStringList keys;
    QList<int> queues;
    void openPage(ItemPage, const MediaItem &item, const ItemList &queue) override {
        keys << item.key();
        queues << int(queue.size());
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override {
        keys << r.item.key();
        queues << int(r.queue.size());
    }
    void message(const QString &) override {}
};

// `n` channels with ids 1..n; channel i is in category "1" (News) when i is odd, else "2" (Sport).
QByteArray liveStreams(int n) {
    QByteArray out = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) out += ',';
        out += "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Channel " + QByteArray::number(i) +
               "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(i) + ",\"category_id\":\"" +
               (i % 2 ? "1" : "2") + "\"}";
    }
    return out + "]";
}

// A short guide: a programme that started `ranMin` minutes ago and stops in `leftMin` minutes
// (plus 30 seconds, so that the whole minutes do not depend on when the test reads them), then
// four more of 30 minutes.
QByteArray shortEpg(qint64 ranMin, qint64 leftMin) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QByteArray out = "{\"epg_listings\":[";
    qint64 start = now - ranMin * 60;
    qint64 stop = now + leftMin * 60 + 30;
    const char *titles[] = {"Tm93", "Rmlyc3Q=", "U2Vjb25k", "VGhpcmQ=", "Rm91cnRo"}; // Now, First, ...
    for (int i = 0; i < 5; ++i) {
        if (i > 0) out += ',';
        out += "{\"title\":\"" + QByteArray(titles[i]) + "\",\"start_timestamp\":\"" +
               QByteArray::number(start) + "\",\"stop_timestamp\":\"" + QByteArray::number(stop) + "\"}";
        start = stop;
        stop = start + 1800;
    }
    return out + "]}";
}

// An application state signed in to a loopback Xtream provider: channels in News, Sport and the
// empty Radio; films in Drama and the empty Shorts; no series. Channel 1 runs "Now" with 12
// minutes left; channel 2 has no guide data; the others answer after `epgDelay`.
struct Room {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    StateFixture f;
    explicit Room(int channels = 6, std::chrono::milliseconds epgDelay = 0ms) {
        xt.setList(
            XtreamList::LiveCategories,
            QByteArray(
                R"([{"category_id":"1","category_name":"News"},{"category_id":"2","category_name":"Sport"},)"
                R"({"category_id":"3","category_name":"Radio"}])"));
        xt.setList(XtreamList::Live, liveStreams(channels));
        xt.setList(
            XtreamList::MovieCategories,
            QByteArray(
                R"([{"category_id":"10","category_name":"Drama"},{"category_id":"11","category_name":"Shorts"}])"));
        xt.setList(
            XtreamList::Movies,
            QByteArray(
                R"([{"num":1,"name":"Alpha","stream_id":101,"category_id":"10","rating":"7.4","container_extension":"mkv"},)"
                R"({"num":2,"name":"Beta","stream_id":102,"category_id":"10","rating":"0","container_extension":"mkv"},)"
                R"({"num":3,"name":"Gamma","stream_id":103,"category_id":"10","container_extension":"mkv"}])"));
        xt.setList(XtreamList::SeriesCategories, QByteArray("[]"));
        xt.setList(XtreamList::Series, QByteArray("[]"));
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("1"), Reply::json(shortEpg(18, 12)));
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("2"),
                     Reply::json("{\"epg_listings\":[]}"));
        for (int i = 3; i <= channels; ++i)
            xt.setAnswer(QStringLiteral("get_short_epg"), QString::number(i),
                         Reply::json(shortEpg(5, 40)).delayHead(epgDelay));
        waitTask(f.app->addSource(
            xtreamSource(QStringLiteral("X"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        f.settle();
        guides()->setSettlePause(50ms);
    }
    ShortGuideQueue *guides() const { return sharedShortGuides(f.app.get()); }
    QString liveKey(int i) const { return f.app->shown()->live.at(i)->key(); }
    // The stream ids asked for a short guide, in order.
    QStringList asked() const {
        QStringList ids;
        for (const RecordedRequest &r : xt.requestsFor(QStringLiteral("get_short_epg")))
            ids << r.queryItem(QStringLiteral("stream_id"));
        return ids;
    }
};

QStringList categoryNames(ControlViewModel &m) {
    QStringList out;
    ControlCategories *c = m.categories();
    for (int row = 0; row < c->rowCount(); ++row)
        out << c->nameAt(row) + u' ' + QString::number(c->countAt(row));
    return out;
}

// The visible item of that name under `item` (delegates have no QObject parent to find them by).
QQuickItem *shown(QQuickItem *item, const QString &name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = shown(child, name)) return found;
    return nullptr;
}

QVariant role(ControlViewModel &m, int row, int r) {
    return m.data(m.index(row), r);
}

} // namespace

class TestControlView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        test::prepareQuickTest();
    }

    void timeLeft_data() {
        QTest::addColumn<qint64>("leftMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << 30'000LL << "ending";
        QTest::newRow("59 s 999 ms") << 59'999LL << "ending";
        QTest::newRow("already stopped") << -5 * kMin << "ending";
        QTest::newRow("exactly 1 min") << kMin << "1 min left";
        QTest::newRow("59 min 59 s") << 59 * kMin + 59'000 << "59 min left";
        QTest::newRow("exactly 60 min") << 60 * kMin << "1h 0m left";
        QTest::newRow("125 min") << 125 * kMin << "2h 5m left";
    }
    void timeLeft() {
        QFETCH(qint64, leftMs);
        QFETCH(QString, text);
        QCOMPARE(control::timeLeft(kNoon + leftMs, kNoon), text);
    }

    void progress_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<double>("value");
        QTest::newRow("half way") << kNoon << kNoon + 60 * kMin << kNoon + 30 * kMin << 0.5;
        QTest::newRow("stop before start") << kNoon << kNoon - kMin << kNoon << 0.0;
        QTest::newRow("stop equals start") << kNoon << kNoon << kNoon << 0.0;
        QTest::newRow("shorter than a second") << kNoon << kNoon + 999 << kNoon + 500 << 0.0;
        QTest::newRow("not started: held at 0") << kNoon << kNoon + kMin << kNoon - kMin << 0.0;
        QTest::newRow("over: held at 1") << kNoon << kNoon + kMin << kNoon + 2 * kMin << 1.0;
        QTest::newRow("whole seconds") << kNoon << kNoon + 4'000 << kNoon + 1'999 << 0.25;
    }
    void progress() {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(qint64, now);
        QFETCH(double, value);
        QCOMPARE(control::progress(start, stop, now), value);
    }

    void vodText_data() {
        QTest::addColumn<QString>("rating"); // "-" for none
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "7.4"
                              << "A storm." << QStringLiteral("\u2605 7.4\n\nA storm.");
        QTest::newRow("rating 0") << "0"
                                  << "A storm."
                                  << "A storm.";
        QTest::newRow("empty rating") << ""
                                      << "A storm."
                                      << "A storm.";
        QTest::newRow("no rating") << "-"
                                   << "A storm."
                                   << "A storm.";
        QTest::newRow("rating only") << "6"
                                     << "-" << QStringLiteral("\u2605 6");
        QTest::newRow("neither") << "0"
                                 << ""
                                 << "";
    }
    void vodText() {
        QFETCH(QString, rating);
        QFETCH(QString, plot);
        QFETCH(QString, text);
        const auto opt = [](const QString &s) {
            return s == u"-" ? std::nullopt : std::optional<QString>(s);
        };
        QCOMPARE(control::vodText(opt(rating), opt(plot)), text);
    }

    // The running entry is the first that runs now; the next ones the first three that start
    // after now, in list order (an entry that began earlier and runs on is not "next").
    void runningAndNext() {
        const QList<EpgEntry> entries{{QStringLiteral("past"), kNoon - 60 * kMin, kNoon - 30 * kMin},
                                      {QStringLiteral("a"), kNoon - 10 * kMin, kNoon + 10 * kMin},
                                      {QStringLiteral("b"), kNoon - 5 * kMin, kNoon + 5 * kMin},
                                      {QStringLiteral("n1"), kNoon + 10 * kMin, kNoon + 20 * kMin},
                                      {QStringLiteral("starts now"), kNoon, kNoon + 40 * kMin},
                                      {QStringLiteral("n2"), kNoon + 20 * kMin, kNoon + 30 * kMin},
                                      {QStringLiteral("n3"), kNoon + 30 * kMin, kNoon + 40 * kMin},
                                      {QStringLiteral("n4"), kNoon + 40 * kMin, kNoon + 50 * kMin}};
        QCOMPARE(control::runningIndex(entries, kNoon), 1);
        QCOMPARE(control::nextIndexes(entries, kNoon), (QList<int>{3, 5, 6}));
        QCOMPARE(control::runningIndex(entries.mid(3, 1), kNoon), -1);
        QCOMPARE(control::nextIndexes({}, kNoon), QList<int>());
    }

    void wideFrom_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("799") << false << 799.0 << false;
        QTest::newRow("800") << false << 800.0 << true;
        QTest::newRow("TV mode, 600") << true << 600.0 << true;
    }
    void wideFrom() {
        QFETCH(bool, tv);
        QFETCH(double, width);
        QFETCH(bool, wide);
        QCOMPARE(control::isWide(tv, width), wide);
    }

    // The category column and the chips: "All" with every filtered item, each category with its
    // own (an empty one with 0), counted again when the filter changes; a filter that leaves
    // nothing, and an empty film category with nothing filtered out (an empty grid, no note).
    void categoriesAndNotes() {
        Room room;
        ControlViewModel live;
        QAbstractItemModelTester tester(&live, QAbstractItemModelTester::FailureReportingMode::QtTest);
        live.setStates(room.f.app.get(), room.f.settings.get());
        QCOMPARE(categoryNames(live), (QStringList{"All 6", "News 3", "Sport 3", "Radio 0"}));
        QCOMPARE(live.chips(), (QStringList{"All", "News", "Sport", "Radio"}));
        QCOMPARE(live.count(), 6);
        QVERIFY(!live.nothing() && !live.noMatch());
        QCOMPARE(role(live, 0, ControlViewModel::NumberRole).toInt(), 1);
        QCOMPARE(role(live, 5, ControlViewModel::NumberRole).toInt(), 6);

        // The chips and the column share their numbers: 2 is Sport.
        live.chooseCategory(2);
        QCOMPARE(live.chip(), 2);
        QCOMPARE(live.count(), 3);
        QCOMPARE(role(live, 0, ItemRowsModel::NameRole).toString(), QStringLiteral("Channel 2"));
        QCOMPARE(live.categories()->chosen(), 2);
        // An empty channel category: the note (the kind is live).
        live.chooseCategory(3);
        QCOMPARE(live.count(), 0);
        QVERIFY(live.noMatch());
        live.chooseCategory(0);
        QCOMPARE(live.chip(), 0);

        room.f.app->setChannelFilter(ChannelFilter{}.copyWith({.text = QStringLiteral("zzz")}));
        QCOMPARE(live.count(), 0);
        QVERIFY(live.noMatch());
        QCOMPARE(categoryNames(live), (QStringList{"All 0", "News 0", "Sport 0", "Radio 0"}));
        room.f.app->setChannelFilter(ChannelFilter{}.copyWith({.text = QStringLiteral("Channel 1")}));
        QCOMPARE(categoryNames(live).first(), QStringLiteral("All 1"));
        room.f.app->setChannelFilter(ChannelFilter{});
        QCOMPARE(categoryNames(live).first(), QStringLiteral("All 6"));

        ControlViewModel films;
        films.setStates(room.f.app.get(), room.f.settings.get());
        films.setKind(QStringLiteral("movie"));
        QCOMPARE(films.noun(), QStringLiteral("movies"));
        QCOMPARE(categoryNames(films), (QStringList{"All 3", "Drama 3", "Shorts 0"}));
        films.chooseCategory(2);
        QCOMPARE(films.count(), 0);
        QVERIFY(!films.noMatch()); // an empty grid, no note
        room.f.app->setVodFilter(QStringLiteral("movie"),
                                 VodFilter{}.copyWith({.text = QStringLiteral("Alpha")}));
        QVERIFY(films.noMatch()); // the filter took something away
        room.f.app->setVodFilter(QStringLiteral("movie"), VodFilter{});

        ControlViewModel series;
        series.setStates(room.f.app.get(), room.f.settings.get());
        series.setKind(QStringLiteral("series"));
        QVERIFY(series.nothing());
        QVERIFY(!series.noMatch());
    }

    // The preview follows the selection while the selected item is shown, else the first shown
    // item; choosing a category clears the selection. The film text and the button's label.
    void previewFollowsSelection() {
        Room room;
        ControlViewModel m;
        m.setStates(room.f.app.get(), room.f.settings.get());
        QCOMPARE(m.previewRow(), 0);
        m.select(3);
        QCOMPARE(m.previewRow(), 3);
        QCOMPARE(m.previewName(), QStringLiteral("Channel 4"));
        QCOMPARE(m.previewAction(), QStringLiteral("Watch"));
        // Still shown under a filter: still previewed, at its new row.
        room.f.app->setChannelFilter(ChannelFilter{}.copyWith({.text = QStringLiteral("Channel 4")}));
        QCOMPARE(m.previewRow(), 0);
        QCOMPARE(m.previewName(), QStringLiteral("Channel 4"));
        room.f.app->setChannelFilter(ChannelFilter{});
        QCOMPARE(m.previewName(), QStringLiteral("Channel 4"));
        // A filter that hides it: the first shown item.
        room.f.app->setChannelFilter(ChannelFilter{}.copyWith({.text = QStringLiteral("Channel 1")}));
        QCOMPARE(m.previewName(), QStringLiteral("Channel 1"));
        room.f.app->setChannelFilter(ChannelFilter{});
        QCOMPARE(m.previewName(), QStringLiteral("Channel 4")); // the selection itself stayed
        // Another category: the selection is cleared.
        m.chooseCategory(1);
        QCOMPARE(m.previewName(), QStringLiteral("Channel 1"));
        m.chooseCategory(0);
        QCOMPARE(m.previewName(), QStringLiteral("Channel 1"));
        m.chooseCategory(3);
        QVERIFY(!m.preview().valid());
        QCOMPARE(m.previewRow(), -1);

        // Another library without the chosen category: back to "All", the first of its items.
        m.chooseCategory(2);
        m.select(1);
        QCOMPARE(m.previewName(), QStringLiteral("Channel 4"));
        StateFixture demo;
        waitTask(demo.app->activate(AppState::demoSource()));
        m.setStates(demo.app.get(), demo.settings.get());
        QCOMPARE(m.chip(), 0);
        QVERIFY(!m.category());
        QCOMPARE(m.count(), int(demo.app->shown()->live.size()));
        QCOMPARE(m.previewRow(), 0);
        m.setStates(room.f.app.get(), room.f.settings.get());

        m.setKind(QStringLiteral("movie"));
        QCOMPARE(m.previewAction(), QStringLiteral("Play"));
        QCOMPARE(m.previewText(), QStringLiteral("\u2605 7.4"));
        m.select(1);
        QCOMPARE(m.previewName(), QStringLiteral("Beta"));
        QCOMPARE(m.previewText(), QString()); // rating "0", no plot
        m.select(2);
        QCOMPARE(m.previewText(), QString()); // no rating
        QVERIFY(!m.previewFavorite());
        m.togglePreviewFavorite();
        QVERIFY(m.previewFavorite());
        m.toggleFavorite(2);
        QVERIFY(!m.previewFavorite());
    }

    // The rows on screen and the previewed channel are told to the shared queue, each show
    // balanced by a hide, also when the model goes; the rows' and the pane's guide texts.
    void shortGuidesOfRowsAndPane() {
        Room room;
        ShortGuideQueue *guides = room.guides();
        {
            ControlViewModel m;
            m.setStates(room.f.app.get(), room.f.settings.get());
            QCOMPARE(role(m, 0, ControlViewModel::GuideLineRole).toString(), QStringLiteral(" ")); // pending
            QVERIFY(role(m, 0, ControlViewModel::PendingRole).toBool());
            m.setRowsOnScreen(0, 2);
            QCOMPARE(m.rowsShownToGuides(),
                     (QSet<QString>{room.liveKey(0), room.liveKey(1), room.liveKey(2)}));
            QVERIFY(guides->isShown(room.liveKey(1)));
            QTRY_VERIFY(guides->known(room.liveKey(0)) && guides->known(room.liveKey(1)) &&
                        guides->known(room.liveKey(2)));
            QCOMPARE(role(m, 0, ControlViewModel::GuideLineRole).toString(), QStringLiteral("Now"));
            QVERIFY(role(m, 0, ControlViewModel::HasNowRole).toBool());
            QCOMPARE(role(m, 0, ControlViewModel::LeftRole).toString(), QStringLiteral("12 min left"));
            const double p = role(m, 0, ControlViewModel::ProgressRole).toDouble();
            QVERIFY2(p > 0.55 && p < 0.65, qPrintable(QString::number(p)));
            QCOMPARE(role(m, 1, ControlViewModel::GuideLineRole).toString(), QStringLiteral("No guide data"));
            QVERIFY(!role(m, 1, ControlViewModel::HasNowRole).toBool());
            QCOMPARE(role(m, 1, ControlViewModel::LeftRole).toString(), QString());

            // The rows move: those that left are hidden, the others stay shown once.
            m.setRowsOnScreen(2, 4);
            QVERIFY(!guides->isShown(room.liveKey(0)));
            QVERIFY(guides->isShown(room.liveKey(2)) && guides->isShown(room.liveKey(4)));

            // The pane: shown only while it is on screen.
            QVERIFY(!guides->isShown(room.liveKey(1)));
            m.select(1);
            QVERIFY(!guides->isShown(room.liveKey(1)));
            m.setPreviewShown(true);
            QVERIFY(guides->isShown(room.liveKey(1)));
            QCOMPARE(m.previewNote(), QStringLiteral("No guide data for this channel."));
            QVERIFY(!m.previewHasNow());
            m.select(0);
            QVERIFY(!guides->isShown(room.liveKey(1)));
            QVERIFY(m.previewHasNow());
            QCOMPARE(m.previewNowTitle(), QStringLiteral("Now"));
            QVERIFY(m.previewNowTimes().contains(QStringLiteral(" \u2013 ")));
            QCOMPARE(m.previewNextTitles(), (QStringList{"First", "Second", "Third"}));
            QCOMPARE(m.previewNextTimes().size(), 3);
            QCOMPARE(m.previewNote(), QString());
            // A pending channel in the pane: an empty note.
            m.select(5);
            QVERIFY(!guides->known(room.liveKey(5)));
            QCOMPARE(m.previewNote(), QString());
            QVERIFY(guides->isShown(room.liveKey(5)));

            // Another kind shows no channel to the queue.
            m.setKind(QStringLiteral("movie"));
            QVERIFY(m.rowsShownToGuides().isEmpty());
            QVERIFY(!guides->isShown(room.liveKey(2)) && !guides->isShown(room.liveKey(5)));
            m.setKind(QStringLiteral("live"));
            QCOMPARE(m.rowsShownToGuides().size(), 3); // the rows reported last, shown again
        }
        // The model went: nothing stays shown.
        for (int i = 0; i < 6; ++i)
            QVERIFY2(!guides->isShown(room.liveKey(i)), qPrintable(room.liveKey(i)));
    }

    // A channel of a playlist has no short guide: "No guide data" in its row and the pane.
    void playlistChannelHasNoGuide() {
        LoopbackServer web;
        web.route(
            QStringLiteral("/list.m3u"),
            Reply::text("#EXTM3U\n#EXTINF:-1 group-title=\"News\",Plain One\nhttp://127.0.0.1:9/one.ts\n"));
        StateFixture f;
        waitTask(f.app->addSource(m3uSource(QStringLiteral("List"), web.url(QStringLiteral("/list.m3u")))));
        QVERIFY(f.settle());
        ControlViewModel m;
        m.setStates(f.app.get(), f.settings.get());
        QCOMPARE(m.count(), 1);
        m.setPreviewShown(true);
        m.setRowsOnScreen(0, 0);
        QTRY_COMPARE(role(m, 0, ControlViewModel::GuideLineRole).toString(), QStringLiteral("No guide data"));
        QCOMPARE(m.previewNote(), QStringLiteral("No guide data for this channel."));
    }

    // The view by keys in a wide window: focus on the first row on arrival, the preview following
    // the focus, Left to the categories, a category chosen by OK, Right to the pane's buttons and
    // their actions, OK on a row, Back left to the shell; a narrow window without the pane.
    void keysThroughTheView() {
        Recorder routes;
        ItemRouter::instance().setRoutes(&routes);
        Room room;
        QmlStates::set(stateObjects(room.f));
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QQmlComponent component(&engine);
            component.setData(R"(
                import QtQuick
                import Kestrovane.Theme
                import Kestrovane.Control
                TvScope {
                    id: root
                    property int backs: 0
                    property string kind: "live"
                    Keys.onEscapePressed: root.backs++
                    ControlView {
                        objectName: "view"
                        anchors.fill: parent
                        kind: root.kind
                    }
                })",
                              QUrl(QStringLiteral("qrc:/tst_control_view/Root.qml")));
            std::unique_ptr<QObject> object(component.create());
            auto *root = qobject_cast<QQuickItem *>(object.get());
            QVERIFY2(root, qPrintable(component.errorString()));
            QQuickWindow window;
            window.resize(1280, 720);
            root->setParentItem(window.contentItem());
            root->setSize(QSizeF(1280, 720));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto *view = root->findChild<QQuickItem *>(QStringLiteral("view"));
            auto *model = qvariant_cast<ControlViewModel *>(view->property("model"));
            QVERIFY(model);
            const auto focused = [&] {
                QQuickItem *f = window.activeFocusItem();
                return f ? f->objectName() : QString();
            };
            const auto press = [&](Qt::Key key) {
                NavGuard::reset();
                QTest::keyClick(&window, key);
            };

            view->forceActiveFocus();
            QTRY_COMPARE(focused(), QStringLiteral("channelRow0"));
            QVERIFY(view->property("wide").toBool());
            QVERIFY(root->findChild<QQuickItem *>(QStringLiteral("previewPane"))->isVisible());
            press(Qt::Key_Down);
            QCOMPARE(focused(), QStringLiteral("channelRow1"));
            QCOMPARE(model->previewRow(), 1);
            press(Qt::Key_Down);
            QCOMPARE(model->previewRow(), 2);

            // Right: the pane's main button; OK opens the channel alone; the heart marks it.
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("previewPlay"));
            press(Qt::Key_Return);
            QCOMPARE(routes.keys, QStringList{room.liveKey(2)});
            QCOMPARE(routes.queues.last(), 0);
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("previewFavorite"));
            press(Qt::Key_Return);
            QVERIFY(room.f.app->isFavorite(*room.f.app->shown()->live.at(2)));
            // Left: back to the row the focus came from.
            press(Qt::Key_Left);
            press(Qt::Key_Left);
            QCOMPARE(focused(), QStringLiteral("channelRow2"));
            // OK on a row: the channel with the shown channels as the queue.
            press(Qt::Key_Return);
            QCOMPARE(routes.keys.last(), room.liveKey(2));
            QCOMPARE(routes.queues.last(), 6);

            // Left: the category column; Down and OK choose Sport, the preview on its first channel.
            press(Qt::Key_Left);
            QCOMPARE(focused(), QStringLiteral("categoryRow0"));
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QCOMPARE(focused(), QStringLiteral("categoryRow2"));
            QCOMPARE(model->previewRow(), 2); // focus on a category only draws the ring
            press(Qt::Key_Return);
            QCOMPARE(model->chip(), 2);
            QCOMPARE(model->count(), 3);
            QCOMPARE(model->previewName(), QStringLiteral("Channel 2"));
            // Right: into the rows again, on the first.
            press(Qt::Key_Right);
            QTRY_COMPARE(focused(), QStringLiteral("channelRow0"));
            // Up from the first row: the filter bar.
            press(Qt::Key_Up);
            auto *bar = root->findChild<QQuickItem *>(QStringLiteral("channelFilterBar"));
            QVERIFY(bar && bar->isAncestorOf(window.activeFocusItem()));
            // Back is the shell's: the view lets it through.
            press(Qt::Key_Down);
            QCOMPARE(focused(), QStringLiteral("channelRow0"));
            press(Qt::Key_Escape);
            QCOMPARE(root->property("backs").toInt(), 1);

            // Narrow: no column, no pane; the chips above compact rows without time left.
            window.resize(600, 720);
            root->setSize(QSizeF(600, 720));
            QTRY_VERIFY(!view->property("wide").toBool());
            QVERIFY(!root->findChild<QQuickItem *>(QStringLiteral("previewPane"))->isVisible());
            QVERIFY(!root->findChild<QQuickItem *>(QStringLiteral("categoryColumn"))->isVisible());
            auto *row = shown(root, QStringLiteral("channelRow0"));
            QVERIFY(row && row->property("compact").toBool());
            QVERIFY(!row->findChild<QQuickItem *>(QStringLiteral("timeLeft"))->isVisible());
            row->forceActiveFocus();
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("channelRow0"));
            press(Qt::Key_Up);
            QCOMPARE(focused(), QStringLiteral("chip0"));
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("chip1"));
            press(Qt::Key_Return);
            QCOMPARE(model->chip(), 1);
            QCOMPARE(model->previewName(), QStringLiteral("Channel 1"));

            // Films: a menu key on a tile makes it a favourite.
            window.resize(1280, 720);
            root->setSize(QSizeF(1280, 720));
            root->setProperty("kind", QStringLiteral("movie"));
            QTRY_VERIFY(shown(root, QStringLiteral("posterTile0")));
            shown(root, QStringLiteral("posterTile0"))->forceActiveFocus();
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("posterTile1"));
            QCOMPARE(model->previewName(), QStringLiteral("Beta"));
            press(Qt::Key_Menu);
            QVERIFY(room.f.app->isFavorite(*room.f.app->shown()->movies.at(1)));
            // Right from the last tile of the line: the pane.
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("posterTile2"));
            press(Qt::Key_Right);
            QCOMPARE(focused(), QStringLiteral("previewPlay"));
        }
        QmlStates::clear();
        ItemRouter::instance().setRoutes(nullptr);
    }

    // A fast scroll through 300 channels asks no short guide for the rows it passes: once the
    // list rests, only the rows on screen are asked for.
    void fastScrollAsksOnlyWhereItRests() {
        Room room(300, 300ms);
        room.guides()->setSettlePause(600ms); // longer than the product's: a busy machine's pauses
        QmlStates::set(stateObjects(room.f));
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QQmlComponent component(&engine);
            component.setData(R"(
                import QtQuick
                import Kestrovane.Control
                ControlView {
                    width: 1280
                    height: 720
                })",
                              QUrl(QStringLiteral("qrc:/tst_control_view/Scroll.qml")));
            std::unique_ptr<QObject> object(component.create());
            auto *view = qobject_cast<QQuickItem *>(object.get());
            QVERIFY2(view, qPrintable(component.errorString()));
            QQuickWindow window;
            window.resize(1280, 720);
            view->setParentItem(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto *list = view->findChild<QQuickItem *>(QStringLiteral("channelList"));
            auto *model = qvariant_cast<ControlViewModel *>(view->property("model"));
            QVERIFY(list && model);
            QCOMPARE(model->count(), 300);
            const QSet<QString> first = model->rowsShownToGuides();
            QVERIFY(first.contains(room.liveKey(0)) && !first.contains(room.liveKey(40)));

            // Down the list, 15 rows every 16 ms.
            const double step = list->property("rowHeight").toDouble() + 4;
            const double end = list->property("contentHeight").toDouble() - list->height();
            for (double y = 0; y < end; y += 15 * step) {
                list->setProperty("contentY", y);
                QTest::qWait(16);
            }
            list->setProperty("contentY", end);
            // (the first rows may have been asked for if the window took long to show)
            for (const QString &id : room.asked())
                QVERIFY2(first.contains(room.f.app->shown()->live.at(id.toInt() - 1)->key()), qPrintable(id));

            // At rest: the rows on screen and the previewed channel (the first: nothing was
            // selected); the rows passed on the way are never asked for.
            const QSet<QString> resting = model->rowsShownToGuides();
            QVERIFY(resting.contains(room.liveKey(299)) && !resting.contains(room.liveKey(0)));
            QTRY_VERIFY(room.guides()->idle());
            QSet<QString> asked;
            for (const QString &id : room.asked())
                asked << room.f.app->shown()->live.at(id.toInt() - 1)->key();
            QVERIFY(asked.contains(resting));
            QVERIFY(asked.contains(room.liveKey(0)));
            QVERIFY2((asked - resting - first).isEmpty(),
                     qPrintable(QStringList((asked - resting - first).values()).join(u' ')));
        }
        QmlStates::clear();
    }
};

QTEST_MAIN(TestControlView)
#include "tst_control_view.moc"
