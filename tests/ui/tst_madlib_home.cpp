// The madlib home: the words of the sentence and their chips, the result line, the matches and the
// strip over a real application state with a loopback Xtream account (kinds together, ratings that
// drop live channels, eras that drop names without a year, a library without films), the pickers
// with their counts, what a tile opens, the centred flow of the sentence; and the view in a window
// with a sheet layer: the focus on arrival, the keys through the sentence, a picker and the strip,
// in the wide, narrow and TV forms.
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "madlib/centred_flow.h"
#include "madlib/madlib_home_model.h"
#include "nav_guard.h"
#include "support/items.h"

#include <QSignalSpy>

using namespace kv;
using namespace kv::test;

namespace {

// Routes that write down each item opened: its name and the names of its queue.
struct Opened : ItemRoutes {
    QStringList log;
    void openPage(ItemPage, const MediaItem &item, const ItemList &queue) override {
        log << item.name + u" [" + names(queue).join(u',') + u']';
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override { log << r.item.name + u" [" + names(r.queue).join(u',') + u']'; }
    void message(const QString &) override {}
};

QByteArray film(int id, const QByteArray &name, const char *cat, const char *rating) {
    return "{\"stream_id\":" + QByteArray::number(id) + ",\"name\":\"" + name + "\",\"category_id\":\"" + cat +
           "\",\"rating\":\"" + rating + "\",\"container_extension\":\"mp4\"}";
}

// A loopback account. With films: 31 of them, Laugh Riot (2021, Comedy, 8.5), Haunted Hill
// (1998, Horror, 6.1), Quiet Tears 2012 (Drama, 7.4), No Year Story (Drama, 9.2) and 27 fillers
// (2005, Drama, 5); always the series Case Files (2016, 8.0) and Old Show (no rating) and the
// channels News 24, Laugh TV and Kids Comedy Zone.
struct MadAccount {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    int films = 0;

    explicit MadAccount(bool withFilms) {
        xt.setList(XtreamList::LiveCategories,
                   R"([{"category_id":"1","category_name":"News"},{"category_id":"2","category_name":"Comedy"}])");
        xt.setList(XtreamList::Live,
                   R"([{"num":1,"name":"News 24","stream_type":"live","stream_id":1,"category_id":"1"},)"
                   R"({"num":2,"name":"Laugh TV","stream_type":"live","stream_id":2,"category_id":"2"},)"
                   R"({"num":3,"name":"Kids Comedy Zone","stream_type":"live","stream_id":3,"category_id":"1"}])");
        xt.setList(XtreamList::MovieCategories, R"([{"category_id":"10","category_name":"Comedy"},)"
                                                R"({"category_id":"11","category_name":"Horror"},)"
                                                R"({"category_id":"12","category_name":"Drama"}])");
        QByteArrayList list;
        if (withFilms) {
            list << film(100, "Laugh Riot (2021)", "10", "8.5") << film(101, "Haunted Hill (1998)", "11", "6.1")
                 << film(102, "Quiet Tears 2012", "12", "7.4") << film(103, "No Year Story", "12", "9.2");
            for (int i = 1; i <= 27; ++i)
                list << film(200 + i, "Filler " + QByteArray::number(i).rightJustified(2, '0') + " (2005)", "12", "5");
        }
        films = int(list.size());
        xt.setList(XtreamList::Movies, "[" + list.join(',') + "]");
        xt.setList(XtreamList::SeriesCategories, R"([{"category_id":"20","category_name":"Crime"}])");
        xt.setList(XtreamList::Series,
                   R"j([{"series_id":300,"name":"Case Files (2016)","category_id":"20","rating":"8.0"},)j"
                   R"j({"series_id":301,"name":"Old Show","category_id":"20"}])j");
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Madlib"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 3 && f->app->shown()->movies.size() == films &&
               f->app->shown()->series.size() == 2;
    }
    AppState &app() { return *f->app; }
};

// A sentence from a short description: "kind mood rating era" by their numbers, e.g. "3 0 1 0".
MadSentence sentence(const QString &spec) {
    const QStringList p = spec.split(u' ');
    MadSentence s{MadKind::movie, MadMood::any, MadRating::any, Era::any};
    for (int part = 0; part < 4; ++part)
        s = MadlibHomeModel::with(s, MadPart(part), p.value(part).toInt());
    return s;
}

void say(MadlibHomeModel &home, const MadSentence &s) {
    home.choose(int(MadPart::kind), int(s.kind));
    home.choose(int(MadPart::mood), int(s.mood));
    home.choose(int(MadPart::rating), int(s.rating));
    home.choose(int(MadPart::era), int(s.era));
}

// The names of the strip's tiles.
QStringList tiles(const MadlibHomeModel &home) {
    QStringList out;
    for (int r = 0; r < home.rowCount(); ++r)
        out << home.data(home.index(r), ItemRowsModel::NameRole).toString();
    return out;
}

QString pickerText(const QList<MadPickerEntry> &entries) {
    QStringList out;
    for (const MadPickerEntry &e : entries)
        out << e.word + u' ' + QString::number(e.count) + (e.current ? u"*" : u"") + (e.enabled ? u"" : u"-");
    return out.join(u", ");
}

} // namespace

class TstMadlibHome : public QObject {
    Q_OBJECT

