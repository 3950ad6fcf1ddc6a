// The globe home: the world map's geometry (the dot grid, map positions, the fitting, pins and
// labels, the pin under a tap, the country an arrow moves to) as tables; its view-model over a
// real application state with a loopback Xtream account (groups, the start country from the live
// recents, the chips, the rows' subtitles from the shared short guide queue, the fall-back with
// one country); and the view in a window: the keys between the map, the chips and the rows.
#include "app_state_fixture.h"
#include "globe/globe_home_model.h"
#include "globe/world_map.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "library/country.h"
#include "qml_states.h"
#include "nav_guard.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/recording_routes.h"
#include "util/clock.h"

#include <QQuickItem>
#include <QtTest>
#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

// A minute as 60,000, so every time in this file counts in milliseconds: kHour is 3,600,000, and
// the programme set up in initTestCase runs from kEvening − kHour to kEvening + kHour.
constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;

// One channel to serve: its name and its category id, both as raw C strings that the struct does
// not own. They must outlive every list that holds them, which is why worldChannels keeps its
// built names in a static list.
struct Channel {
    const char *name;
    const char *cat;
};

// Italy: 28 channels under seven labels (7, 6, 5, 4, 3, 2 and 1 channels); France: three News,
// one Sport and "France Mystery", whose category the account does not list (France by its name);
// Germany: 3; United States: 2; Japan: 1; New Zealand: 1.
const QByteArray kCategories = R"([{"category_id":"1","category_name":"IT | News"},)"
                               R"({"category_id":"2","category_name":"IT | Sport"},)"
                               R"({"category_id":"3","category_name":"IT | Movies"},)"
                               R"({"category_id":"4","category_name":"IT | Kids"},)"
                               R"({"category_id":"5","category_name":"IT | Music"},)"
                               R"({"category_id":"6","category_name":"IT | Docs"},)"
                               R"({"category_id":"7","category_name":"IT | Cooking"},)"
                               R"({"category_id":"10","category_name":"FR | News"},)"
                               R"({"category_id":"11","category_name":"FR | Sport"},)"
                               R"({"category_id":"20","category_name":"DE | News"},)"
                               R"({"category_id":"30","category_name":"US | News"},)"
                               R"({"category_id":"40","category_name":"[JP] Anime"},)"
                               R"({"category_id":"50","category_name":"NZ | Rugby"}])";

// The Italian category ids in the order of kCategories: category n of the Italian loop uses
// kItalianCats[n − 1], so "Italia 3-…" channels go to id "3", IT | Movies.
const char *const kItalianCats[] = {"1", "2", "3", "4", "5", "6", "7"};

// Builds the 40 channels of the shared account. The Italian loop gives category n exactly 8 − n
// channels (7, 6, 5, 4, 3, 2, 1: 28 in all), named "Italia n-i" with i from 1, then the twelve
// others follow in a fixed order. That order sets the stream ids below: the Italians take 1 to 28,
// so Paris News is stream 29.
QList<Channel> worldChannels() {
    // Static so that the constData pointers handed out in the Channel entries stay valid after the
    // function returns.
    static QList<QByteArray> names; // the names live as long as the process
    QList<Channel> out;
    // Filled only on the first call, so later calls reuse the same byte arrays instead of
    // appending a second copy of the names.
    if (names.isEmpty()) {
        for (int cat = 1; cat <= 7; ++cat)
            for (int i = 0; i < 8 - cat; ++i)
                names << "Italia " + QByteArray::number(cat) + "-" + QByteArray::number(i + 1);
    }
    // Walks the names in the same nested order as the fill loop, so the entry at `at` always
    // matches category `cat`; for example cat 2, i 1 picks "Italia 2-2".
    int at = 0;
    for (int cat = 1; cat <= 7; ++cat)
        for (int i = 0; i < 8 - cat; ++i)
            out.append(Channel{names.at(at++).constData(), kItalianCats[cat - 1]});
    // France gets five channels: three News (id 10), one Sport (id 11) and "France Mystery" under
    // id 99, which kCategories does not list. Germany gets 3, the United States 2, Japan 1 and New
    // Zealand 1.
    out += QList<Channel>{{"Paris News", "10"},  {"Lyon News", "10"},   {"Paris Sport", "11"},
                          {"Nice News", "10"},   {"France Mystery", "99"}, {"Berlin One", "20"},
                          {"Berlin Two", "20"},  {"Munich One", "20"},  {"Boston News", "30"},
                          {"Denver News", "30"}, {"Tokyo Anime", "40"}, {"Auckland Rugby", "50"}};
    return out;
}

