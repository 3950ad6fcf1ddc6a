// The deck home: where each card of the fan lies, what each key and swipe does with and without a
// top card, the deck's rules (at most 12 cards, none of the favourites, the recently played or the
// titles skipped in the last 30 days; when it is dealt again and when not), what Play opens, the
// texts of the end card, the info line and the message; over a real application state with a
// loopback Xtream account. Then the view in a window: the keys in the wide form (also while a key
// button has the focus), the round buttons of the narrow form, the end card and its buttons.
#include "deck/deck_home_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "support/recording_routes.h"
#include "util/clock.h"

#include <QSignalSpy>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Routes that also write down what page an item went to and where the player was asked to start.
struct DeckRoutes : RecordingRoutes {
    QStringList where; // "film page", "series page", "player at 600000", "player from the start"
    void openPage(ItemPage page, const MediaItem &item, const ItemList &q) override {
        RecordingRoutes::openPage(page, item, q);
        where << (page == ItemPage::seriesPage ? u"series page"_qs
                  : page == ItemPage::filmPage ? u"film page"_qs
                                               : u"other page"_qs);
    }
    void play(const PlayRequest &r) override {
        RecordingRoutes::play(r);
        where << (r.at ? u"player at "_qs + QString::number(r.at->count()) : u"player from the start"_qs);
    }
};

// A loopback account: the films "Film 01" (rated 9.5) to "Film 16" (rated 5.0), each 0.3 lower
// than the one before, the series "Series A" (8.8), "Series B" (7.2) and "Series C" (no rating)
// and two channels. Without titles: only the channels.
struct DeckAccount {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    bool titles;

    explicit DeckAccount(bool withTitles) : titles(withTitles) {
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live,
                   R"([{"num":1,"name":"News 24","stream_type":"live","stream_id":1,"category_id":"1"},)"
                   R"({"num":2,"name":"Sport 1","stream_type":"live","stream_id":2,"category_id":"1"}])");
        xt.setList(XtreamList::MovieCategories, R"([{"category_id":"10","category_name":"Drama"}])");
        xt.setList(XtreamList::SeriesCategories, R"([{"category_id":"20","category_name":"Crime"}])");
        QByteArrayList films;
        if (withTitles)
            for (int i = 1; i <= 16; ++i)
                films << "{\"stream_id\":" + QByteArray::number(100 + i) + ",\"name\":\"Film " +
                             QByteArray::number(i).rightJustified(2, '0') + "\",\"category_id\":\"10\",\"rating\":\"" +
                             QByteArray::number(9.5 - 0.3 * (i - 1), 'f', 1) + "\",\"container_extension\":\"mp4\"}";
        xt.setList(XtreamList::Movies, "[" + films.join(',') + "]");
        xt.setList(XtreamList::Series,
                   withTitles ? R"([{"series_id":200,"name":"Series A","category_id":"20","rating":"8.8"},)"
                                R"({"series_id":201,"name":"Series B","category_id":"20","rating":"7.2"},)"
                                R"({"series_id":202,"name":"Series C","category_id":"20"}])"
                              : "[]");
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Deck"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 2 &&
               f->app->shown()->movies.size() == (titles ? 16 : 0) && f->app->shown()->series.size() == (titles ? 3 : 0);
    }
    AppState &app() { return *f->app; }
    MediaItemPtr byName(const QString &name) {
        const Catalog &c = *f->app->shown();
        for (const ItemList *list : {&c.movies, &c.series, &c.live})
            for (const MediaItemPtr &item : *list)
                if (item->name == name) return item;
        return {};
    }
    // Back to no favourites, no recently played, no skips and no saved positions.
    void clean() {
        f->app->clearFavorites();
        f->app->clearRecents();
        f->app->clearDeckSkips();
        f->app->clearPositions();
    }
};

QStringList cardNames(const DeckHomeModel &home) {
    QStringList out;
    for (const DeckCard &card : home.deck())
        out << card.item->name;
    return out;
}