    MadAccount m_account{true};
    MadAccount m_noFilms{false};
    Opened m_routes;

    // The window's sheet layer, where the pickers open.
    std::unique_ptr<QObject> sheetLayer(LauncherView &view) {
        QQmlComponent c(&view.engine);
        c.setData("import QtQuick\nimport Kestrovane.Controls\nSheetHost { objectName: \"sheets\" }",
                  QUrl(QStringLiteral("qrc:/tst_madlib_home/Sheets.qml")));
        std::unique_ptr<QObject> host(c.create());
        if (auto *item = qobject_cast<QQuickItem *>(host.get())) {
            item->setParentItem(view.window.contentItem());
            item->setSize(view.window.size());
            item->setZ(10);
        }
        return host;
    }

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        QVERIFY(m_account.start());
        QVERIFY(m_noFilms.start());
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.log.clear();
        NavGuard::reset();
    }

    void resultLine_data() {
        QTest::addColumn<int>("matches");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << 0 << "Nothing matches. Loosen a word.";
        QTest::newRow("one") << 1 << "1 title matches. Best first:";
        QTest::newRow("two") << 2 << "2 titles match. Best first:";
        QTest::newRow("31") << 31 << "31 titles match. Best first:";
    }
    void resultLine() {
        QFETCH(int, matches);
        QFETCH(QString, line);
        QCOMPARE(MadlibHomeModel::resultLine(matches), line);
    }