// Writes the Xtream live-stream list as a JSON array by hand. Each entry's num and stream_id are
// its 1-based position in `channels`, its category_id the given string, and its epg_channel_id
// empty. Names are pasted in as they are, so they are expected to need no JSON escaping.
QByteArray liveStreams(const QList<Channel> &channels) {
    QByteArray out = "[";
    int id = 0;
    for (const Channel &c : channels) {
        // Counting from 1 makes the first channel stream 1 and puts a comma before every entry but
        // the first; an empty list gives "[]".
        ++id;
        out += QByteArray(id > 1 ? "," : "") + "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + c.name +
               "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(id) + ",\"category_id\":\"" + c.cat +
               "\",\"epg_channel_id\":\"\"}";
    }
    return out + "]";
}


// A fake Xtream account for user "u" and password "p". The constructor only loads its two lists;
// the application state exists only once start() has run.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    qsizetype expected = 0;
    // `expected` keeps the number of channels served, which start() later checks against what the
    // library shows.
    Account(const QByteArray &categories, const QList<Channel> &channels) : expected(channels.size()) {
        xt.setList(XtreamList::LiveCategories, categories);
        xt.setList(XtreamList::Live, liveStreams(channels));
    }
    // Makes a fresh StateFixture, dropping any earlier one, adds the account as a source and waits
    // for the task. It reports success only when the fixture settles and every served channel
    // reached the library.
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Globe"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        // "France Mystery" has a category the account does not list, yet it is still counted here,
        // so such a channel must still reach the library for start() to succeed.
        return f->settle() && f->app->shown()->live.size() == expected;
    }
    // Requires a successful start(): before it, `f` is null.
    AppState &app() { return *f->app; }
    // The first shown live channel with exactly this name, or null when there is none. Tests wrap
    // the result in QVERIFY before use.
    MediaItemPtr channel(const QString &name) {
        for (const MediaItemPtr &c : app().shown()->live)
            if (c->name == name) return c;
        return nullptr;
    }
};

// The names of the model's current rows in order, after any chip has narrowed them.
QStringList names(const GlobeHomeModel &m) {
    QStringList out;
    for (const MediaItemPtr &c : m.items())
        out << c->name;
    return out;
}

// The country codes of the groups in their order. Each group is expected to carry a country.
QStringList codes(const QList<CountryGroup> &groups) {
    QStringList out;
    for (const CountryGroup &g : groups)
        out << g.country->code;
    return out;
}

} // namespace

// Most tests share one account built once, as a member, with the full world list; only the
// fall-back tests make accounts of their own. init clears the live recents between tests so that
// no start country carries over.
class TstGlobeHome : public QObject {
    Q_OBJECT

    Account m_world{kCategories, worldChannels()};
    RecordingRoutes m_routes;

