// The tonight home: the timeline of picks for each day from a guide generated around the test
// clock (an evening, past midnight, past 04:00), the texts of an empty timeline (no guide source,
// a guide loading, a guide that fails, nothing for the day), the date line, the tags, subtitles
// and progress, when the entries are built again, the selection, the details panel's buttons and
// what each opens; then the view in a window: the first line focused on arrival, the keys along
// the chips, the lines and the panel's buttons, wide, narrow and in TV mode, and the one guide
// load after the first frame.
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "support/items.h"
#include "support/recording_routes.h"
#include "tonight/tonight_home_model.h"
#include "util/clock.h"
#include "util/unhandled.h"

#include <QSignalSpy>

using namespace kv;
using namespace kv::test;

namespace {

// Local time on a day of March 2026 (the 14th is a Saturday).
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

QByteArray stamp(const QDateTime &t) {
    return t.toUTC().toString(u"yyyyMMddHHmmss"_qs).toLatin1() + " +0000";
}

struct Show {
    const char *channel;
    QDateTime start, stop;
    const char *title;
    const char *desc = nullptr;
};

// An XMLTV guide of the given programmes.
QByteArray guideXml(const QList<Show> &shows) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (int c = 1; c <= 6; ++c)
        xml += "<channel id=\"c" + QByteArray::number(c) + "\"><display-name>Guide " + QByteArray::number(c) +
               "</display-name></channel>\n";
    for (const Show &s : shows) {
        xml += "<programme channel=\"" + QByteArray(s.channel) + "\" start=\"" + stamp(s.start) + "\" stop=\"" +
               stamp(s.stop) + "\"><title>" + s.title + "</title>";
        if (s.desc) xml += QByteArray("<desc>") + s.desc + "</desc>";
        xml += "</programme>\n";
    }
    return xml + "</tv>\n";
}

// The evening of Saturday the 14th: Channel 01 to 06 carry the guide ids c1 to c6; Channel 05 and
// 06 keep three days of archive.
QList<Show> evening() {
    return {
        {"c1", at(14, 19, 30), at(14, 20, 30), "Evening News", "The day in review."},
        {"c2", at(14, 23), at(15, 1), "Late Film"},
        {"c3", at(15, 3), at(15, 4), "Night Owl"},
        {"c3", at(15, 4), at(15, 5), "Morning Show"},
        {"c4", at(15, 21), at(15, 23), "Sunday Match"},
        {"c5", at(14, 17), at(14, 18), "Earlier Quiz", "Questions."},
        {"c6", at(14, 18), at(14, 18, 3), "Short Bit"},   // under five minutes: never picked
        {"c5", at(13, 16), at(13, 17), "Friday Show"},    // ended more than a day before
        {"c1", at(14, 17, 20), at(14, 17, 50), "Past News"}, // no archive on Channel 01
    };
}

QByteArray liveWithGuideIds() {
    QByteArray live = "[";
    for (int i = 1; i <= 25; ++i) {
        const QByteArray epg = i <= 6 ? "c" + QByteArray::number(i) : QByteArray();
        const QByteArray archive = i == 5 || i == 6 ? ",\"tv_archive\":1,\"tv_archive_duration\":3" : "";
        live += QByteArray(i > 1 ? "," : "") + "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Channel " +
                QByteArray::number(i).rightJustified(2, '0') + "\",\"stream_type\":\"live\",\"stream_id\":" +
                QByteArray::number(i) + ",\"category_id\":\"1\",\"epg_channel_id\":\"" + epg + "\"" + archive + "}";
    }
    return live + "]";
}

// The lines as "time title tag".
QStringList linesOf(TonightHomeModel &m) {
    QStringList out;
    for (const TonightLines::Row &r : m.lines()->rows())
        out << r.time + u' ' + r.title + u' ' + r.tag;
    return out;
}

const TonightLines::Row &row(TonightHomeModel &m, int i) {
    return m.lines()->rows().at(i);
}