    // The chips of a sentence: the words as written, "Change: " and the word, and the fill (the
    // kind chip always; the others unless set to their "any" value).
    void chips_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("filled"); // kind, mood, rating, era
        QTest::newRow("start") << "0 0 0 0" << QStringList{"movie", "anything", "any rating", "any year"} << "1000";
        QTest::newRow("anything stays filled")
            << "3 0 0 0" << QStringList{"anything", "anything", "any rating", "any year"} << "1000";
        QTest::newRow("all set") << "2 5 2 4"
                                 << QStringList{"live channel", "mind-bending", "top rated", "1990s and older"}
                                 << "1111";
        QTest::newRow("series, true, well rated, 2020s")
            << "1 7 1 1" << QStringList{"series", "true", "well rated", "2020s"} << "1111";
        QTest::newRow("family friendly, 2010s") << "0 6 0 2" << QStringList{"movie", "family friendly", "any rating", "2010s"}
                                                << "1101";
        QTest::newRow("out of range keeps the word") << "9 9 9 9"
                                                     << QStringList{"movie", "anything", "any rating", "any year"}
                                                     << "1000";
    }
    void chips() {
        QFETCH(QString, sentence);
        QFETCH(QStringList, words);
        QFETCH(QString, filled);
        MadlibHomeModel home;
        home.setState(nullptr);
        say(home, ::sentence(sentence));
        const MadChip chips[] = {home.kindChip(), home.moodChip(), home.ratingChip(), home.eraChip()};
        for (int part = 0; part < 4; ++part) {
            QCOMPARE(chips[part].word(), words.at(part));
            QCOMPARE(chips[part].spoken(), u"Change: "_qs + words.at(part));
            QCOMPARE(chips[part].filled(), filled.at(part) == u'1');
        }
    }

    // The matches of a sentence over the account's library: their number, the result line and the
    // first tiles, best rated first.
    void matches_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("start: 31 films, 30 tiles")
            << "0 0 0 0" << 31 << QStringList{"No Year Story", "Laugh Riot (2021)", "Quiet Tears 2012", "Haunted Hill (1998)"};
        QTest::newRow("one scary film") << "0 3 0 0" << 1 << QStringList{"Haunted Hill (1998)"};
        QTest::newRow("series") << "1 0 0 0" << 2 << QStringList{"Case Files (2016)", "Old Show"};
        QTest::newRow("live channels") << "2 0 0 0" << 3 << QStringList{"News 24", "Laugh TV", "Kids Comedy Zone"};
        QTest::newRow("anything: all kinds") << "3 0 0 0" << 36 << QStringList{"No Year Story", "Laugh Riot (2021)", "Case Files (2016)"};
        QTest::newRow("anything funny: a film and channels")
            << "3 1 0 0" << 3 << QStringList{"Laugh Riot (2021)", "Laugh TV", "Kids Comedy Zone"};
        QTest::newRow("a rating drops every channel")
            << "3 0 1 0" << 4 << QStringList{"No Year Story", "Laugh Riot (2021)", "Case Files (2016)", "Quiet Tears 2012"};
        QTest::newRow("rated channels: none") << "2 0 1 0" << 0 << QStringList{};
        QTest::newRow("an era drops names without a year") << "3 0 0 2" << 2 << QStringList{"Case Files (2016)", "Quiet Tears 2012"};
        QTest::newRow("1990s and older") << "0 0 0 4" << 1 << QStringList{"Haunted Hill (1998)"};
        QTest::newRow("top rated of the 2020s") << "0 0 2 1" << 1 << QStringList{"Laugh Riot (2021)"};
        QTest::newRow("nothing exciting") << "0 2 0 0" << 0 << QStringList{};
    }
    void matches() {
        QFETCH(QString, sentence);
        QFETCH(int, count);
        QFETCH(QStringList, first);
        MadlibHomeModel home;
        home.setState(&m_account.app());
        say(home, ::sentence(sentence));
        QCOMPARE(home.matchCount(), count);
        QCOMPARE(home.resultLine(), MadlibHomeModel::resultLine(count));
        QCOMPARE(home.count(), std::min(count, 30));
        QCOMPARE(tiles(home).mid(0, first.size()), first);
        // The tiles are the library's own items.
        const CatalogPtr shown = m_account.app().shown();
        const ItemList all = shown->all();
        for (const MediaItemPtr &i : home.items())
            QVERIFY(std::find(all.begin(), all.end(), i) != all.end());
    }

    void startsAsMovieAnything() {
        MadlibHomeModel home;
        home.setState(&m_account.app());
        QCOMPARE(home.sentence(), (MadSentence{MadKind::movie, MadMood::any, MadRating::any, Era::any}));
        QCOMPARE(home.count(), 30);
        QCOMPARE(home.resultLine(), u"31 titles match. Best first:"_qs);
    }

    // A library without films: nothing matches the starting sentence, and the kind picker keeps
    // "movie" (current) with 0.
    void noFilms() {
        MadlibHomeModel home;
        home.setState(&m_noFilms.app());
        QCOMPARE(home.matchCount(), 0);
        QCOMPARE(home.count(), 0);
        QCOMPARE(home.resultLine(), u"Nothing matches. Loosen a word."_qs);
        QCOMPARE(pickerText(home.pickerEntries(MadPart::kind)),
                 u"movie 0*, series 2, live channel 3, anything 5"_qs);
    }

    // Each picker from a sentence: the values in order with the matches each would give, the
    // current one marked, those without a match disabled unless current.
    void pickers_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("entries");
        QTest::newRow("kind") << "0 0 0 0" << 0 << "I feel like a"
                              << "movie 31*, series 2, live channel 3, anything 36";
        QTest::newRow("mood") << "0 0 0 0" << 1 << "that is"
                              << "anything 31*, funny 1, exciting 0-, scary 1, moving 29, mind-bending 0-, "
                                 "family friendly 0-, true 0-";
        QTest::newRow("rating") << "0 0 0 0" << 2 << "rated" << "any rating 31*, well rated 3, top rated 2";
        QTest::newRow("era") << "0 0 0 0" << 3 << "from"
                             << "any year 31*, 2020s 1, 2010s 1, 2000s 27, 1990s and older 1";
        QTest::newRow("a current value without matches stays enabled")
            << "2 0 1 0" << 2 << "rated" << "any rating 3, well rated 0*, top rated 0-";
        QTest::newRow("kind under a rating: channels never")
            << "0 0 1 0" << 0 << "I feel like a" << "movie 3*, series 1, live channel 0-, anything 4";
    }
    void pickers() {
        QFETCH(QString, sentence);
        QFETCH(int, part);
        QFETCH(QString, title);
        QFETCH(QString, entries);
        MadlibHomeModel home;
        home.setState(&m_account.app());
        say(home, ::sentence(sentence));
        MadlibPickerModel picker;
        picker.setPart(part);
        picker.setHome(&home);
        QCOMPARE(picker.title(), title);
        QCOMPARE(pickerText(picker.entries()), entries);
    }

    // Choosing in a picker changes that word only; a disabled value and a picker whose home is
    // gone change nothing.
    void choosing() {
        auto home = std::make_unique<MadlibHomeModel>();
        home->setState(&m_account.app());
        MadlibPickerModel mood;
        mood.setHome(home.get());
        mood.setPart(int(MadPart::mood));
        QVERIFY(!mood.choose(2)); // exciting: nothing would match
        QCOMPARE(home->sentence().mood, MadMood::any);
        QVERIFY(mood.choose(3)); // scary
        QCOMPARE(home->sentence(), (MadSentence{MadKind::movie, MadMood::scary, MadRating::any, Era::any}));
        QCOMPARE(tiles(*home), QStringList{u"Haunted Hill (1998)"_qs});

        MadlibPickerModel era;
        era.setHome(home.get());
        era.setPart(int(MadPart::era));
        home.reset();
        QVERIFY(!era.choose(4));
        QCOMPARE(era.home(), nullptr);
    }

    // The matches are worked out when the sentence or the library changes, not on every notice
    // of the state: a favourite changes the heart of its tile and keeps the list.
    void notificationsKeepTheMatches() {
        MadlibHomeModel home;
        home.setState(&m_account.app());
        const ItemList before = home.matches();
        const MediaItemPtr first = home.items().at(0);
        QSignalSpy marks(&home, &QAbstractItemModel::dataChanged);
        m_account.app().toggleFavorite(*first);
        QVERIFY(home.matches().sameAs(before));
        QVERIFY(!marks.isEmpty());
        QCOMPARE(home.data(home.index(0), MarkedRowsModel::FavoriteRole).toBool(), true);
        QCOMPARE(home.data(home.index(0), MarkedRowsModel::DeadRole).toBool(), false);
        m_account.app().toggleFavorite(*first);
        QCOMPARE(home.data(home.index(0), MarkedRowsModel::FavoriteRole).toBool(), false);
    }

    // A tile opens its item: a channel with the whole match list as its queue (the router keeps
    // its live channels), a film or a series without one.
    void opening_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::newRow("channel among channels") << "2 0 0 0" << "Laugh TV" << "Laugh TV [News 24,Laugh TV,Kids Comedy Zone]";
        QTest::newRow("channel among everything")
            << "3 1 0 0" << "Kids Comedy Zone" << "Kids Comedy Zone [Laugh TV,Kids Comedy Zone]";
        QTest::newRow("the only channel: no queue") << "3 6 0 0" << "Kids Comedy Zone" << "Kids Comedy Zone []";
        QTest::newRow("film") << "0 0 0 0" << "Laugh Riot (2021)" << "Laugh Riot (2021) []";
        QTest::newRow("series") << "1 0 0 0" << "Old Show" << "Old Show []";
    }
    void opening() {
        QFETCH(QString, sentence);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        MadlibHomeModel home;
        home.setState(&m_account.app());
        say(home, ::sentence(sentence));
        const int row = int(tiles(home).indexOf(name));
        QVERIFY(row >= 0);
        home.activate(row);
        QCOMPARE(m_routes.log, QStringList{opened});
    }

    // The sentence's pieces: side by side 8 apart, wrapped when the next does not fit, each line
    // centred; pieces centred on their line's height; punctuation never alone at a line's start.
    void flow_data() {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<QList<bool>>("glued");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<QPointF>>("places");
        QTest::addColumn<qreal>("height");
        QTest::newRow("one line, centred") << QList<QSizeF>{{100, 40}, {50, 40}} << QList<bool>{} << 400.0
                                           << QList<QPointF>{{121, 0}, {229, 0}} << 40.0;
        QTest::newRow("exactly full") << QList<QSizeF>{{100, 40}, {92, 40}} << QList<bool>{} << 200.0
                                      << QList<QPointF>{{0, 0}, {108, 0}} << 40.0;
        QTest::newRow("wrapped") << QList<QSizeF>{{100, 40}, {93, 40}, {60, 30}} << QList<bool>{} << 200.0
                                 << QList<QPointF>{{50, 0}, {19.5, 44}, {120.5, 49}} << 84.0;
        QTest::newRow("taller chip: text centred on it") << QList<QSizeF>{{50, 30}, {50, 50}} << QList<bool>{} << 108.0
                                                         << QList<QPointF>{{0, 10}, {58, 0}} << 50.0;
        QTest::newRow("wider than the line") << QList<QSizeF>{{300, 40}, {20, 40}} << QList<bool>{} << 200.0
                                             << QList<QPointF>{{0, 0}, {90, 44}} << 84.0;
        QTest::newRow("a full stop moves down with its word")
            << QList<QSizeF>{{100, 40}, {80, 40}, {10, 40}} << QList<bool>{false, false, true} << 200.0
            << QList<QPointF>{{50, 0}, {51, 44}, {139, 44}} << 84.0;
        QTest::newRow("glued pieces that fit stay") << QList<QSizeF>{{100, 40}, {80, 40}, {4, 40}}
                                                   << QList<bool>{false, false, true} << 300.0
                                                   << QList<QPointF>{{50, 0}, {158, 0}, {246, 0}} << 40.0;
        QTest::newRow("a glued run wider than the line") << QList<QSizeF>{{150, 40}, {80, 40}}
                                                        << QList<bool>{false, true} << 200.0
                                                        << QList<QPointF>{{0, 0}, {158, 0}} << 40.0;
        QTest::newRow("nothing") << QList<QSizeF>{} << QList<bool>{} << 200.0 << QList<QPointF>{} << 0.0;
    }
    void flow() {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(QList<bool>, glued);
        QFETCH(qreal, width);
        QFETCH(QList<QPointF>, places);
        QFETCH(qreal, height);
        const FlowPlaces got = centredFlow(sizes, glued, width, 8, 4);
        QCOMPARE(got.positions, places);
        QCOMPARE(got.height, height);
    }

    // The view: the kind word has the focus on arrival in every form; the words stay inside the
    // width (wrapped as needed); heading, sentence, result line and strip follow each other
    // without overlapping.
    void arrival_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << false << 1280;
        QTest::newRow("narrow") << false << 600;
        QTest::newRow("just narrow") << false << 799;
        QTest::newRow("tv") << true << 1280;
    }
    void arrival() {
        QFETCH(bool, tv);
        QFETCH(int, width);
        LauncherView view(*m_account.f, QStringLiteral("madlib"), tv, QSize(width, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        QCOMPARE(view.home->property("wide").toBool(), tv || width >= 800);
        const QRectF sentence = view.rect(QStringLiteral("madlibSentence"));
        for (const char *word : {"madlibKind", "madlibMood", "madlibRating", "madlibEra"}) {
            const QRectF r = view.rect(QLatin1String(word));
            QVERIFY2(r.left() >= sentence.left() && r.right() <= sentence.right() + 0.5, word);
        }
        QTRY_VERIFY(view.shown(QStringLiteral("madlibStrip")));
        QCOMPARE(view.find(QStringLiteral("madlibStrip"))->property("count").toInt(), 30);
        const char *order[] = {"madlibHeading", "madlibSentence", "madlibResult", "madlibStrip"};
        for (int i = 1; i < 4; ++i)
            QVERIFY2(view.rect(QLatin1String(order[i - 1])).bottom() <= view.rect(QLatin1String(order[i])).top(),
                     order[i]);
        QCOMPARE(view.find(QStringLiteral("madlibResult"))->property("text").toString(),
                 u"31 titles match. Best first:"_qs);
    }

    // Keys: along the words, into a picker (the current value focused, disabled values passed
    // over), a choice, Back out of a picker without a change, down to the strip and OK on a tile;
    // Up on the words leaves the home.
    void keys() {
        LauncherView view(*m_account.f, QStringLiteral("madlib"), false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        const auto sheets = sheetLayer(view);
        QSignalSpy exits(view.home, SIGNAL(exitUp()));
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        view.press(Qt::Key_Up);
        QCOMPARE(exits.size(), 1);
        QCOMPARE(view.focused(), QStringLiteral("madlibKind"));

        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("madlibMood"));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibValue0")); // anything, current
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("madlibValue1")); // funny
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("madlibValue3")); // scary (exciting finds nothing)
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibMood"));
        QCOMPARE(sheets->property("count").toInt(), 0);
        auto *home = view.home->property("model").value<MadlibHomeModel *>();
        QVERIFY(home);
        QCOMPARE(home->sentence().mood, MadMood::any);

        view.press(Qt::Key_Left);
        QCOMPARE(view.focused(), QStringLiteral("madlibKind"));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibValue0")); // movie, current
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("madlibValue2")); // live channel
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        QCOMPARE(home->sentence().kind, MadKind::live);
        QCOMPARE(view.find(QStringLiteral("madlibResult"))->property("text").toString(),
                 u"3 titles match. Best first:"_qs);

        // Down through the words below (the sentence may take two lines) to the strip.
        for (int i = 0; i < 3 && !view.focused().startsWith(u"madlibTile"_qs); ++i)
            view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("madlibTile0"));
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("madlibTile1"));
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{u"Laugh TV [News 24,Laugh TV,Kids Comedy Zone]"_qs});
        view.press(Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"madlib"_qs) && !view.focused().startsWith(u"madlibTile"_qs),
                 qPrintable(view.focused()));

        // Other matches, more than the window holds, start at their first tile inside the margin.
        home->choose(int(MadPart::kind), int(MadKind::movie));
        QQuickItem *strip = view.find(QStringLiteral("madlibStrip"));
        QTRY_COMPARE(strip->property("count").toInt(), 30);
        QTRY_COMPARE(strip->property("contentX").toReal(), -strip->property("leftMargin").toReal());
    }

    // A narrow window: the sentence takes more lines; Down goes from the kind word to the words
    // below and on to the strip, Up comes back and leaves the home from the top line; a picker
    // opens and closes on Back.
    void narrowKeys() {
        LauncherView view(*m_account.f, QStringLiteral("madlib"), false, QSize(600, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        const auto sheets = sheetLayer(view);
        QSignalSpy exits(view.home, SIGNAL(exitUp()));
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        QVERIFY(view.rect(QStringLiteral("madlibEra")).top() >= view.rect(QStringLiteral("madlibKind")).bottom());
        const QStringList below{u"madlibMood"_qs, u"madlibRating"_qs, u"madlibEra"_qs};
        view.press(Qt::Key_Down);
        QVERIFY2(below.contains(view.focused()), qPrintable(view.focused()));
        for (int i = 0; i < 3 && below.contains(view.focused()); ++i)
            view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("madlibTile0"));
        view.press(Qt::Key_Up);
        QVERIFY2(below.contains(view.focused()), qPrintable(view.focused()));
        for (int i = 0; i < 3 && below.contains(view.focused()); ++i)
            view.press(Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("madlibKind"));
        QCOMPARE(exits.size(), 0);
        view.press(Qt::Key_Up);
        QCOMPARE(exits.size(), 1);

        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibValue0"));
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        QCOMPARE(sheets->property("count").toInt(), 0);
        QCOMPARE(view.home->property("model").value<MadlibHomeModel *>()->sentence().kind, MadKind::movie);
    }

    // A picker open when its home goes (another layout arrives by sync) goes with it and changes
    // nothing; the window's sheet layer is left empty.
    void pickerGoesWithItsHome() {
        LauncherView view(*m_account.f, QStringLiteral("madlib"), false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        const auto sheets = sheetLayer(view);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibValue0"));
        QCOMPARE(sheets->property("count").toInt(), 1);
        QPointer<QQuickItem> home = view.home;
        view.root->property("loader").value<QQuickItem *>()->setProperty("source", QUrl());
        QTRY_VERIFY(!home);
        QTRY_COMPARE(sheets->property("count").toInt(), 0);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QCOMPARE(sheets->property("count").toInt(), 0);
    }

    // In TV mode the kind word holds the focus and OK opens its picker on the current value.
    void tvPicker() {
        LauncherView view(*m_account.f, QStringLiteral("madlib"), true, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        const auto sheets = sheetLayer(view);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibValue0"));
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return); // series
        QTRY_COMPARE(view.focused(), QStringLiteral("madlibKind"));
        QCOMPARE(view.find(QStringLiteral("madlibResult"))->property("text").toString(),
                 u"2 titles match. Best first:"_qs);
        QCOMPARE(view.find(QStringLiteral("madlibKind"))->property("face").value<MadChip>().word(), u"series"_qs);
    }
};

QTEST_MAIN(TstMadlibHome)
#include "tst_madlib_home.moc"