// Which rows of the cards are drawn, e.g. "4 5 6 7 8".
QString drawnRows(const DeckCards &cards) {
    QStringList out;
    for (int r = 0; r < cards.rowCount(); ++r)
        if (cards.data(cards.index(r), DeckCards::DrawnRole).toBool()) out << QString::number(r);
    return out.join(u' ');
}

MediaItem titled(MediaKind kind, const QString &rating) {
    MediaItem item;
    item.id = u"1"_qs;
    item.name = u"A title"_qs;
    item.kind = kind;
    if (!rating.isNull()) item.rating = rating;
    return item;
}

} // namespace

// The deck home in a window of the given width, its items found by name.
struct DeckView : LauncherView {
    DeckView(DeckAccount &account, bool tv, int width)
        : LauncherView(*account.f, QStringLiteral("deck"), tv, QSize(width, 720)) {
        search = LauncherFind::Items;
    }
    DeckHomeModel *model() const { return home ? home->property("model").value<DeckHomeModel *>() : nullptr; }
};

class TstDeckHome : public QObject {
    Q_OBJECT

    DeckAccount m_account{true};
    DeckAccount m_empty{false};
    DeckRoutes m_routes;

    // A model over the account with the card area 400 by 500.
    std::unique_ptr<DeckHomeModel> home(DeckAccount &account) {
        auto m = std::make_unique<DeckHomeModel>();
        m->setState(&account.app());
        m->setAreaWidth(400);
        m->setAreaHeight(500);
        return m;
    }

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        QVERIFY(m_account.start());
        QVERIFY(m_empty.start());
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.log.clear();
        m_routes.where.clear();
        m_account.clean();
        m_empty.clean();
        NavGuard::reset();
    }

    // The fan in an area 400 by 500: the full card is 460 high (0.92 of the height) and 312.8 wide.
    // In an area 200 by 600 the width decides: 270 high (1.35 of the width), 183.6 wide.
    void cardGeometry_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("z");
        const double w = 312.8, a = 460;
        auto at = [](double W, double H, double s, double w, double a, double dx, double dy) {
            return QRectF(W / 2 - s * w / 2 + dx, H / 2 - s * a / 2 + dy, s * w, s * a);
        };
        QTest::newRow("3: behind, invisible") << 400.0 << 500.0 << 3 << true << at(400, 500, 0.79, w, a, 3 * 0.2 * w, 18)
                                              << 3 * 6.012 << 0.0 << 0;
        QTest::newRow("2") << 400.0 << 500.0 << 2 << true << at(400, 500, 0.86, w, a, 2 * 0.2 * w, 12) << 2 * 6.012
                           << 1.0 << 1;
        QTest::newRow("1") << 400.0 << 500.0 << 1 << true << at(400, 500, 0.93, w, a, 0.2 * w, 6) << 6.012 << 1.0 << 2;
        QTest::newRow("0: the top card, full size, centred")
            << 400.0 << 500.0 << 0 << true << QRectF(200 - w / 2, 250 - a / 2, w, a) << 0.0 << 1.0 << 3;
        QTest::newRow("-1: the card passed, left and above all")
            << 400.0 << 500.0 << -1 << true << at(400, 500, 0.9, w, a, -0.46 * w, -6) << -6.012 << 0.35 << 4;
        QTest::newRow("narrow area: the width decides")
            << 200.0 << 600.0 << 0 << true << QRectF(100 - 183.6 / 2, 300 - 135, 183.6, 270) << 0.0 << 1.0 << 3;
        QTest::newRow("4: not drawn") << 400.0 << 500.0 << 4 << false << QRectF() << 0.0 << 0.0 << 0;
        QTest::newRow("-2: not drawn") << 400.0 << 500.0 << -2 << false << QRectF() << 0.0 << 0.0 << 0;
    }
    void cardGeometry() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, offset);
        QFETCH(bool, drawn);
        QFETCH(QRectF, rect);
        QFETCH(double, rotation);
        QFETCH(double, opacity);
        QFETCH(int, z);
        const deck::CardPlace p = deck::cardPlace(width, height, offset);
        QCOMPARE(p.drawn, drawn);
        if (!drawn) return;
        const auto near = [](double x, double y) { return std::abs(x - y) < 0.01; };
        QVERIFY2(near(p.x, rect.x()) && near(p.y, rect.y()) && near(p.w, rect.width()) && near(p.h, rect.height()),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(p.x).arg(p.y).arg(p.w).arg(p.h)));
        QVERIFY2(near(p.rotation, rotation), qPrintable(QString::number(p.rotation)));
        QCOMPARE(p.opacity, opacity);
        QCOMPARE(p.z, z);
    }

    // Only the offsets 3 to -1 around the index that fall inside the deck are drawn.
    void drawnCards_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("first of 12: nothing passed yet") << 12 << 0 << "0 1 2 3";
        QTest::newRow("middle of 12") << 12 << 5 << "4 5 6 7 8";
        QTest::newRow("last of 12: nothing behind it") << 12 << 11 << "10 11";
        QTest::newRow("second of 2") << 2 << 1 << "0 1";
        QTest::newRow("used up: the last card passed") << 3 << 3 << "2";
        QTest::newRow("a deck of one") << 1 << 0 << "0";
    }
    void drawnCards() {
        QFETCH(int, cards);
        QFETCH(int, index);
        QFETCH(QString, drawn);
        QList<DeckCard> deck;
        for (int i = 0; i < cards; ++i) {
            MediaItem item = titled(MediaKind::movie, u"7"_qs);
            item.id = QString::number(i);
            deck.append(DeckCard{makeItem(std::move(item)), u"Highly rated"_qs});
        }
        DeckCards model;
        model.deal(deck);
        model.place(index, 400, 500, {});
        QCOMPARE(drawnRows(model), drawn);
        if (index < cards) QVERIFY(model.data(model.index(index), DeckCards::TopRole).toBool());
    }

    // The cards keep their rows (and their delegates) when the index moves: only their places change.
    void cardsKeepTheirRows() {
        auto m = home(m_account);
        QSignalSpy reset(m->cards(), &QAbstractItemModel::modelReset);
        QSignalSpy moved(m->cards(), &QAbstractItemModel::dataChanged);
        const QString first = m->cards()->data(m->cards()->index(0), DeckCards::KeyRole).toString();
        m->skip();
        QVERIFY(reset.isEmpty());
        QVERIFY(!moved.isEmpty());
        QCOMPARE(m->cards()->data(m->cards()->index(0), DeckCards::KeyRole).toString(), first);
        QCOMPARE(m->cards()->placeOf(0).opacity, 0.35); // now the card passed
        QCOMPARE(m->cards()->placeOf(1).z, 3);           // now the top card
    }

    void infoLine_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("line");
        QTest::newRow("film with a rating") << int(MediaKind::movie) << "7.5" << "Movie · ★ 7.5";
        QTest::newRow("film rated 0") << int(MediaKind::movie) << "0" << "Movie";
        QTest::newRow("film without a rating") << int(MediaKind::movie) << QString() << "Movie";
        QTest::newRow("film with an empty rating") << int(MediaKind::movie) << "" << "Movie";
        QTest::newRow("series") << int(MediaKind::series) << "8" << "Series · ★ 8";
    }
    void infoLine() {
        QFETCH(int, kind);
        QFETCH(QString, rating);
        QFETCH(QString, line);
        QCOMPARE(deck::infoLine(titled(MediaKind(kind), rating)), line);
    }

    // What each key does, over a deck (the top card "Film 01") and where there is no top card
    // (an empty library), with the focus on the view or on one of its buttons.
    void keys_data() {
        QTest::addColumn<bool>("withTop");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("opened");
        const QStringList none;
        const QStringList played{u"open Film 01"_qs};
        QTest::newRow("Left skips") << true << int(Qt::Key_Left) << false << true << 1 << true << false << "" << none;
        QTest::newRow("Up saves") << true << int(Qt::Key_Up) << false << true << 1 << false << true
                                  << "Film 01 is in My List" << none;
        QTest::newRow("Down opens the details")
            << true << int(Qt::Key_Down) << false << true << 0 << false << false << "" << played;
        QTest::newRow("Enter plays") << true << int(Qt::Key_Return) << false << true << 0 << false << false << ""
                                     << played;
        QTest::newRow("keypad Enter plays") << true << int(Qt::Key_Enter) << false << true << 0 << false << false << ""
                                            << played;
        QTest::newRow("Select plays") << true << int(Qt::Key_Select) << false << true << 0 << false << false << ""
                                      << played;
        QTest::newRow("Enter on a key button still plays")
            << true << int(Qt::Key_Return) << true << true << 0 << false << false << "" << played;
        QTest::newRow("Left on a key button still skips")
            << true << int(Qt::Key_Left) << true << true << 1 << true << false << "" << none;
        QTest::newRow("Right goes on") << true << int(Qt::Key_Right) << false << false << 0 << false << false << ""
                                       << none;
        QTest::newRow("Space goes on (to the focused button)")
            << true << int(Qt::Key_Space) << true << false << 0 << false << false << "" << none;
        QTest::newRow("a letter goes on") << true << int(Qt::Key_A) << false << false << 0 << false << false << ""
                                          << none;
        QTest::newRow("end card: Left goes on")
            << false << int(Qt::Key_Left) << false << false << 0 << false << false << "" << none;
        QTest::newRow("end card: Up goes on")
            << false << int(Qt::Key_Up) << false << false << 0 << false << false << "" << none;
        QTest::newRow("end card: Enter taken, nothing")
            << false << int(Qt::Key_Return) << false << true << 0 << false << false << "" << none;
        QTest::newRow("end card: Down goes on to the buttons")
            << false << int(Qt::Key_Down) << false << false << 0 << false << false << "" << none;
        QTest::newRow("end card: Enter on a button is the button's")
            << false << int(Qt::Key_Return) << true << false << 0 << false << false << "" << none;
    }
    void keys() {
        QFETCH(bool, withTop);
        QFETCH(int, key);
        QFETCH(bool, onButton);
        QFETCH(bool, handled);
        QFETCH(int, index);
        QFETCH(bool, skipped);
        QFETCH(bool, favourite);
        QFETCH(QString, message);
        QFETCH(QStringList, opened);
        DeckAccount &account = withTop ? m_account : m_empty;
        auto m = home(account);
        QCOMPARE(m->hasTop(), withTop);
        const MediaItemPtr top = m->topItem();
        if (withTop) QCOMPARE(top->name, u"Film 01"_qs);
        QCOMPARE(m->key(key, onButton), handled);
        QCOMPARE(m->index(), index);
        QCOMPARE(!account.app().deckSkips().isEmpty(), skipped);
        QCOMPARE(!account.app().favorites().isEmpty(), favourite);
        if (top) QCOMPARE(account.app().deckSkippedKeys().contains(top->key()), skipped);
        QCOMPARE(m->message(), message);
        QCOMPARE(m_routes.log, opened);
    }

    // A horizontal swipe acts only faster than 250 px/s: to the left it skips, to the right it saves.
    void swipes_data() {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<bool>("saved");
        QTest::newRow("200 to the right: nothing") << 200.0 << 0 << false << false;
        QTest::newRow("200 to the left: nothing") << -200.0 << 0 << false << false;
        QTest::newRow("250: nothing") << 250.0 << 0 << false << false;
        QTest::newRow("300 to the left: skips") << -300.0 << 1 << true << false;
        QTest::newRow("300 to the right: saves") << 300.0 << 1 << false << true;
    }
    void swipes() {
        QFETCH(double, velocity);
        QFETCH(int, index);
        QFETCH(bool, skipped);
        QFETCH(bool, saved);
        auto m = home(m_account);
        const MediaItemPtr top = m->topItem();
        m->swipe(velocity);
        QCOMPARE(m->index(), index);
        QCOMPARE(m_account.app().deckSkippedKeys().contains(top->key()), skipped);
        QCOMPARE(m_account.app().isFavorite(*top), saved);
    }

    // Play: a film in the player at its saved position (or from the start), a series on its page;
    // Details: the title's page.
    void opening_data() {
        QTest::addColumn<int>("skips");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("where");
        QTest::newRow("film at its saved position") << 0 << qint64(600000) << false << "open Film 01" << "player at 600000";
        QTest::newRow("film from the start") << 0 << qint64(0) << false << "open Film 01" << "player from the start";
        QTest::newRow("series: its page") << 1 << qint64(0) << false << "open Series A" << "series page";
        QTest::newRow("film's details") << 0 << qint64(600000) << true << "open Film 01" << "film page";
        QTest::newRow("series' details") << 1 << qint64(0) << true << "open Series A" << "series page";
    }
    void opening() {
        QFETCH(int, skips);
        QFETCH(qint64, position);
        QFETCH(bool, details);
        QFETCH(QString, opened);
        QFETCH(QString, where);
        auto m = home(m_account);
        for (int i = 0; i < skips; ++i)
            m->skip();
        const MediaItemPtr top = m->topItem();
        if (position) m_account.app().savePosition(*top, std::chrono::milliseconds(position), 6000s);
        QCOMPARE(m->topItem(), top); // saving a position does not deal again
        details ? m->details() : m->play();
        QCOMPARE(m_routes.log, QStringList{opened});
        QCOMPARE(m_routes.where, QStringList{where});
        QCOMPARE(m->index(), skips);
    }

    // Right after another navigation the guard refuses: Play opens nothing.
    void playAsksTheGuard() {
        auto m = home(m_account);
        QVERIFY(NavGuard::allow());
        m->play();
        NavGuard::reset();
        QVERIFY(m_routes.log.isEmpty());
    }

    // At most 12 cards, none a favourite, recently played or skipped in the last 30 days.
    void deckRules() {
        AppState &app = m_account.app();
        auto m = home(m_account);
        QCOMPARE(m->count(), 12);
        QCOMPARE(cardNames(*m).mid(0, 6), QStringList({u"Film 01"_qs, u"Series A"_qs, u"Film 02"_qs, u"Series B"_qs,
                                                      u"Film 03"_qs, u"Series C"_qs}));
        const MediaItemPtr favourite = m_account.byName(u"Film 02"_qs);
        const MediaItemPtr recent = m_account.byName(u"Series A"_qs);
        const MediaItemPtr skipped = m_account.byName(u"Film 01"_qs);
        app.toggleFavorite(*favourite);
        app.markWatched(recent);
        QVERIFY(!app.recents().isEmpty());
        app.skipForDeck(*skipped);
        m->newDeck();
        QCOMPARE(m->index(), 0);
        QVERIFY(m->count() <= 12);
        QVERIFY(m->count() > 0);
        const QStringList names = cardNames(*m);
        QVERIFY2(!names.contains(favourite->name), qPrintable(names.join(u", ")));
        QVERIFY2(!names.contains(recent->name), qPrintable(names.join(u", ")));
        QVERIFY2(!names.contains(skipped->name), qPrintable(names.join(u", ")));
    }

    // A skip keeps a title out for 30 days; after that a new deck may hold it again. "Forget my
    // skips" is offered while any skip is stored, also only old ones.
    void oldSkips_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("back");
        QTest::newRow("29 days later: still out") << 29 << false;
        QTest::newRow("31 days later: back") << 31 << true;
    }
    void oldSkips() {
        QFETCH(int, days);
        QFETCH(bool, back);
        ManualClock clock(kNoon);
        ScopedClock scoped(clock);
        auto m = home(m_account);
        const MediaItemPtr first = m->topItem();
        m->skip();
        clock.advance(qint64(days) * 24 * 3'600'000);
        m->newDeck();
        QCOMPARE(cardNames(*m).contains(first->name), back);
        QVERIFY(m->canForget());
        m->forgetSkips();
        QVERIFY(!m->canForget());
        QVERIFY(m_account.app().deckSkips().isEmpty());
        QCOMPARE(m->topItem()->name, first->name);
    }

    // New deck right after skipping or saving deals the titles that follow; without any change it
    // deals the same cards again, from the first.
    void newDeck_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("top");
        QTest::newRow("after two skips") << "skip skip" << "Film 02";
        QTest::newRow("after a save and a skip") << "save skip" << "Film 02";
        QTest::newRow("without a change") << "" << "Film 01";
        QTest::newRow("after a play (not a recent yet)") << "play" << "Film 01";
    }
    void newDeck() {
        QFETCH(QString, move);
        QFETCH(QString, top);
        auto m = home(m_account);
        const QStringList before = cardNames(*m);
        for (const QString &step : move.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"skip") m->skip();
            if (step == u"save") m->save();
            if (step == u"play") m->play();
        }
        m->newDeck();
        QCOMPARE(m->index(), 0);
        QCOMPARE(m->topItem()->name, top);
        if (move.isEmpty()) QCOMPARE(cardNames(*m), before);
    }

    // The state's notifications (skipping and saving notify too) keep the deck and the index; the
    // first rebuild on another day of the month deals again.
    void dealtOnlyOnItsKey() {
        ManualClock clock(kNoon);
        ScopedClock scoped(clock);
        auto m = home(m_account);
        const QStringList before = cardNames(*m);
        m->skip();
        m->save();
        QCOMPARE(m->index(), 2);
        m_account.app().toggleFavorite(*m_account.byName(u"Film 16"_qs)); // a change elsewhere
        m_account.app().markWatched(m_account.byName(u"Film 15"_qs));
        QCOMPARE(m->index(), 2);
        QCOMPARE(cardNames(*m), before);
        clock.advance(3'600'000); // the same day
        m->rebuild();
        QCOMPARE(m->index(), 2);
        clock.advance(24 * 3'600'000); // the next day
        QCOMPARE(m->index(), 2);         // not before a rebuild
        m->rebuild();
        QCOMPARE(m->index(), 0);
        const QStringList names = cardNames(*m);
        QVERIFY(!names.contains(before.at(0))); // skipped
        QVERIFY(!names.contains(before.at(1))); // saved
    }

    // Saving a title that is a favourite already keeps it one and still tells so.
    void saveKeepsAFavourite() {
        auto m = home(m_account);
        const MediaItemPtr top = m->topItem();
        m_account.app().toggleFavorite(*top);
        QCOMPARE(m->topItem(), top);
        m->save();
        QVERIFY(m_account.app().isFavorite(*top));
        QCOMPARE(m->message(), top->name + u" is in My List"_qs);
        QCOMPARE(m->index(), 1);
    }

    // The message goes after its time; a newer one replaces it.
    void message() {
        auto m = home(m_account);
        m->save();
        m->save();
        QCOMPARE(m->message(), u"Series A is in My List"_qs);
        QTRY_VERIFY(m->message().isEmpty());
    }

    // The end card's texts, the position and the progress.
    void endCard_data() {
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("skips");
        QTest::addColumn<bool>("top");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("forget");
        QTest::newRow("empty library") << false << 0 << false << "" << "Nothing to pick from yet."
                                       << "Movies and series from your library show up here, picked from what you "
                                          "watch and save."
                                       << false;
        QTest::newRow("first card") << true << 0 << true << "1 of 12" << "" << "" << false;
        QTest::newRow("last card") << true << 11 << true << "12 of 12" << "" << "" << true;
        QTest::newRow("after the last card")
            << true << 12 << false << "" << "That was the deck."
            << "Titles you skipped stay out for a month. Saved ones are in My List." << true;
    }
    void endCard() {
        QFETCH(bool, titles);
        QFETCH(int, skips);
        QFETCH(bool, top);
        QFETCH(QString, position);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, forget);
        auto m = home(titles ? m_account : m_empty);
        for (int i = 0; i < skips; ++i)
            m->skip();
        QCOMPARE(m->hasTop(), top);
        QCOMPARE(m->position(), position);
        if (!top) {
            QCOMPARE(m->endTitle(), title);
            QCOMPARE(m->endText(), text);
        }
        QCOMPARE(m->canForget(), forget);
        // Past the end nothing moves.
        if (!top) {
            m->skip();
            m->save();
            QCOMPARE(m->index(), skips);
        }
    }

    // --- The view in a window ---

    void arrival_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("wide") << false << 1280 << "deckWide" << "deckNarrow";
        QTest::newRow("narrow") << false << 600 << "deckNarrow" << "deckWide";
        QTest::newRow("TV mode") << true << 1280 << "deckWide" << "deckNarrow";
    }
    void arrival() {
        QFETCH(bool, tv);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QFETCH(QString, hidden);
        DeckView view(m_account, tv, width);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_VERIFY(view.shown(shown));
        QVERIFY(!view.shown(hidden));
        QVERIFY(!view.shown(u"deckEnd"_qs));
        QCOMPARE(view.text(u"deckPosition"_qs), u"1 of 12"_qs);
        QCOMPARE(view.focused(), u"deckHome"_qs);
        // The top card is drawn in the card area, the one behind it too.
        QTRY_VERIFY(view.shown(u"deckCard-"_qs + m_account.byName(u"Film 01"_qs)->key()));
        QTRY_VERIFY(view.shown(u"deckCard-"_qs + m_account.byName(u"Series A"_qs)->key()));
    }

    void wideKeys() {
        DeckView view(m_account, false, 1280);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        auto *m = view.model();
        QVERIFY(m);
        QCOMPARE(view.text(u"deckName"_qs), u"Film 01"_qs);
        view.press(Qt::Key_Left);
        QCOMPARE(m->index(), 1);
        QCOMPARE(view.text(u"deckName"_qs), u"Series A"_qs);
        QCOMPARE(view.text(u"deckInfoLine"_qs), u"Series · ★ 8.8"_qs);
        view.press(Qt::Key_Up);
        QCOMPARE(m->index(), 2);
        QTRY_VERIFY(view.shown(u"deckMessage"_qs));
        QCOMPARE(view.find(u"deckMessage"_qs)->childItems().value(0)->property("text").toString(),
                 u"Series A is in My List"_qs);
        view.press(Qt::Key_Down);
        NavGuard::reset(); // the guard lets one navigation through in its window
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList({u"open Film 02"_qs, u"open Film 02"_qs}));
        QCOMPARE(m_routes.where, QStringList({u"film page"_qs, u"player from the start"_qs}));
        m_routes.log.clear();
        m_routes.where.clear();

        // With a key button focused the view still takes its keys: Enter plays, Left skips.
        NavGuard::reset();
        view.find(u"deckSaveKey"_qs)->forceActiveFocus();
        QCOMPARE(view.focused(), u"deckSaveKey"_qs);
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{u"open Film 02"_qs});
        QCOMPARE(m->index(), 2);
        QVERIFY(!m_account.app().isFavorite(*m->topItem()));
        // Space is the focused button's: it saves.
        view.press(Qt::Key_Space);
        QCOMPARE(m->index(), 3);
        QVERIFY(m_account.app().isFavorite(*m_account.byName(u"Film 02"_qs)));
        view.press(Qt::Key_Left);
        QCOMPARE(m->index(), 4);
        QCOMPARE(view.focused(), u"deckSaveKey"_qs);
        // A click on a key button.
        QQuickItem *skip = view.find(u"deckSkipKey"_qs);
        QTest::mouseClick(&view.window, Qt::LeftButton, {},
                          skip->mapToScene(QPointF(skip->width() / 2, skip->height() / 2)).toPoint());
        QCOMPARE(m->index(), 5);
    }

    void narrowButtons() {
        DeckView view(m_account, false, 600);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        auto *m = view.model();
        QTRY_VERIFY(view.shown(u"deckNarrow"_qs));
        QCOMPARE(view.text(u"deckNarrowReason"_qs), m->reason());
        const auto click = [&view](const QString &name) {
            QQuickItem *b = view.find(name);
            QVERIFY(b && b->isVisible());
            QTest::mouseClick(&view.window, Qt::LeftButton, {}, b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
        };
        click(u"deckSkipRound"_qs);
        QCOMPARE(m->index(), 1);
        click(u"deckSaveRound"_qs);
        QCOMPARE(m->index(), 2);
        QVERIFY(m_account.app().isFavorite(*m_account.byName(u"Series A"_qs)));
        click(u"deckPlayRound"_qs);
        QCOMPARE(m_routes.log, QStringList{u"open Film 02"_qs});
        QCOMPARE(view.find(u"deckPlayRound"_qs)->width(), 68.0);
        QCOMPARE(view.find(u"deckSkipRound"_qs)->width(), 54.0);
        // The keys work the same.
        view.press(Qt::Key_Left);
        QCOMPARE(m->index(), 3);
    }

    // The end card: Enter does nothing there; the arrows go on to its buttons, whose OK acts.
    void endCardKeys() {
        DeckView view(m_account, true, 1280);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        auto *m = view.model();
        for (int i = 0; i < 12; ++i)
            view.press(Qt::Key_Left);
        QTRY_VERIFY(view.shown(u"deckEnd"_qs));
        QCOMPARE(view.text(u"deckEndTitle"_qs), u"That was the deck."_qs);
        QVERIFY(!view.shown(u"deckProgress"_qs));
        QVERIFY(view.shown(u"deckForgetKey"_qs));
        QCOMPARE(view.focused(), u"deckHome"_qs);
        view.press(Qt::Key_Return);
        QCOMPARE(view.focused(), u"deckHome"_qs);
        QVERIFY(m_routes.log.isEmpty());
        QCOMPARE(m->index(), 12);
        view.press(Qt::Key_Down);
        QVERIFY2(view.focused() == u"deckNewKey" || view.focused() == u"deckForgetKey", qPrintable(view.focused()));
        // Between the buttons both ways.
        view.find(u"deckNewKey"_qs)->forceActiveFocus();
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), u"deckForgetKey"_qs);
        view.press(Qt::Key_Left);
        QCOMPARE(view.focused(), u"deckNewKey"_qs);
        // New deck: the seven titles not skipped.
        view.press(Qt::Key_Return);
        QTRY_VERIFY(view.shown(u"deckWide"_qs));
        QCOMPARE(m->count(), 7);
        QCOMPARE(view.text(u"deckPosition"_qs), u"1 of 7"_qs);
        for (int i = 0; i < 7; ++i)
            view.press(Qt::Key_Left);
        QTRY_VERIFY(view.shown(u"deckEnd"_qs));
        // Forget my skips: all the titles again.
        QQuickItem *forget = view.find(u"deckForgetKey"_qs);
        forget->forceActiveFocus();
        view.press(Qt::Key_Return);
        QTRY_VERIFY(view.shown(u"deckWide"_qs));
        QVERIFY(m_account.app().deckSkips().isEmpty());
        QCOMPARE(m->count(), 12);
        QCOMPARE(view.text(u"deckName"_qs), u"Film 01"_qs);
    }

    // Off TV mode a button keeps the focus in the view when its body hides: the last skip hands it
    // to "New deck", a new deck to a button of the cards.
    void focusFollowsTheBody() {
        DeckView view(m_account, false, 1280);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        auto *m = view.model();
        QTRY_VERIFY(view.shown(u"deckWide"_qs));
        view.find(u"deckSkipKey"_qs)->forceActiveFocus();
        for (int i = 0; i < m->count(); ++i)
            view.press(Qt::Key_Left);
        QTRY_VERIFY(view.shown(u"deckEnd"_qs));
        QTRY_COMPARE(view.focused(), u"deckNewKey"_qs);
        view.press(Qt::Key_Return);
        QTRY_VERIFY(view.shown(u"deckWide"_qs));
        QTRY_VERIFY2(view.focused().endsWith(u"Key") && view.shown(view.focused()), qPrintable(view.focused()));
    }

    void emptyLibrary() {
        DeckView view(m_empty, false, 1280);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_VERIFY(view.shown(u"deckEnd"_qs));
        QCOMPARE(view.text(u"deckEndTitle"_qs), u"Nothing to pick from yet."_qs);
        QVERIFY(view.shown(u"deckNewKey"_qs));
        QVERIFY(!view.shown(u"deckForgetKey"_qs));
        QVERIFY(!view.shown(u"deckProgress"_qs));
        QVERIFY(!view.shown(u"deckWide"_qs));
    }
};

QTEST_MAIN(TstDeckHome)
#include "tst_deck_home.moc"