    // A new model over the shared state for each call, so every test begins with no selected
    // country and the first chip, whatever an earlier model did.
    std::unique_ptr<GlobeHomeModel> model() {
        auto m = std::make_unique<GlobeHomeModel>();
        m->setState(&m_world.app());
        return m;
    }

private Q_SLOTS:
    // The short-guide answer is registered before start(). The stream id is given as the string
    // "29" because Paris News follows the 28 Italian channels. Its programme covers kEvening ± one
    // hour.
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        m_world.xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("29"), // Paris News
                             Reply::json(shortEpg({{"Le Journal", kEvening - kHour, kEvening + kHour}})));
        // If the account fails to settle, the whole test case stops here.
        QVERIFY(m_world.start());
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.log.clear();
        m_routes.queue = ItemList();
        m_world.app().clearRecents();
        NavGuard::reset();
    }

    // --- The map's geometry ---

    // The dot grid: 1,613 cell centres, each counted for the first outline holding it.
    void dots() {
        // The dot grid has 1,613 entries. The per-outline tally below adds up to the same number
        // (316 + 85 + 158 + 111 + 3 + 269 + 584 + 3 + 84), so each dot belongs to exactly one of
        // the nine outlines.
        const QList<worldmap::Dot> &all = worldmap::dots();
        QCOMPARE(all.size(), 1613);
        QCOMPARE(worldmap::dotPoints().size(), 1613);
        QList<int> perOutline(worldmap::outlines().size(), 0);
        for (const worldmap::Dot &d : all)
            ++perOutline[d.outline];
        QCOMPARE(perOutline, (QList<int>{316, 85, 158, 111, 3, 269, 584, 3, 84}));
        // Centres inside both Europe (3) and Asia (6) count for Europe.
        int shared = 0;
        for (const worldmap::Dot &d : all) {
            // Turns a dot's map position back into longitude and latitude on the 200 × 100 map,
            // which is the inverse of worldmap::pos. For example, (100, 50) gives (0, 0), and
            // (150, 75) gives (90, −45).
            const QPointF lonLat(d.pos.x() / 200 * 360 - 180, 90 - d.pos.y() / 100 * 180);
            if (worldmap::inside(lonLat, worldmap::outlines().at(3)) &&
                worldmap::inside(lonLat, worldmap::outlines().at(6))) {
                ++shared;
                QCOMPARE(d.outline, 3);
            }
        }
        // Makes sure at least one dot lies in both outlines, so the Europe check above is not
        // vacuous.
        QVERIFY(shared > 0);
    }

    // The outline indices follow the row names: 3 Europe, 8 Australia, 2 South America, 1
    // Greenland. The inside test is given longitude first, then latitude.
    void inside_data() {
        QTest::addColumn<QPointF>("lonLat");
        QTest::addColumn<int>("outline");
        QTest::addColumn<bool>("in");
        QTest::newRow("Paris in Europe") << QPointF(2, 48) << 3 << true;
        QTest::newRow("the Atlantic is not Europe") << QPointF(-30, 45) << 3 << false;
        QTest::newRow("the middle of Australia") << QPointF(134, -25) << 8 << true;
        QTest::newRow("north of Australia") << QPointF(134, -5) << 8 << false;
        QTest::newRow("Brazil in South America") << QPointF(-52, -10) << 2 << true;
        QTest::newRow("Greenland's top") << QPointF(-40, 81) << 1 << true;
    }
    void inside() {
        QFETCH(QPointF, lonLat);
        QFETCH(int, outline);
        QFETCH(bool, in);
        QCOMPARE(worldmap::inside(lonLat, worldmap::outlines().at(outline)), in);
    }

    // The rows agree with x = (lon + 180) / 360 × 200 and y = (90 − lat) / 180 × 100. For example,
    // lon 90 gives 270 / 360 × 200 = 150, and lat −45 gives 135 / 180 × 100 = 75, matching the
    // last row.
    void position_data() {
        QTest::addColumn<QPointF>("lonLat");
        QTest::addColumn<QPointF>("pos");
        QTest::newRow("0, 0: the centre") << QPointF(0, 0) << QPointF(100, 50);
        QTest::newRow("north-west corner") << QPointF(-180, 90) << QPointF(0, 0);
        QTest::newRow("south-east corner") << QPointF(180, -90) << QPointF(200, 100);
        QTest::newRow("90 east, 45 south") << QPointF(90, -45) << QPointF(150, 75);
    }
    void position() {
        QFETCH(QPointF, lonLat);
        QFETCH(QPointF, pos);
        // A throw-away country built from its longitude and then its latitude. Only the
        // coordinates matter to pos.
        const Country c{QStringLiteral("XX"), QStringLiteral("Somewhere"), lonLat.x(), lonLat.y(), {}};
        QCOMPARE(worldmap::pos(c), pos);
    }

    // The rows agree with s = min(w / 200, h / 100), with the spare room split evenly. For 400 ×
    // 100, s = min(2, 1) = 1 and dx = (400 − 200) / 2 = 100. For 200 × 400, s = 1 and dy = (400 −
    // 100) / 2 = 150. An empty box gives s = 0 and maps everything to the origin.
    void fitting_data() {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<double>("s");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("centre"); // where the map's centre (100, 50) is drawn
        QTest::newRow("twice as wide as high: fills it") << QSizeF(400, 200) << 2.0 << QPointF(0, 0) << QPointF(200, 100);
        QTest::newRow("400 x 100: 100 px from the left") << QSizeF(400, 100) << 1.0 << QPointF(100, 0) << QPointF(200, 50);
        QTest::newRow("tall: centred vertically") << QSizeF(200, 400) << 1.0 << QPointF(0, 150) << QPointF(100, 200);
        QTest::newRow("empty box") << QSizeF(0, 0) << 0.0 << QPointF(0, 0) << QPointF(0, 0);
    }
    void fitting() {
        QFETCH(QSizeF, box);
        QFETCH(double, s);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, centre);
        const worldmap::Fit f = worldmap::fit(box);
        QCOMPARE(f.s, s);
        QCOMPARE(QPointF(f.dx, f.dy), origin);
        QCOMPARE(f.map(QPointF(100, 50)), centre);
    }

    // The unselected rows agree with a radius of 1.6 + √n / 14, held at 3.2, times s. For example,
    // 196 channels give 1.6 + 14 / 14 = 2.6, 502 give about 3.2, and 1000 stay at 3.2 × 3 = 9.6. A
    // selected pin is 4.2 × s whatever its channel count.
    void pins_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("radius");
        QTest::newRow("one channel") << false << 1 << 1.0 << 1.6 + 1.0 / 14;
        QTest::newRow("one channel, s = 2") << false << 1 << 2.0 << 2 * (1.6 + 1.0 / 14);
        QTest::newRow("196 channels") << false << 196 << 1.0 << 2.6;
        QTest::newRow("502 channels: the largest") << false << 502 << 1.0 << 3.2;
        QTest::newRow("1000 channels") << false << 1000 << 3.0 << 9.6;
        QTest::newRow("selected, one channel") << true << 1 << 1.0 << 4.2;
        QTest::newRow("selected, 1000 channels") << true << 1000 << 2.0 << 8.4;
    }
    void pins() {
        QFETCH(bool, selected);
        QFETCH(int, channels);
        QFETCH(double, s);
        QFETCH(double, radius);
        QVERIFY2(std::abs(worldmap::pinRadius(selected, channels, s) - radius) < 1e-9,
                 qPrintable(QString::number(worldmap::pinRadius(selected, channels, s))));
    }

    // The index is the group's place by channel count, counting from 0. The rows agree with a
    // number written for the first 8 groups when compact and for the first 14 when wide.
    void labels_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("8th, narrow") << 7 << true << true;
        QTest::newRow("9th, narrow: no number") << 8 << true << false;
        QTest::newRow("20th, narrow: no number") << 19 << true << false;
        QTest::newRow("9th, wide") << 8 << false << true;
        QTest::newRow("14th, wide") << 13 << false << true;
        QTest::newRow("15th, wide: no number") << 14 << false << false;
    }
    void labels() {
        QFETCH(int, index);
        QFETCH(bool, compact);
        QFETCH(bool, labelled);
        QCOMPARE(worldmap::labelled(index, compact), labelled);
    }

    // Crowded numbers: each is written only where it meets neither the chosen country's label nor a
    // number written before it (most channels first).
    void uncrowded_data() {
        QTest::addColumn<QList<QRectF>>("boxes");
        QTest::addColumn<QList<QRectF>>("reserved");
        QTest::addColumn<QList<bool>>("kept");
        // nearA overlaps a where x runs from 15 to 20 and y from 5 to 10, while touchingA starts
        // at x = 20, exactly where a ends. Sharing only an edge counts as no overlap.
        const QRectF a(0, 0, 20, 10), nearA(15, 5, 20, 10), apart(100, 0, 20, 10), touchingA(20, 0, 20, 10);
        QTest::newRow("apart: both") << QList<QRectF>{a, apart} << QList<QRectF>() << QList<bool>{true, true};
        QTest::newRow("overlapping: the larger country's") << QList<QRectF>{a, nearA} << QList<QRectF>()
                                                           << QList<bool>{true, false};
        QTest::newRow("edge to edge: both") << QList<QRectF>{a, touchingA} << QList<QRectF>() << QList<bool>{true, true};
        QTest::newRow("under the chosen label: left out")
            << QList<QRectF>{a, apart} << QList<QRectF>{QRectF(90, 5, 60, 12)} << QList<bool>{true, false};
        QTest::newRow("on the chosen pin: left out")
            << QList<QRectF>{a, apart} << QList<QRectF>{QRectF(), QRectF(10, 8, 8, 8)} << QList<bool>{false, true};
        // A number left out takes no room: the next one may use it.
        QTest::newRow("a left-out number frees its place")
            << QList<QRectF>{a, nearA, QRectF(30, 0, 20, 10)} << QList<QRectF>() << QList<bool>{true, false, true};
        // An empty box stands for a group with no number and is never kept.
        QTest::newRow("unlabelled groups (empty boxes)")
            << QList<QRectF>{QRectF(), a} << QList<QRectF>() << QList<bool>{false, true};
    }
    void uncrowded() {
        QFETCH(QList<QRectF>, boxes);
        QFETCH(QList<QRectF>, reserved);
        QFETCH(QList<bool>, kept);
        QCOMPARE(worldmap::uncrowded(boxes, reserved), kept);
    }

    // The chosen country's label: left of its pin, right of it where the left would be cut off.
    void selectedLabel_data() {
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("x");
        // radius 10, box 400 wide
        QTest::newRow("room on the left") << 300.0 << 100.0 << 186.0;
        QTest::newRow("just room on the left") << 114.0 << 100.0 << 0.0;
        QTest::newRow("far west: on the right") << 50.0 << 100.0 << 64.0;
        QTest::newRow("wider than either side: against the right edge") << 200.0 << 250.0 << 150.0;
        QTest::newRow("wider than the box: from its left edge") << 100.0 << 500.0 << 0.0;
    }
    void selectedLabel() {
        QFETCH(double, centre);
        QFETCH(double, width);
        QFETCH(double, x);
        QCOMPARE(worldmap::selectedLabelX(centre, 10, width, 400), x);
    }

    // The pin under a tap: the nearest one closer than 28 pixels.
    void pinAt_data() {
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<int>("pin");
        const QPointF a(100, 100), b(120, 100);
        QTest::newRow("on a") << a << 0;
        QTest::newRow("between, nearer b") << QPointF(112, 100) << 1;
        QTest::newRow("between, nearer a") << QPointF(108, 104) << 0;
        QTest::newRow("27 px from a") << QPointF(100, 127) << 0;
        QTest::newRow("30 px from both") << QPointF(110, 100 + std::sqrt(800.0)) << -1;
        QTest::newRow("far away") << QPointF(400, 400) << -1;
    }
    void pinAt() {
        QFETCH(QPointF, tap);
        QFETCH(int, pin);
        QCOMPARE(worldmap::pinAt({QPointF(100, 100), QPointF(120, 100)}, tap), pin);
    }

    // --- The view-model ---

    // The countries by their number of channels; France is found by a channel's name too.
    void groups() {
        // Italy 28, France 5 (with France Mystery found by its name), Germany 3, the United States
        // 2, then Japan and New Zealand with 1 each, in that order.
        auto m = model();
        QVERIFY(!m->fallback());
        QCOMPARE(codes(m->groups()), (QStringList{"IT", "FR", "DE", "US", "JP", "NZ"}));
        QCOMPARE(m->groups().at(1).channels.size(), 5);
        QCOMPARE(m->countryCount(), 6);
    }

    // The country shown first: the one of most live recents, the newer winning a tie; the largest
    // without any. It is only shown, not selected.
    void start_data() {
        QTest::addColumn<QStringList>("played"); // oldest first
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing played: the largest") << QStringList{} << "IT";
        QTest::newRow("one French channel") << QStringList{"Lyon News"} << "FR";
        QTest::newRow("one each: the newer") << QStringList{"Lyon News", "Berlin One"} << "DE";
        QTest::newRow("one each, the other way") << QStringList{"Berlin One", "Lyon News"} << "FR";
        QTest::newRow("two German, then a French") << QStringList{"Berlin One", "Munich One", "Paris News"} << "DE";
        QTest::newRow("a channel named only as French") << QStringList{"France Mystery"} << "FR";
    }
    void start() {
        QFETCH(QStringList, played);
        QFETCH(QString, shown);
        // Marked in list order, so the last name played is the newest recent. For example, "Berlin
        // One, Lyon News" makes France win the one-to-one tie.
        for (const QString &name : played) {
            const MediaItemPtr c = m_world.channel(name);
            QVERIFY2(c, qPrintable(name));
            m_world.app().markWatched(c);
        }
        auto m = model();
        QCOMPARE(m->countryCode(), shown);
        // The start country is only displayed: nothing counts as selected until a key or a tap
        // chooses one.
        QCOMPARE(m->selectedCode(), QString());
    }

    // The arrows on the map, from the country shown (the start country before any choice).
    void arrows_data() {
        QTest::addColumn<QString>("from"); // selected before; empty: the start country (Italy)
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to"); // empty: not handled, nothing changes
        QTest::newRow("first move: Right from Italy to Japan") << "" << int(Qt::Key_Right) << "JP";
        QTest::newRow("Left from Italy: France") << "" << int(Qt::Key_Left) << "FR";
        QTest::newRow("Up from Italy: Germany") << "" << int(Qt::Key_Up) << "DE";
        QTest::newRow("Down from Italy: none within 60 degrees") << "" << int(Qt::Key_Down) << "";
        QTest::newRow("Right on the easternmost pin") << "NZ" << int(Qt::Key_Right) << "";
        QTest::newRow("Left from New Zealand: Italy") << "NZ" << int(Qt::Key_Left) << "IT";
        QTest::newRow("Down from Japan: New Zealand") << "JP" << int(Qt::Key_Down) << "NZ";
        QTest::newRow("Right from France: Germany, the better score") << "FR" << int(Qt::Key_Right) << "DE";
        QTest::newRow("Left from the United States: none") << "US" << int(Qt::Key_Left) << "";
        QTest::newRow("another key") << "" << int(Qt::Key_A) << "";
    }
    void arrows() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        auto m = model();
        // With no `from`, nothing is selected and the move starts from the start country, Italy,
        // which has the most channels.
        if (!from.isEmpty()) m->selectCountry(from);
        const QString before = m->countryCode();
        QCOMPARE(m->moveOnMap(key), !to.isEmpty());
        QCOMPARE(m->countryCode(), to.isEmpty() ? before : to);
        // A key that is not handled leaves the selection as it was, so the empty `from` of those
        // rows stays empty.
        QCOMPARE(m->selectedCode(), to.isEmpty() ? from : to);
    }

    // A tap on a map box of 400 x 200 (s = 2): the nearest pin within 28 pixels.
    void taps_data() {
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("picked");
        // Pins: Italy (213.3, 53.3), France (202.2, 48.9), Germany (211.1, 43.3), the United
        // States (91.1, 56.7).
        QTest::newRow("on France") << QPointF(202, 49) << "FR" << true;
        QTest::newRow("near France and Italy: France, the nearer") << QPointF(206, 50) << "FR" << true;
        QTest::newRow("near Italy and Germany: Italy, the nearer") << QPointF(213, 51) << "IT" << true;
        QTest::newRow("30 px from the United States, far from the rest") << QPointF(91.1 + 30, 56.7) << "IT" << false;
        QTest::newRow("20 px from the United States") << QPointF(91.1, 56.7 + 20) << "US" << true;
    }
    void taps() {
        QFETCH(QPointF, tap);
        QFETCH(QString, shown);
        QFETCH(bool, picked);
        auto m = model();
        QCOMPARE(m->tapMap(tap.x(), tap.y(), 400, 200), picked);
        QCOMPARE(m->countryCode(), shown);
        QCOMPARE(m->selectedCode(), picked ? shown : QString());
    }

    // Seven labels: "All" and the five largest; a chip narrows the list; another country starts
    // at "All" again.
    void chips() {
        // Only "All" and the five largest Italian labels get chips, so Docs (2) and Cooking (1)
        // have none. The label is the part after "IT | ", and the "All" count is the country's
        // total of 28.
        auto m = model();
        QCOMPARE(m->chipLabels(), (QStringList{"All", "News", "Sport", "Movies", "Kids", "Music"}));
        QCOMPARE(m->chipCounts(), (QList<int>{28, 7, 6, 5, 4, 3}));
        QCOMPARE(m->countText(), QStringLiteral("28 channels"));
        m->pickChip(3);
        QCOMPARE(m->chip(), 3);
        QCOMPARE(names(*m), (QStringList{"Italia 3-1", "Italia 3-2", "Italia 3-3", "Italia 3-4", "Italia 3-5"}));
        // NumberRole counts from 1 within the narrowed list: row 1 reads 2, although the channel's
        // stream number is 15 (ids 14 to 18 belong to category 3).
        QCOMPARE(m->data(m->index(1), GlobeHomeModel::NumberRole).toInt(), 2);
        m->selectCountry(QStringLiteral("FR"));
        QCOMPARE(m->chip(), 0);
        // France's unlisted category 99 appears as a "General" chip holding France Mystery alone,
        // after News (3) and Sport (1).
        QCOMPARE(m->chipLabels(), (QStringList{"All", "News", "Sport", "General"}));
        QCOMPARE(m->chipCounts(), (QList<int>{5, 3, 1, 1}));
        QCOMPARE(names(*m), (QStringList{"Paris News", "Lyon News", "Paris Sport", "Nice News", "France Mystery"}));
        m->pickChip(3);
        QCOMPARE(names(*m), QStringList{"France Mystery"});
        // Back to a country chosen before: "All" again.
        m->selectCountry(QStringLiteral("IT"));
        QCOMPARE(m->chip(), 0);
        QCOMPARE(m->count(), 28);
        // A chip past the end is held at the last.
        m->pickChip(9);
        QCOMPARE(m->chip(), 5);
    }

    // The count text uses the singular for one channel and the plural otherwise.
    void counts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("count");
        QTest::newRow("Japan: 1 channel") << "JP" << "Japan" << "1 channel";
        QTest::newRow("the United States: 2 channels") << "US" << "United States" << "2 channels";
    }
    void counts() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, count);
        auto m = model();
        m->selectCountry(code);
        QCOMPARE(m->countryName(), name);
        QCOMPARE(m->countText(), count);
        QCOMPARE(m->chipLabels().first(), QStringLiteral("All"));
    }

    // The subtitles: the programme on now from the shared queue, else the category's label, or
    // "Live" for a category the library lacks. Only the rows on screen are shown to the queue,
    // and all of them are hidden when the model goes.
    void subtitles() {
        // The clock stands ten minutes into the programme served for Paris News, so its subtitle
        // can show it. The ScopedClock puts this clock in place only for this test.
        ManualClock clock(kEvening + 10 * kMinute);
        ScopedClock installed(clock);
        ShortGuideQueue *queue = sharedShortGuides(&m_world.app());
        const QString paris = m_world.channel(QStringLiteral("Paris News"))->key();
        const QString lyon = m_world.channel(QStringLiteral("Lyon News"))->key();
        const QString mystery = m_world.channel(QStringLiteral("France Mystery"))->key();
        {
            auto m = model();
            m->selectCountry(QStringLiteral("FR"));
            // Rows 0 and 1, both ends included, are Paris News and Lyon News. France Mystery at
            // row 4 stays off screen and is not shown to the queue.
            m->setRowsOnScreen(0, 1);
            QVERIFY(queue->isShown(paris));
            QVERIFY(queue->isShown(lyon));
            QVERIFY(!queue->isShown(mystery));
            // A category the account does not list reads "Live" as a subtitle, while labelOf still
            // names it "General", like its chip.
            QCOMPARE(m->subtitleAt(4), QStringLiteral("Live"));
            QCOMPARE(m->labelOf(*m->items().at(4)), QStringLiteral("General"));
            QCOMPARE(m->subtitleAt(2), QStringLiteral("Sport"));
            // The guide entry arrives asynchronously from the fake server, hence the wait.
            QTRY_COMPARE(m->data(m->index(0), GlobeHomeModel::SubtitleRole).toString(),
                         QStringLiteral("now: Le Journal"));
            // No guide answer is registered for Lyon, so once its lookup is known the row falls
            // back to its category label.
            QTRY_VERIFY(queue->known(lyon));
            QCOMPARE(m->subtitleAt(1), QStringLiteral("News"));
            // Scrolled on: the rows that left are hidden.
            m->setRowsOnScreen(3, 4);
            QVERIFY(!queue->isShown(paris));
            QVERIFY(queue->isShown(mystery));
            // Another country: the rows of the one before leave the queue, and its own come on
            // screen as the list tells.
            m->selectCountry(QStringLiteral("JP"));
            QVERIFY(!queue->isShown(mystery));
            m->setRowsOnScreen(0, 0);
            QVERIFY(queue->isShown(m_world.channel(QStringLiteral("Tokyo Anime"))->key()));
            QCOMPARE(m->subtitleAt(0), QStringLiteral("Anime"));
        }
        // The model was destroyed at the end of the block, and with it every row it had shown to
        // the queue.
        QVERIFY(!queue->isShown(m_world.channel(QStringLiteral("Tokyo Anime"))->key()));
        // After the programme ended the row reads its category again.
        clock.setNow(kEvening + 2 * kHour);
        auto m = model();
        m->selectCountry(QStringLiteral("FR"));
        QCOMPARE(m->subtitleAt(0), QStringLiteral("News"));
    }

    // A row opens its channel with the channel list as the queue.
    void activate() {
        // Chip 2 is Italian Sport, with 6 channels. Row 1 opens Italia 2-2 with those six as the
        // queue, and row 6 is past the end, so it opens nothing.
        auto m = model();
        m->pickChip(2);
        m->activate(1);
        QCOMPARE(m_routes.log, QStringList{"open Italia 2-2"});
        QCOMPARE(m_routes.queue.size(), 6);
        m->activate(6);
        QCOMPARE(m_routes.log.size(), 1);
    }

    // Channels of a single country (or none): the fall-back.
    void fallback_data() {
        QTest::addColumn<QByteArray>("categories");
        QTest::addColumn<int>("countries");
        QTest::newRow("one country") << QByteArray(R"([{"category_id":"1","category_name":"FR | News"}])") << 1;
        QTest::newRow("no country") << QByteArray(R"([{"category_id":"1","category_name":"News"}])") << 0;
    }
    // Each row builds its own two-channel account, so the shared world is not touched. Arrow keys
    // are not handled in the fall-back.
    void fallback() {
        QFETCH(QByteArray, categories);
        QFETCH(int, countries);
        Account one(categories, {{"One", "1"}, {"Two", "1"}});
        QVERIFY(one.start());
        GlobeHomeModel m;
        m.setState(&one.app());
        QVERIFY(m.fallback());
        QCOMPARE(m.countryCount(), countries);
        QCOMPARE(m.moveOnMap(Qt::Key_Right), false);
    }

    // --- The view in a window ---

    void forms_data() {
        QTest::addColumn<int>("width");
        // A width given here replaces the opening width once the window is shown, to check that
        // the layout follows later changes.
        QTest::addColumn<int>("narrowTo"); // the window's width after it opened (0: unchanged)
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280 wide") << 1280 << 0 << false << true;
        QTest::newRow("600 wide") << 600 << 0 << false << false;
        QTest::newRow("1280 wide, narrowed to 600") << 1280 << 600 << false << false;
        QTest::newRow("600 wide in TV mode") << 600 << 0 << true << true;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(int, narrowTo);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        LauncherView view(*m_world.f, QStringLiteral("globe"), tv, QSize(width, 720));
        view.search = LauncherFind::Items;
        QVERIFY2(view.home, qPrintable(view.error));
        if (narrowTo > 0) {
            view.window.resize(narrowTo, 720);
            // Resizes the root item together with the window, so the home gets the new width.
            qobject_cast<QQuickItem *>(view.root.get())->setSize(QSizeF(narrowTo, 720));
        }
        // The layout follows the width asynchronously, hence the wait. In TV mode the home stays
        // wide even at 600 px.
        QTRY_COMPARE(view.home->property("wide").toBool(), wide);
        QCOMPARE(view.shown(QStringLiteral("globePanel")), wide);
        QVERIFY(view.shown(QStringLiteral("globeMap")));
        QVERIFY(!view.shown(QStringLiteral("globeNote")));
        QCOMPARE(view.text(QStringLiteral("globeCountry")), QStringLiteral("Italy"));
        const QRectF map = view.rect(QStringLiteral("globeMap"));
        if (wide)
            QVERIFY(map.height() >= 120);
        else
            QCOMPARE(map.height(), 170.0);
        QTRY_COMPARE(view.focused(), QStringLiteral("globeMap"));
        // The map's focus border is shown only in TV mode.
        QCOMPARE(view.shown(QStringLiteral("globeMapBorder")), tv);
        // Narrow: one column, the map over the header over the chips over the rows.
        QTRY_VERIFY(view.find(QStringLiteral("globeRow0")));
        const QRectF country = view.rect(QStringLiteral("globeCountry"));
        const QRectF chips = view.rect(QStringLiteral("globeChips"));
        const QRectF row = view.rect(QStringLiteral("globeRow0"));
        if (!wide) {
            QVERIFY2(map.bottom() <= country.top(), qPrintable(u"map to %1, name from %2"_qs.arg(map.bottom()).arg(country.top())));
            QVERIFY2(country.bottom() <= chips.top(), qPrintable(u"name to %1, chips from %2"_qs.arg(country.bottom()).arg(chips.top())));
            QTRY_VERIFY2(view.rect(QStringLiteral("globeRow0")).top() >= chips.bottom(),
                         qPrintable(u"chips to %1, first row from %2"_qs.arg(chips.bottom()).arg(row.top())));
        }
    }

    void keys_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("width");
        QTest::newRow("TV mode") << true << 1280;
        QTest::newRow("desktop, narrow") << false << 600;
    }
    void keys() {
        QFETCH(bool, tv);
        QFETCH(int, width);
        LauncherView view(*m_world.f, QStringLiteral("globe"), tv, QSize(width, 720));
        view.search = LauncherFind::Items;
        QVERIFY2(view.home, qPrintable(view.error));
        auto *m = qobject_cast<GlobeHomeModel *>(view.home->property("model").value<QObject *>());
        QVERIFY(m);
        QTRY_COMPARE(view.focused(), QStringLiteral("globeMap"));
        // The arrows move from country to country.
        view.press(Qt::Key_Left);
        QCOMPARE(m->selectedCode(), QStringLiteral("FR"));
        QCOMPARE(view.text(QStringLiteral("globeCountry")), QStringLiteral("France"));
        view.press(Qt::Key_Right);
        QCOMPARE(m->selectedCode(), QStringLiteral("DE"));
        QCOMPARE(view.focused(), QStringLiteral("globeMap"));
        // OK: into the list; Left: back to the map.
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("globeRow0"));
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("globeRow1"));
        // A rebuild (the library or the guide notifies) leaves the focus where it is.
        Q_EMIT m_world.f->app->changed();
        QTest::qWait(50);
        QCOMPARE(view.focused(), QStringLiteral("globeRow1"));
        view.press(Qt::Key_Left);
        QCOMPARE(view.focused(), QStringLiteral("globeMap"));
        // Down from the map reaches the chips; a chip narrows the list.
        view.press(Qt::Key_Left); // France
        QCOMPARE(m->selectedCode(), QStringLiteral("FR"));
        // Presses Down up to four times until a chip has the focus, since the number of steps from
        // the map to the chips is left to the layout.
        for (int i = 0; i < 4 && !view.focused().startsWith(u"globeChip"); ++i)
            view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("globeChip0"));
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("globeChip1"));
        view.press(Qt::Key_Return);
        // Chip 1 of France is News, with three channels.
        QCOMPARE(m->chip(), 1);
        QCOMPARE(m->count(), 3);
        // OK on a row opens its channel with the list as the queue.
        view.find(QStringLiteral("globeMap"))->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("globeRow0"));
        view.press(Qt::Key_Down);
        NavGuard::reset();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"open Lyon News"});
        QCOMPARE(m_routes.queue.size(), 3);
    }

    // The fall-back: the note over the live channel browser, no map.
    void fallbackView() {
        // A single country makes the home fall back to the live channel browser. Its items are
        // looked for first among the view's items and then among its objects.
        Account one(R"([{"category_id":"1","category_name":"FR | News"}])", {{"One", "1"}, {"Two", "1"}});
        QVERIFY(one.start());
        LauncherView view(*one.f, QStringLiteral("globe"), false, QSize(1280, 720));
        view.search = LauncherFind::ItemsThenObjects;
        QVERIFY2(view.home, qPrintable(view.error));
        QVERIFY(view.shown(QStringLiteral("globeNote")));
        QVERIFY(!view.shown(QStringLiteral("globeMap")));
        QQuickItem *browse = view.find(QStringLiteral("globeBrowse"));
        QVERIFY(browse);
        // The browser is loaded asynchronously, so its item is waited for before its kind is read.
        QTRY_VERIFY(browse->property("item").value<QQuickItem *>());
        QCOMPARE(browse->property("item").value<QQuickItem *>()->property("kind").toString(), QStringLiteral("live"));
    }
};

QTEST_MAIN(TstGlobeHome)
#include "tst_globe_home.moc"