// An item of the home by its name, through the visual tree (the lines and chips are made by
// repeaters, which do not make them QObject children of the home).
QQuickItem *findItem(QQuickItem *root, const QString &name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name)) return found;
    return nullptr;
}

int dayOf(const QString &name) {
    const QStringList names{u"now"_qs, u"tonight"_qs, u"tomorrow"_qs, u"catchUp"_qs};
    return int(names.indexOf(name));
}

} // namespace

class TstTonightHome : public QObject {
    Q_OBJECT

    ManualClock m_clock{at(14, 20).toMSecsSinceEpoch()};
    std::unique_ptr<ScopedClock> m_installed;
    LauncherAccount m_account;
    RecordingRoutes m_routes;

    AppState &app() { return m_account.app(); }
    MediaItemPtr channel(int i) { return m_account.shown().live.at(i - 1); }
    void setNow(const QDateTime &t) { m_clock.setNow(t); }

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        m_installed = std::make_unique<ScopedClock>(m_clock);
        ItemRouter::instance().setRoutes(&m_routes);
        m_account.xt.setList(XtreamList::Live, liveWithGuideIds());
        m_account.xt.server.route(QStringLiteral("/xmltv.php"),
                                  Reply::text(guideXml(evening()), "application/xml"));
        QVERIFY(m_account.start());
        ItemRouter::instance().setStates(&m_account.app(), m_account.f->settings.get());
        m_account.f->settings->set(QStringLiteral("use24h"), Json(true));
        QCOMPARE(m_account.xt.server.requestCount(QStringLiteral("/xmltv.php")), 0);
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        ItemRouter::instance().setStates(nullptr, nullptr);
        QmlStates::clear();
        m_installed.reset();
    }
    void init() {
        setNow(at(14, 20));
        // The guide keeps the programmes of a window around the time it was loaded.
        waitTask(app().loadGuide(true));
        QVERIFY(app().guideLoaded());
        app().clearRecents();
        app().clearFavorites();
        m_routes.log.clear();
        NavGuard::reset();
    }

    // --- The model ---

    // Each day's lines in display order and the date line, at 20:00 on Saturday, past midnight
    // and past 04:00 (when "tonight" runs to 04:00 of the next morning).
    void days_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("dateLine");
        QTest::newRow("evening, now") << at(14, 20) << "now" << QStringList{"19:30 Evening News LIVE"}
                                      << "Saturday 14 March, 1 thing lined up";
        QTest::newRow("evening, tonight")
            << at(14, 20) << "tonight"
            << QStringList{"19:30 Evening News LIVE", "23:00 Late Film TONIGHT", "03:00 Night Owl TONIGHT"}
            << "Saturday 14 March, 3 things lined up";
        // The guide reaches eight hours ahead: nothing of tomorrow yet at 20:00, but at 23:30.
        QTest::newRow("evening, tomorrow") << at(14, 20) << "tomorrow" << QStringList{} << "Saturday 14 March";
        QTest::newRow("late evening, tomorrow") << at(14, 23, 30) << "tomorrow"
                                                << QStringList{"04:00 Morning Show TOMORROW"}
                                                << "Saturday 14 March, 1 thing lined up";
        QTest::newRow("evening, catch-up") << at(14, 20) << "catchUp" << QStringList{"17:00 Earlier Quiz ARCHIVE"}
                                           << "Saturday 14 March, 1 thing lined up";
        QTest::newRow("past midnight, tonight")
            << at(15, 0, 30) << "tonight"
            << QStringList{"23:00 Late Film LIVE", "03:00 Night Owl TONIGHT", "04:00 Morning Show TONIGHT"}
            << "Sunday 15 March, 3 things lined up";
        QTest::newRow("past midnight, catch-up") << at(15, 0, 30) << "catchUp"
                                                 << QStringList{"17:00 Earlier Quiz ARCHIVE"}
                                                 << "Sunday 15 March, 1 thing lined up";
        QTest::newRow("past 04:00, now") << at(15, 4, 30) << "now" << QStringList{"04:00 Morning Show LIVE"}
                                         << "Sunday 15 March, 1 thing lined up";
        QTest::newRow("past 04:00, tomorrow") << at(15, 4, 30) << "tomorrow" << QStringList{} << "Sunday 15 March";
        QTest::newRow("next evening, catch-up: the quiz is over a day old")
            << at(15, 18, 30) << "catchUp" << QStringList{} << "Sunday 15 March";
    }
    void days() {
        QFETCH(QDateTime, now);
        QFETCH(QString, day);
        QFETCH(QStringList, lines);
        QFETCH(QString, dateLine);
        setNow(now);
        waitTask(app().loadGuide(true));
        QVERIFY(app().guideLoaded());
        TonightHomeModel home;
        home.setStates(&app(), m_account.f->settings.get());
        home.chooseDay(dayOf(day));
        QCOMPARE(linesOf(home), lines);
        QCOMPARE(home.dateLine(), dateLine);
        QCOMPARE(home.emptyText().isEmpty(), !lines.isEmpty());
        QCOMPARE(home.currentLine(), lines.isEmpty() ? -1 : 0);
    }

    // The texts of a line and of the panel: live (progress, "NOW", its times wide and its length
    // narrow), archive and upcoming.
    void lineTexts_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("corner");
        QTest::addColumn<QString>("panelSubtitle");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("main");
        QTest::addColumn<bool>("fromStart");
        QTest::newRow("live, wide") << "tonight" << 0 << true << "Channel 01 · 19:30 – 20:30" << 0.5 << "LIVE"
                                    << "Channel 01 · 19:30 – 20:30"
                                    << "The day in review."
                                    << "Watch now" << false;
        QTest::newRow("live, narrow") << "tonight" << 0 << false << "Channel 01 · 60 min" << 0.5 << "LIVE"
                                      << "Channel 01 · 19:30 – 20:30"
                                      << "The day in review."
                                      << "Watch now" << false;
        QTest::newRow("upcoming") << "tonight" << 1 << true << "Channel 02 · 23:00 – 01:00" << -1.0 << "23:00"
                                  << "Channel 02 · 23:00 – 01:00"
                                  << ""
                                  << "Details" << false;
        QTest::newRow("archive") << "catchUp" << 0 << false << "Channel 05 · 60 min" << -1.0 << "17:00"
                                 << "Channel 05 · 17:00 – 18:00"
                                 << "Questions."
                                 << "Details" << true;
    }
    void lineTexts() {
        QFETCH(QString, day);
        QFETCH(int, line);
        QFETCH(bool, wide);
        QFETCH(QString, subtitle);
        QFETCH(double, progress);
        QFETCH(QString, corner);
        QFETCH(QString, panelSubtitle);
        QFETCH(QString, description);
        QFETCH(QString, main);
        QFETCH(bool, fromStart);
        waitTask(app().loadGuide(false));
        TonightHomeModel home;
        home.setStates(&app(), m_account.f->settings.get());
        home.setWide(wide);
        home.chooseDay(dayOf(day));
        home.select(line);
        QCOMPARE(home.currentLine(), line);
        const TonightLines::Row &r = row(home, line);
        QCOMPARE(r.subtitle, subtitle);
        QCOMPARE(r.progress, progress);
        QCOMPARE(r.now, progress >= 0);
        QCOMPARE(home.panelCorner(), corner);
        QCOMPARE(home.panelSubtitle(), panelSubtitle);
        QCOMPARE(home.panelDescription(), description);
        QCOMPARE(home.mainLabel(), main);
        QCOMPARE(home.fromStartShown(), fromStart);
        QCOMPARE(home.favorite(), false);
        QCOMPARE(home.favoriteLabel(), QStringLiteral("Add to My List"));
    }

    // The 12-hour clock of the setting shows in the lines and the panel at the next rebuild.
    void twelveHourClock() {
        waitTask(app().loadGuide(false));
        TonightHomeModel home;
        home.setStates(&app(), m_account.f->settings.get());
        QCOMPARE(row(home, 1).time, QStringLiteral("23:00"));
        m_account.f->settings->set(QStringLiteral("use24h"), Json(false));
        QCOMPARE(row(home, 1).time, QStringLiteral("11:00 PM"));
        QCOMPARE(home.panelSubtitle(), QStringLiteral("Channel 01 · 7:30 PM – 8:30 PM"));
        m_account.f->settings->set(QStringLiteral("use24h"), Json(true));
        QCOMPARE(row(home, 1).time, QStringLiteral("23:00"));
    }

    // The timeline without entries: its message by the state of the guide and the day.
    void emptyTexts_data() {
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("text");
        const QString none = "There is no TV guide for this source, so there is nothing to plan yet. Titles you "
                             "start or save will show up here.";
        const QString nothing = "Nothing lined up. Favorite a channel or start a movie and it will appear here.";
        QTest::newRow("no guide source, tonight") << "none" << "tonight" << none;
        QTest::newRow("no guide source, catch-up") << "none" << "catchUp" << none;
        QTest::newRow("guide fails, now") << "404" << "now" << nothing;
        QTest::newRow("guide fails, tonight") << "404" << "tonight" << nothing;
        QTest::newRow("guide fails, tomorrow") << "404" << "tomorrow"
                                               << "The guide has nothing for tomorrow yet.";
        QTest::newRow("broken guide, catch-up") << "broken" << "catchUp"
                                                << "No programmes with an archive in the last day.";
        QTest::newRow("empty guide, tonight") << "empty" << "tonight" << nothing;
        QTest::newRow("guide without catch-up, catch-up")
            << "noArchive" << "catchUp" << "No programmes with an archive in the last day.";
    }
    void emptyTexts() {
        QFETCH(QString, guide);
        QFETCH(QString, day);
        QFETCH(QString, text);
        std::unique_ptr<LauncherAccount> account;
        std::unique_ptr<StateFixture> bare;
        AppState *state = nullptr;
        if (guide == u"none") {
            bare = std::make_unique<StateFixture>();
            state = bare->app.get();
            QVERIFY(!state->hasGuideSource());
        } else {
            account = std::make_unique<LauncherAccount>();
            const Reply reply = guide == u"404"      ? Reply::status(404)
                                : guide == u"broken" ? Reply::text("<tv><programme channel=", "application/xml")
                                : guide == u"empty"  ? Reply::text(guideXml({}), "application/xml")
                                                     : Reply::text(guideXml(evening()), "application/xml");
            account->xt.server.route(QStringLiteral("/xmltv.php"), reply);
            QVERIFY(account->start());
            state = &account->app();
            waitTask(state->loadGuide(false));
            QVERIFY(!state->guideLoading());
        }
        TonightHomeModel home;
        home.setStates(state, nullptr);
        home.chooseDay(dayOf(day));
        QCOMPARE(home.count(), 0);
        QCOMPARE(home.emptyText(), text);
        QCOMPARE(home.currentLine(), -1);
        QCOMPARE(home.panelTitle(), QStringLiteral("Pick a line to see what it is."));
        QCOMPARE(home.mainLabel(), QString());
    }

    // "Loading the TV guide..." while the guide loads, then the day's own message.
    void guideLoading() {
        LauncherAccount account;
        account.xt.server.route(QStringLiteral("/xmltv.php"),
                                Reply::text(guideXml({}), "application/xml").delayHead(std::chrono::milliseconds(800)));
        QVERIFY(account.start());
        TonightHomeModel home;
        home.setStates(&account.app(), nullptr);
        startDetached(account.app().loadGuide(false));
        QVERIFY(account.app().guideLoading());
        QCOMPARE(home.emptyText(), QStringLiteral("Loading the TV guide..."));
        QTRY_COMPARE_WITH_TIMEOUT(
            home.emptyText(),
            QStringLiteral("Nothing lined up. Favorite a channel or start a movie and it will appear here."), 10000);
    }

    // Without a guide source, two films started: both as lines to continue, at any time.
    void noGuideSourceResumes() {
        StateFixture f;
        f.app->markWatched(item(u"m1"_qs, u"First Film"_qs, MediaKind::movie));
        f.app->markWatched(item(u"m2"_qs, u"Second Film"_qs, MediaKind::movie));
        TonightHomeModel home;
        home.setStates(f.app.get(), nullptr);
        QCOMPARE(linesOf(home), (QStringList{"Any time Second Film CONTINUE", "Any time First Film CONTINUE"}));
        QCOMPARE(row(home, 0).subtitle, QStringLiteral("Pick up where you left off"));
        QCOMPARE(row(home, 0).timed, false);
        QCOMPARE(home.mainLabel(), QStringLiteral("Play"));
        QCOMPARE(home.panelSubtitle(), QStringLiteral("Movie"));
        QCOMPARE(home.panelCorner(), QStringLiteral("ANY TIME"));
        QCOMPARE(home.panelReason(), QStringLiteral("You are partway through this."));
        QVERIFY(!home.fromStartShown());
        home.openCurrent();
        QCOMPARE(m_routes.log, QStringList{"open Second Film"});
    }

    // A title saved to My List: the line "MY LIST", the check mark and "Remove from My List";
    // pressing it takes the title off the list and the line goes.
    void savedLine() {
        waitTask(app().loadGuide(false));
        const MediaItemPtr series = m_account.shown().series.at(0);
        app().toggleFavorite(*series);
        TonightHomeModel home;
        home.setStates(&app(), nullptr);
        const QStringList lines = linesOf(home);
        QCOMPARE(lines.last(), QStringLiteral("Any time Crime One MY LIST"));
        QCOMPARE(row(home, int(lines.size()) - 1).subtitle, QStringLiteral("In My List"));
        QCOMPARE(row(home, int(lines.size()) - 1).tagStyle, QStringLiteral("accent2"));
        home.select(int(lines.size()) - 1);
        QVERIFY(home.favorite());
        QCOMPARE(home.favoriteLabel(), QStringLiteral("Remove from My List"));
        QCOMPARE(home.panelSubtitle(), QStringLiteral("Series"));
        home.toggleFavorite();
        QVERIFY(!app().isFavorite(*series));
        QCOMPARE(linesOf(home).size(), lines.size() - 1);
        QVERIFY(!linesOf(home).contains(u"Any time Crime One MY LIST"_qs));
        // The current line was the last: it moves to the new last one.
        QCOMPARE(home.currentLine(), int(lines.size()) - 2);
    }

    // The entries are built again only when what they depend on changes: not on a rebuild within
    // the same minute, but at the next minute, with another day, another favourite, another
    // title started (also when the full list of recents keeps its length) or a new guide.
    void entriesFollowTheirInputs() {
        waitTask(app().loadGuide(false));
        TonightHomeModel home;
        home.setStates(&app(), nullptr);
        int builds = home.builds();
        const auto rebuilt = [&] {
            const bool moved = home.builds() != builds;
            builds = home.builds();
            return moved;
        };
        home.rebuild();
        home.select(1);
        home.setWide(false);
        QVERIFY(!rebuilt());
        m_clock.advance(59'000); // 20:00:59
        home.rebuild();
        QVERIFY(!rebuilt());
        m_clock.advance(2'000); // 20:01:01
        home.rebuild();
        QVERIFY(rebuilt());
        home.chooseDay(dayOf(u"now"_qs));
        QVERIFY(rebuilt());
        app().toggleFavorite(*channel(2));
        QVERIFY(rebuilt());
        // A full list of recents: one more title keeps its length, and is still seen.
        for (int i = 0; i < 25; ++i)
            app().markWatched(item(u"r"_qs + QString::number(i), u"Film "_qs + QString::number(i), MediaKind::movie));
        home.chooseDay(dayOf(u"tonight"_qs));
        const qsizetype full = app().recents().size();
        QCOMPARE(linesOf(home).filter(u"CONTINUE"_qs).first(), QStringLiteral("Any time Film 24 CONTINUE"));
        rebuilt();
        app().markWatched(item(u"late"_qs, u"Late Title"_qs, MediaKind::movie));
        QCOMPARE(app().recents().size(), full);
        QVERIFY(rebuilt());
        QCOMPARE(linesOf(home).filter(u"CONTINUE"_qs).first(), QStringLiteral("Any time Late Title CONTINUE"));
        waitTask(app().loadGuide(true));
        QVERIFY(rebuilt());
    }

    // Selecting the fourth line, then another day: the first line of the new day is selected;
    // fewer lines clamp the selection to the last one.
    void selection() {
        setNow(at(15, 0, 30));
        waitTask(app().loadGuide(true));
        TonightHomeModel home;
        home.setStates(&app(), nullptr);
        app().markWatched(m_account.shown().movies.at(0));
        QCOMPARE(home.count(), 4);
        home.select(3);
        QCOMPARE(home.currentLine(), 3);
        QCOMPARE(home.panelTitle(), QStringLiteral("Drama One"));
        home.chooseDay(dayOf(u"now"_qs));
        QCOMPARE(home.currentLine(), 0);
        QCOMPARE(home.panelTitle(), QStringLiteral("Late Film"));
        home.chooseDay(dayOf(u"tonight"_qs));
        home.select(3);
        setNow(at(15, 3, 30)); // the late film is over: three lines
        home.rebuild();
        QCOMPARE(home.count(), 3);
        QCOMPARE(home.currentLine(), 2);
        QCOMPARE(home.panelTitle(), QStringLiteral("Drama One"));
        home.select(7);
        QCOMPARE(home.currentLine(), 2);
    }

    // What the lines and buttons open: a live line the channel with every channel as the queue,
    // an upcoming or archive line the programme sheet, "From the start" the archive, a long press
    // the programme sheet (only for a line with a programme).
    void actions() {
        waitTask(app().loadGuide(false));
        TonightHomeModel home;
        home.setStates(&app(), nullptr);
        QSignalSpy sheets(&home, &TonightHomeModel::programmeSheetRequested);
        home.activate(0);
        QCOMPARE(m_routes.log, QStringList{"open Channel 01"});
        QCOMPARE(m_routes.queue.size(), 25);
        home.activate(1);
        QCOMPARE(home.currentLine(), 1);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.at(0).at(0).toString(), channel(2)->key());
        const QVariantMap programme = sheets.at(0).at(1).toMap();
        QCOMPARE(programme.value(u"title"_qs).toString(), QStringLiteral("Late Film"));
        QCOMPARE(qint64(programme.value(u"start"_qs).toDouble()), at(14, 23).toMSecsSinceEpoch());
        QCOMPARE(sheets.at(0).at(2).toStringList().size(), 25);
        home.longPress(0);
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets.at(1).at(1).toMap().value(u"title"_qs).toString(), QStringLiteral("Evening News"));

        home.chooseDay(dayOf(u"catchUp"_qs));
        home.openCurrent();
        QCOMPARE(sheets.size(), 3);
        QCOMPARE(sheets.at(2).at(1).toMap().value(u"title"_qs).toString(), QStringLiteral("Earlier Quiz"));
        NavGuard::reset();
        m_routes.log.clear();
        home.fromStart();
        QCOMPARE(m_routes.log, QStringList{"open Channel 05: Earlier Quiz"});

        // Lines without a programme have no sheet.
        app().markWatched(m_account.shown().movies.at(0));
        home.chooseDay(dayOf(u"tonight"_qs));
        const int last = home.count() - 1;
        QCOMPARE(linesOf(home).at(last), QStringLiteral("Any time Drama One CONTINUE"));
        home.longPress(last);
        QCOMPARE(sheets.size(), 3);
        NavGuard::reset();
        home.activate(last);
        QCOMPARE(m_routes.log.last(), QStringLiteral("open Drama One"));
    }

    // The refresh timer runs for as long as the home lives.
    void refreshTimer() {
        auto home = std::make_unique<TonightHomeModel>();
        home->setStates(&app(), nullptr);
        QVERIFY(home->refreshTimer().isActive());
        QCOMPARE(home->refreshTimer().interval(), TonightHomeModel::refreshMs);
        QVERIFY(!home->refreshTimer().isSingleShot());
    }

    // The date text with the names translated.
    void dateTextTranslated() {
        L10n::use(QStringLiteral("es"));
        const QString text = TonightHomeModel::dateLineFor(QDate(2026, 3, 14), 2);
        L10n::use(QStringLiteral("en"));
        QCOMPARE(text, QStringLiteral("Sábado 14 Marzo, 2 things lined up"));
    }

    // --- The view ---

    // On arrival the first line has the focus (wide, narrow, TV mode); the panel only when wide,
    // the product label only when narrow; without lines the chosen day's chip has it.
    void arrival_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("wide");
        QTest::newRow("wide") << 1280 << false << true << true;
        QTest::newRow("narrow") << 600 << false << true << false;
        QTest::newRow("TV mode") << 600 << true << true << true;
        QTest::newRow("wide, no lines") << 1280 << false << false << true;
    }
    void arrival() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, lines);
        QFETCH(bool, wide);
        waitTask(app().loadGuide(false));
        if (!lines) setNow(at(15, 4, 30));
        LauncherView view(*m_account.f, QStringLiteral("tonight"), tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        if (!lines) {
            findItem(view.home, u"tonightDay2"_qs)->forceActiveFocus();
            view.press(Qt::Key_Return);
            view.home->forceActiveFocus();
        }
        QTRY_COMPARE(view.focused(), lines ? QStringLiteral("tonightLine0") : QStringLiteral("tonightDay2"));
        QCOMPARE(view.shown(u"tonightPanel"_qs), wide);
        QCOMPARE(view.shown(u"tonightProduct"_qs), !wide);
        QCOMPARE(view.shown(u"tonightEmpty"_qs), !lines);
        if (wide) {
            QCOMPARE(view.rect(u"tonightPage"_qs).width(), double(qRound(width * 0.6)));
            QVERIFY(view.rect(u"tonightPanel"_qs).left() >= view.rect(u"tonightPage"_qs).right());
        }
        if (lines) {
            // The live line's progress bar is half full.
            QQuickItem *fill = findItem(view.home, u"tonightProgressFill"_qs);
            QVERIFY(fill);
            QCOMPARE(fill->width(), fill->parentItem()->width() / 2);
        }
    }

    // The keys: Up and Down along the lines and up to the chips, Left and Right along the chips,
    // OK on a chip chooses its day, Right from a line to the panel's buttons and Left back, OK on
    // a line opens it, Up on the chips leaves the home.
    void keys() {
        waitTask(app().loadGuide(false));
        LauncherView view(*m_account.f, QStringLiteral("tonight"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("tonightLine0"));
        auto *home = qobject_cast<TonightHomeModel *>(view.home->property("model").value<QObject *>());
        QVERIFY(home);
        QSignalSpy exits(view.home, SIGNAL(exitUp()));
        // New lines (a saved title adds one) keep the focus on the timeline.
        app().toggleFavorite(*m_account.shown().movies.at(0));
        QCOMPARE(home->count(), 4);
        QTRY_COMPARE(view.focused(), QStringLiteral("tonightLine0"));
        app().toggleFavorite(*m_account.shown().movies.at(0));
        QTRY_COMPARE(home->count(), 3);
        QTRY_COMPARE(view.focused(), QStringLiteral("tonightLine0"));
        const QList<std::pair<Qt::Key, const char *>> walk{
            {Qt::Key_Down, "tonightLine1"},    {Qt::Key_Down, "tonightLine2"},  {Qt::Key_Down, "tonightLine2"},
            {Qt::Key_Right, "tonightMain"},    {Qt::Key_Right, "tonightFavorite"},
            {Qt::Key_Left, "tonightMain"},     {Qt::Key_Left, "tonightLine2"},  {Qt::Key_Up, "tonightLine1"},
            {Qt::Key_Up, "tonightLine0"},      {Qt::Key_Up, "tonightDay1"},     {Qt::Key_Left, "tonightDay0"},
            {Qt::Key_Left, "tonightDay0"},     {Qt::Key_Right, "tonightDay1"},  {Qt::Key_Right, "tonightDay2"},
            {Qt::Key_Right, "tonightDay3"},    {Qt::Key_Right, "tonightDay3"}};
        for (const auto &[key, name] : walk) {
            view.press(key);
            QCOMPARE(view.focused(), QString::fromLatin1(name));
            if (QByteArray(name).startsWith("tonightLine"))
                QCOMPARE(home->currentLine(), QByteArray(name).back() - '0');
        }
        // Catch-up: the archive line has "From the start" between the two buttons.
        view.press(Qt::Key_Return);
        QCOMPARE(home->day(), 3);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("tonightLine0"));
        view.press(Qt::Key_Right);
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("tonightFromStart"));
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"open Channel 05: Earlier Quiz"});
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("tonightFavorite"));
        view.press(Qt::Key_Return);
        QVERIFY(app().isFavorite(*channel(5)));
        QCOMPARE(view.find(u"tonightFavorite"_qs)->property("semanticsLabel").toString(),
                 QStringLiteral("Remove from My List"));
        // Up from the chips leaves the home.
        findItem(view.home, u"tonightDay1"_qs)->forceActiveFocus();
        view.press(Qt::Key_Return);
        view.press(Qt::Key_Down);
        NavGuard::reset();
        view.press(Qt::Key_Return);
        QCOMPARE(m_routes.log.last(), QStringLiteral("open Channel 01"));
        findItem(view.home, u"tonightDay1"_qs)->forceActiveFocus();
        view.press(Qt::Key_Up);
        QCOMPARE(exits.size(), 1);
    }

    // Narrow: no panel, so Right stays on the line.
    void narrowKeys() {
        waitTask(app().loadGuide(false));
        LauncherView view(*m_account.f, QStringLiteral("tonight"), false, QSize(600, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("tonightLine0"));
        view.press(Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("tonightLine0"));
        view.press(Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("tonightLine1"));
        QCOMPARE(findItem(findItem(view.home, u"tonightLine1"_qs), u"tonightSubtitle"_qs)->property("text"),
                 QVariant(u"Channel 02 · 120 min"_qs));
    }

    // The home asks for the guide once, after its first frame, and shows it when it arrives.
    void loadsTheGuideOnce() {
        LauncherAccount account;
        account.xt.setList(XtreamList::Live, liveWithGuideIds());
        account.xt.server.route(QStringLiteral("/xmltv.php"), Reply::text(guideXml(evening()), "application/xml"));
        QVERIFY(account.start());
        QCOMPARE(account.xt.server.requestCount(QStringLiteral("/xmltv.php")), 0);
        LauncherView view(*account.f, QStringLiteral("tonight"), false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_VERIFY_WITH_TIMEOUT(account.app().guideLoaded(), 10000);
        QTRY_COMPARE(view.focused(), QStringLiteral("tonightLine0"));
        QCOMPARE(view.find(u"tonightDate"_qs)->property("text").toString(),
                 QStringLiteral("Saturday 14 March, 3 things lined up"));
        QCOMPARE(account.xt.server.requestCount(QStringLiteral("/xmltv.php")), 1);
    }
};

QTEST_MAIN(TstTonightHome)
#include "tst_tonight_home.moc"
