// A live channel's page: the 12-hour clock it writes every time in, the day's programmes it lists
// on the test clock (from 3 hours back to 24 hours ahead, at most 48; what is on now and next),
// the quality label of a name, and the page itself as the channel sheet's "Channel details"
// opens it over the demo catalogue.
#include "app_state_fixture.h"
#include "channel_page_model.h"
#include "channel_rules.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "sheet_models.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "util/clock.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace kv;
using namespace kv::channel;

namespace {

constexpr qint64 kMin = 60'000;
constexpr qint64 kHour = 60 * kMin;
// 14 June 2025, 20:00 UTC.
const qint64 kNow = QDateTime(QDate(2025, 6, 14), QTime(20, 0), QTimeZone::utc()).toMSecsSinceEpoch();

// Builds a guide entry from a title and start and stop times in epoch milliseconds, leaving the
// fourth field empty; the day-window tests only look at titles and times.
Programme programme(const QString &title, qint64 start, qint64 stop) {
    return Programme{title, start, stop, std::nullopt};
}

// Keeps list order and duplicates, so a comparison checks both which programmes were kept and
// their order.
QStringList titles(const ProgrammeList &list) {
    QStringList out;
    for (const Programme &p : list)
        out << p.title;
    return out;
}

// Writes an instant as a UTC XMLTV timestamp with an explicit offset; for example, kNow becomes
// "20250614200000 +0000".
QByteArray xmltvTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(u"yyyyMMddhhmmss"_qs).toLatin1() +
           " +0000";
}

// Every entry is tied to the guide channel id "one". The desc element is written only when a
// description is given, so entries without one have no desc at all.
QByteArray xmltvProgramme(qint64 start, qint64 stop, const QByteArray &title, const QByteArray &desc = {}) {
    return "<programme start=\"" + xmltvTime(start) + "\" stop=\"" + xmltvTime(stop) +
           "\" channel=\"one\"><title>" + title + "</title>" + (desc.isEmpty() ? QByteArray() : "<desc>" + desc + "</desc>") +
           "</programme>";
}

// Reads one named field from each row map. A row without that field gives an empty string, which
// the check on the quality field of similar rows relies on.
QStringList column(const QVariantList &rows, const QString &name) {
    QStringList out;
    for (const QVariant &v : rows)
        out << v.toMap().value(name).toString();
    return out;
}

// Routes that only record.
struct RecordingRoutes : ItemRoutes {
    // Gets one entry per route call, in call order, so tests can count calls and check which route
    // was taken.
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &) override {
        log << QStringLiteral("page %1 %2").arg(int(page)).arg(item.name);
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel "_qs + channel.name; }
    void play(const PlayRequest &r) override { log << u"play "_qs + r.item.name; }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

// Facts are [label, value] rows, and the first row with a matching label wins. "<absent>" marks a
// missing row, so it cannot be confused with a row that exists but has an empty value.
QString factValue(const QVariantList &facts, const QString &label) {
    for (const QVariant &v : facts) {
        const QVariantList row = v.toList();
        if (row.value(0).toString() == label) return row.value(1).toString();
    }
    return u"<absent>"_qs;
}

} // namespace

class TestChannelPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each hour is given in UTC on 14 June 2025, and the zone then moves it. Etc/GMT-2 is UTC+2,
    // so 19:00 UTC reads 9:00 PM. Zurich in June is on UTC+2, so 23:30 UTC becomes 1:30 AM on the
    // next day. Hour 0 reads 12 AM and hour 12 reads 12 PM.
    void clock12_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("hour"); // UTC
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("expected");
        QTest::newRow("just after midnight") << u"UTC"_qs << 0 << 5 << u"12:05 AM"_qs;
        QTest::newRow("morning, no leading zero") << u"UTC"_qs << 9 << 30 << u"9:30 AM"_qs;
        QTest::newRow("noon") << u"UTC"_qs << 12 << 0 << u"12:00 PM"_qs;
        QTest::newRow("one minute before noon") << u"UTC"_qs << 11 << 59 << u"11:59 AM"_qs;
        QTest::newRow("one in the afternoon") << u"UTC"_qs << 13 << 7 << u"1:07 PM"_qs;
        QTest::newRow("last minute of the day") << u"UTC"_qs << 23 << 59 << u"11:59 PM"_qs;
        QTest::newRow("19:00 UTC two hours ahead") << u"Etc/GMT-2"_qs << 19 << 0 << u"9:00 PM"_qs;
        QTest::newRow("23:30 UTC in Zurich's summer") << u"Europe/Zurich"_qs << 23 << 30 << u"1:30 AM"_qs;
    }
    void clock12() {
        QFETCH(QString, zone);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, expected);
        const qint64 ms = QDateTime(QDate(2025, 6, 14), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
        const QTimeZone tz(zone.toLatin1());
        // An unknown zone id gives an invalid zone, so this check fails plainly instead of
        // comparing against a wrong offset.
        QVERIFY(tz.isValid());
        QCOMPARE(clockTime(ms, tz), expected);
    }

    // The page writes times in the device's zone (the tests run in UTC).
    void clockFollowsTheDevice() {
        // The instant is built from 00:05 in the system zone, so the expected text holds whatever
        // zone the machine runs in.
        const qint64 ms = QDateTime(QDate(2025, 6, 14), QTime(0, 5), QTimeZone::systemTimeZone()).toMSecsSinceEpoch();
        QCOMPARE(clockTime(ms), u"12:05 AM"_qs);
    }

    // Offsets are relative to kNow. Together the rows pin both edges of the window: a programme is
    // kept only if it stops more than 3 h before now and starts less than 24 h after. Rows at
    // exactly −3 h and +24 h are excluded.
    void dayWindow_data() {
        QTest::addColumn<qint64>("startFromNow");
        QTest::addColumn<qint64>("stopFromNow");
        QTest::addColumn<bool>("listed");
        QTest::newRow("ended 2 h 59 min ago") << -5 * kHour << -(2 * kHour + 59 * kMin) << true;
        QTest::newRow("ended exactly 3 h ago") << -5 * kHour << -3 * kHour << false;
        QTest::newRow("ended 3 h 1 min ago") << -5 * kHour << -(3 * kHour + kMin) << false;
        QTest::newRow("on now") << -kHour << kHour << true;
        QTest::newRow("starts in 23 h 59 min") << 23 * kHour + 59 * kMin << 25 * kHour << true;
        QTest::newRow("starts in exactly 24 h") << 24 * kHour << 25 * kHour << false;
    }
    void dayWindow() {
        QFETCH(qint64, startFromNow);
        QFETCH(qint64, stopFromNow);
        QFETCH(bool, listed);
        // The clock is fixed at kNow. While scoped is alive, kv::clock().nowMs() returns it, and
        // advance() moves it forward.
        ManualClock c(kNow);
        ScopedClock scoped(c);
        // The two decoys lie 30 h away on either side and are never listed, so the result is
        // either exactly "It" or empty.
        const ProgrammeList all{programme(u"Before"_qs, kNow - 30 * kHour, kNow - 29 * kHour),
                                programme(u"It"_qs, kNow + startFromNow, kNow + stopFromNow),
                                programme(u"After"_qs, kNow + 30 * kHour, kNow + 31 * kHour)};
        QCOMPARE(titles(dayProgrammes(all, kv::clock().nowMs())), listed ? QStringList{u"It"_qs} : QStringList{});
    }

    // Programme i runs from 19:00 + 20·i min to 19:00 + 20·(i+1) min. The last one ends at 15:00
    // the next day, so all 60 fall inside the window and only the cap of 48 trims them, keeping 0
    // to 47. Programme 2 stops at 20:00, exactly now, so it is not current. Programme 3 starts at
    // 20:00 and is on now, and 4 is next.
    void dayWindowKeepsTheFirst48() {
        ManualClock c(kNow);
        ScopedClock scoped(c);
        ProgrammeList all;
        for (int i = 0; i < 60; ++i)
            all << programme(QString::number(i), kNow - kHour + i * 20 * kMin, kNow - kHour + (i + 1) * 20 * kMin);
        const ProgrammeList day = dayProgrammes(all, kv::clock().nowMs());
        QCOMPARE(day.size(), 48);
        QCOMPARE(day.first().title, u"0"_qs);
        QCOMPARE(day.last().title, u"47"_qs);
        // On now: the one from 20:00 to 20:20; next: the one from 20:20.
        QCOMPARE(currentIndex(day, kv::clock().nowMs()), 3);
        QCOMPARE(nextIndex(day, kv::clock().nowMs()), 4);
        // The clock now reads 20:20, which is programme 3's stop, so the stop is excluded and 4
        // becomes current.
        c.advance(20 * kMin); // a stop is not "on now" any more
        QCOMPARE(currentIndex(day, kv::clock().nowMs()), 4);
    }

    // No clock is installed here; the instant is passed in. With a gap at kNow, currentIndex is −1
    // while nextIndex still returns the position of the first later start. At kNow + 3 h nothing
    // starts later, so nextIndex is −1.
    void nothingOnNow() {
        const ProgrammeList day{programme(u"Past"_qs, kNow - 2 * kHour, kNow - kHour),
                                programme(u"Later"_qs, kNow + kHour, kNow + 2 * kHour)};
        QCOMPARE(currentIndex(day, kNow), -1);
        QCOMPARE(nextIndex(day, kNow), 1);
        QCOMPARE(nextIndex(day, kNow + 3 * kHour), -1);
    }

    // The label comes from a quality word in the name: FHD gives Full HD, 720p gives HD, and 4K
    // and SD map to themselves. A name with no such word gives no value, which the test shows as
    // "-".
    void quality_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "-": none
        QTest::newRow("FHD") << u"News FHD"_qs << u"Full HD"_qs;
        QTest::newRow("no quality word") << u"News"_qs << u"-"_qs;
        QTest::newRow("720p") << u"News 720p"_qs << u"HD"_qs;
        QTest::newRow("4K") << u"Nature 4K"_qs << u"4K"_qs;
        QTest::newRow("SD") << u"Sport SD"_qs << u"SD"_qs;
    }
    void quality() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(qualityLabel(name).value_or(u"-"_qs), expected);
    }

    // "Channel details" of the channel sheet pushes the channel's page; the page follows the state.
    void openedFromTheChannelSheet() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        ItemRouter::instance().setRoutes(nullptr);
        // Lives for the whole test. The depth checks show that the "details" act pushes exactly
        // one page while it exists.
        ChannelRoute route(f.app.get());
        const MediaItemPtr channel = f.app->shown()->live.at(0);
        ChannelSheetModel sheet;
        sheet.setStates(f.app.get(), f.settings.get());
        sheet.setItem(channel);
        // The stack starts empty, so the single page counted after act() can only come from that
        // act.
        QCOMPARE(Pages::instance().depth(), 0);
        sheet.act(u"details"_qs);
        QCOMPARE(Pages::instance().depth(), 1);
        QCOMPARE(Pages::instance().data(Pages::instance().index(0), Pages::SourceRole).toUrl(),
                 ChannelPageModel::page());
        auto *page = qobject_cast<ChannelPageModel *>(Pages::instance().top());
        QVERIFY(page);
        QCOMPARE(page->channelKey(), channel->key());
        QCOMPARE(page->name(), channel->name);

        // The demo has no guide: no on-now block, no "From the start", no programmes.
        QVERIFY(!page->hasNow());
        QVERIFY(!page->canStartOver());
        QVERIFY(page->programmes().isEmpty());
        QCOMPARE(factValue(page->facts(), u"Name"_qs), channel->name);
        QCOMPARE(factValue(page->facts(), u"In My list"_qs), u"No"_qs);
        QCOMPARE(factValue(page->facts(), u"Pinned"_qs), QString());
        QCOMPARE(factValue(page->facts(), u"Last check"_qs), QString()); // never checked
        // An arch of 0 or below reads "Not kept by the provider". Any other value is shown as that
        // many days.
        QCOMPARE(factValue(page->facts(), u"Catch-up"_qs),
                 channel->arch < 1 ? u"Not kept by the provider"_qs : QString::number(channel->arch) + u" days"_qs);

        // Similar channels: the same category, never the channel itself, at most 18.
        QVERIFY(page->similar().size() <= ChannelPageModel::kSimilarMax);
        // Each similar row's key must resolve back to a live item in the same category that is not
        // the channel itself.
        for (const QVariant &v : page->similar()) {
            const MediaItemPtr other = f.app->_byKey(v.toMap().value(u"key"_qs).toString());
            QVERIFY(other);
            QCOMPARE(other->cat, channel->cat);
            QVERIFY(other->key() != channel->key());
        }

        // My list, a pin and a new name from the channel options show at once.
        page->toggleFavourite();
        QVERIFY(page->favourite());
        QCOMPARE(factValue(page->facts(), u"In My list"_qs), u"Yes"_qs);
        f.app->pinChannel(*channel);
        f.app->renameChannel(*channel, u"My news"_qs);
        QCOMPARE(factValue(page->facts(), u"Pinned"_qs), u"Yes"_qs);
        // After a rename, the item's own name stays the provider's and is shown as "Provider
        // name". The key does not change, so the page keeps following the same channel.
        QCOMPARE(factValue(page->facts(), u"Provider name"_qs), channel->name);
        QCOMPARE(page->name(), u"My news"_qs); // the page shows the new name at once
        QCOMPARE(page->channelKey(), channel->key());

        // From the player (details off) the sheet has no such entry; the tabs stay within 0..3.
        page->setTab(7);
        QCOMPARE(page->tab(), 3);
        // Emptying the stack leaves depth 0 for any test that uses Pages afterwards.
        Pages::instance().closeAll();
        QCOMPARE(Pages::instance().depth(), 0);
    }

    // A copy of the channel in another quality is listed under Other copies with its label;
    // Similar channels are the same category's first 18, in the library's order.
    void copiesAndSimilarChannels() {
        test::LoopbackServer web;
        // The library holds two News entries differing only in quality, 30 more News channels, and
        // one Sport channel that must never appear as similar.
        QByteArray list = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",News FHD\nhttp://l.test/n1.ts\n"
                          "#EXTINF:-1 group-title=\"News\",News 720p\nhttp://l.test/n2.ts\n";
        for (int i = 0; i < 30; ++i)
            list += "#EXTINF:-1 group-title=\"News\",Channel " + QByteArray::number(100 + i) + "\nhttp://l.test/c" +
                    QByteArray::number(i) + ".ts\n";
        list += "#EXTINF:-1 group-title=\"Sport\",Sport One\nhttp://l.test/s.ts\n";
        web.route(u"/lib.m3u"_qs, test::Reply::text(list));
        test::StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(u"Lib"_qs, web.url(u"/lib.m3u"_qs))));
        MediaItemPtr news;
        QStringList sameCategory;
        for (const MediaItemPtr &item : f.app->shown()->live)
            if (item->name.startsWith(u"News")) news = item;
        QVERIFY(news);
        for (const MediaItemPtr &item : f.app->shown()->live)
            if (item->cat == news->cat && item->key() != news->key()) sameCategory << item->name;
        // There are 30 other same-category live items. Similar must be exactly the first 18 of
        // them, in this order.
        QCOMPARE(sameCategory.size(), 30);
        ChannelPageModel page(f.app.get(), news);
        QCOMPARE(column(page.similar(), u"name"_qs), sameCategory.mid(0, 18));
        QCOMPARE(column(page.copies(), u"name"_qs), QStringList{u"News 720p"_qs});
        QCOMPARE(column(page.copies(), u"quality"_qs), QStringList{u"HD"_qs});
        // column() gives empty strings for rows with no quality field, so this passes whether the
        // field is missing or empty.
        QVERIFY(column(page.similar(), u"quality"_qs).join(QString()).isEmpty()); // not shown there
    }

    // Over a real guide on loopback: the day's rows and their marks, the on-now line, and what
    // tapping each does (a past one without catch-up nothing, the one on now plays the channel, a
    // future one asks for the programme sheet).
    void todayFromTheGuide() {
        ManualClock c(kNow);
        ScopedClock scoped(c);
        test::LoopbackServer web;
        // "Too old" stops 4 h before now, outside the 3-hour look-back, and is dropped. "Earlier"
        // stops 1 h before now and is kept, so three rows remain.
        const QByteArray guide = "<?xml version=\"1.0\"?><tv><channel id=\"one\"><display-name>One</display-name></channel>" +
                                 xmltvProgramme(kNow - 5 * kHour, kNow - 4 * kHour, "Too old") +
                                 xmltvProgramme(kNow - 2 * kHour, kNow - kHour, "Earlier") +
                                 xmltvProgramme(kNow - kHour, kNow + kHour, "Evening news", "The day in brief.") +
                                 xmltvProgramme(kNow + kHour, kNow + 2 * kHour, "Late film") + "</tv>";
        web.route(u"/g.xml"_qs, test::Reply::text(guide));
        // The playlist header points at the guide on the same loopback server. The entry's tvg-id
        // is "ONE" while the guide id is "one", yet its programmes are expected on the page. "Two"
        // shares the group only to show up under Similar.
        web.route(u"/lib.m3u"_qs,
                  test::Reply::text("#EXTM3U url-tvg=\"" + web.base().toUtf8() + "/g.xml\"\n"
                                    "#EXTINF:-1 tvg-id=\"ONE\" group-title=\"News\",One FHD\nhttp://l.test/1.ts\n"
                                    "#EXTINF:-1 group-title=\"News\",Two\nhttp://l.test/2.ts\n"));
        test::StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(u"Lib"_qs, web.url(u"/lib.m3u"_qs))));
        // The guide is loaded only after the source that names it has been added and awaited.
        waitTask(f.app->loadGuide());
        QVERIFY(f.app->guideLoaded());
        MediaItemPtr one;
        for (const MediaItemPtr &item : f.app->shown()->live)
            if (item->name == u"One FHD") one = item;
        QVERIFY(one);
        ChannelPageModel page(f.app.get(), one);
        QCOMPARE(column(page.programmes(), u"title"_qs),
                 (QStringList{u"Earlier"_qs, u"Evening news"_qs, u"Late film"_qs}));
        // The device clock is UTC, so the starts at 18:00, 19:00 and 21:00 read 6, 7 and 9 PM.
        QCOMPARE(column(page.programmes(), u"time"_qs), (QStringList{u"6:00 PM"_qs, u"7:00 PM"_qs, u"9:00 PM"_qs}));
        QCOMPARE(column(page.programmes(), u"mark"_qs), (QStringList{QString(), u"now"_qs, u"upcoming"_qs}));
        QVERIFY(page.hasNow());
        QCOMPARE(page.nowTitle(), u"Evening news"_qs);
        // The line is built from the current stop, followed by the next programme's title and
        // start.
        QCOMPARE(page.nowLine(), u"until 9:00 PM  ·  Next: Late film 9:00 PM"_qs);
        QCOMPARE(page.nowDescription(), u"The day in brief."_qs);
        QVERIFY(!page.canStartOver()); // a playlist has no catch-up
        QVERIFY(page.chips().contains(u"Full HD"_qs));
        QCOMPARE(factValue(page.facts(), u"Picture"_qs), u"Full HD"_qs);
        QCOMPARE(factValue(page.facts(), u"Guide id"_qs), u"ONE"_qs);
        QCOMPARE(column(page.similar(), u"name"_qs), QStringList{u"Two"_qs});

        RecordingRoutes routes;
        ItemRouter::instance().setRoutes(&routes);
        NavGuard::reset();
        QSignalSpy sheets(&page, &ChannelPageModel::programmeSheetRequested);
        // Tapping the past row with no catch-up returns an empty string, calls no route and emits
        // no signal.
        QCOMPARE(page.activateProgramme(0), QString());
        QVERIFY(routes.log.isEmpty());
        QCOMPARE(sheets.size(), 0);
        // The future row returns "sheet" and emits one signal. Its first argument is a map holding
        // that programme's title.
        QCOMPARE(page.activateProgramme(2), u"sheet"_qs);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first().first().toMap().value(u"title"_qs).toString(), u"Late film"_qs);
        // The current row returns "live" and makes exactly one route call, recorded through
        // openPage.
        QCOMPARE(page.activateProgramme(1), u"live"_qs);
        QCOMPARE(routes.log.size(), 1);
        QVERIFY(routes.log.first().startsWith(u"page "_qs));
        // routes is a local, so the router is cleared before routes goes out of scope and is
        // destroyed.
        ItemRouter::instance().setRoutes(nullptr);

        // An hour later the film is on now and the news has gone past.
        c.advance(kHour);
        // Emitting the app's changed signal by name comes before the page is read again.
        QMetaObject::invokeMethod(f.app.get(), "changed");
        QCOMPARE(page.nowTitle(), u"Late film"_qs);
        QCOMPARE(page.nowLine(), u"until 10:00 PM"_qs);
    }
};

// Supplies main(). Because TestChannelPage is a Q_OBJECT declared in this .cpp, the moc output is
// included at the end.
QTEST_MAIN(TestChannelPage)
#include "tst_channel_page.moc"
