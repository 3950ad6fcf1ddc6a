// The rules of the action sheets (channel sheet, collections, programme sheet, quick look, detail
// kit), the navigation guard and the item router, and the sheets' view-models over a real
// application state showing the demo catalogue.
#include "app_state_fixture.h"
#include "details_loader.h"
#include "item_router.h"
#include "nav_guard.h"
#include "sheet_models.h"
#include "sheet_rules.h"
#include "util/clock.h"
#include "util/wait.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace kv;
using namespace kv::sheets;
using namespace std::chrono_literals;

namespace {

// Collects entry ids in list order, so each data row can compare a whole sheet against one
// expected QStringList.
QStringList ids(const QList<SheetEntry> &entries) {
    QStringList out;
    for (const SheetEntry &e : entries)
        out << e.id;
    return out;
}

// Returns the id of the first entry whose focus flag is set, or an empty string when none has it;
// the tests use it to check which entry a sheet opens on.
QString focused(const QList<SheetEntry> &entries) {
    for (const SheetEntry &e : entries)
        if (e.focus) return e.id;
    return {};
}

// Points into the given list, so the result is only usable while that list lives; it is nullptr
// when no entry has the id, and callers dereference it directly, so they rely on the id being
// there.
const SheetEntry *byId(const QList<SheetEntry> &entries, const QString &id) {
    for (const SheetEntry &e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Builds a bare item with only kind, id, name and an address made from a fixed prefix plus the id,
// so every id gets its own address.
MediaItem makeItem(MediaKind kind, const QString &id, const QString &name) {
    MediaItem i;
    i.kind = kind;
    i.id = id;
    i.name = name;
    i.url = QStringLiteral("http://tv.example/") + id;
    return i;
}

// Zurich: a fixed zone with summer time, so that local dates differ from UTC ones.
const QTimeZone kZone(QByteArrayLiteral("Europe/Zurich"));

// Turns a wall-clock time in kZone into epoch milliseconds, the unit the sheet rules take for
// starts, stops and now; every time in the rows below is therefore local, not UTC.
qint64 at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), kZone).toMSecsSinceEpoch();
}

// Routes that only record.
struct RecordingRoutes : ItemRoutes {
    // One line per route call, in call order, so a test can compare the exact sequence the router
    // produced, including calls it did not make.
    QStringList log;
    // Stays empty until play is called, which lets a test tell a play apart from any other route.
    std::optional<PlayRequest> played;
    ItemList queue; // the last page's queue
    // Logs the page as its integer value, then the item id and the queue size: "page 2 a 2" reads
    // as page value 2, item a, a queue of two items.
    void openPage(ItemPage page, const MediaItem &item, const ItemList &q) override {
        log << QStringLiteral("page %1 %2 %3").arg(int(page)).arg(item.id).arg(q.size());
        queue = q;
    }
    void openChannelPage(const MediaItem &channel) override {
        log << QStringLiteral("channel ") + channel.id;
    }
    // Keeps the whole request as well as a log line, so tests can read its fields such as the
    // start position or the watchPage choice.
    void play(const PlayRequest &r) override {
        played = r;
        log << QStringLiteral("play ") + r.item.id;
    }
    void message(const QString &text) override { log << QStringLiteral("message ") + text; }
};

} // namespace

// Each slot is a QtTest case; a slot ending in _data feeds rows to the slot of the same name
// without the suffix, which reads the columns back with QFETCH.
class TestSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row describes one channel sheet through details, favourite, pin position, pin count and
    // hasEdit, and lists the entry ids it must show, in order.
    void channelEntries_data() {
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<int>("position"); // -1: not pinned
        QTest::addColumn<int>("pinCount");
        QTest::addColumn<bool>("hasEdit");
        QTest::addColumn<QStringList>("expected");
        // Every row opened with details begins with these four ids; the trailing space lets the
        // row's own ids follow, and split on spaces turns the joined string into the expected
        // list.
        const QString base = QStringLiteral("details favourite collection rename ");
        QTest::newRow("plain") << true << false << -1 << 0 << false
                               << QString(base + u"pin hide").split(u' ');
        QTest::newRow("renamed, not pinned")
            << true << false << -1 << 0 << true << QString(base + u"pin hide reset").split(u' ');
        // With one pin no move entry appears; with three, the first gets only moveDown and the
        // last only moveUp. reset shows whenever the channel is pinned or hasEdit is set, and only
        // then.
        QTest::newRow("only pinned") << true << false << 0 << 1 << false
                                     << QString(base + u"unpin hide reset").split(u' ');
        QTest::newRow("first of three")
            << true << true << 0 << 3 << false << QString(base + u"unpin moveDown hide reset").split(u' ');
        QTest::newRow("middle of three") << true << false << 1 << 3 << false
                                         << QString(base + u"unpin moveUp moveDown hide reset").split(u' ');
        QTest::newRow("last of three")
            << true << false << 2 << 3 << true << QString(base + u"unpin moveUp hide reset").split(u' ');
        // With details false the details entry is gone, so the focus falls on favourite, the new
        // first entry.
        QTest::newRow("from the player")
            << false << false << -1 << 0 << false
            << QStringLiteral("favourite collection rename pin hide").split(u' ');
    }
    void channelEntries() {
        QFETCH(bool, details);
        QFETCH(bool, favourite);
        QFETCH(int, position);
        QFETCH(int, pinCount);
        QFETCH(bool, hasEdit);
        QFETCH(QStringList, expected);
        const QList<SheetEntry> e =
            sheets::channelEntries({details, favourite, position >= 0, position, pinCount, hasEdit});
        QCOMPARE(ids(e), expected);
        QCOMPARE(byId(e, u"favourite"_qs)->title,
                 favourite ? u"Remove from My list"_qs : u"Add to My list"_qs);
        QCOMPARE(byId(e, u"favourite"_qs)->icon, favourite ? u"star"_qs : u"star_border"_qs);
        // Whatever entries a row has, the focus is always on the first of them.
        QCOMPARE(focused(e), expected.first());
        for (const SheetEntry &x : e) // only leaving entries close first
            QCOMPARE(x.closesFirst, x.id == u"details" || x.id == u"hide" || x.id == u"reset");
    }

    // submittedName trims the ends and then caps at 30 characters, so 40 x's give 30 and blanks
    // only give an empty name. clockText leaves out the hour field under an hour; once hours show,
    // minutes and seconds are padded to two digits: 1 h 2 min 5 s gives 1:02:05.
    void texts() {
        // The flag false gives an empty line even when a provider name is known.
        QCOMPARE(providerNameLine(false, u"BBC One HD"_qs), QString());
        QCOMPARE(providerNameLine(true, u"BBC One HD"_qs), u"Provider name: BBC One HD"_qs);
        QCOMPARE(itemCountText(0), u"0 items"_qs);
        QCOMPARE(itemCountText(1), u"1 item"_qs);
        QCOMPARE(itemCountText(12), u"12 items"_qs);
        QCOMPARE(submittedName(u"  Friday night  "_qs), u"Friday night"_qs);
        QCOMPARE(submittedName(QString(40, u'x')), QString(30, u'x'));
        QCOMPARE(submittedName(u"   "_qs), QString());
        QCOMPARE(clockText(4min + 7s), u"4:07"_qs);
        QCOMPARE(clockText(1h + 2min + 5s), u"1:02:05"_qs);
        QCOMPARE(clockText(0ms), u"0:00"_qs);
    }

    // Headings go by local calendar day: the local day of now gives Today, the next one Tomorrow,
    // the one before Yesterday, and other days a weekday with day/month.
    void dayHeading_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("expected");
        // now: Saturday 14 June 2025, 23:30 in Zurich (21:30 UTC)
        QTest::newRow("today") << at(2025, 6, 14, 0, 5) << u"Today"_qs;
        // At 00:01 local it is 22:01 UTC, still the UTC day of now (21:30 UTC); counting days in
        // UTC would call it Today, so this row checks that the zone is applied.
        QTest::newRow("just after midnight") << at(2025, 6, 15, 0, 1) << u"Tomorrow"_qs;
        QTest::newRow("yesterday") << at(2025, 6, 13, 23, 59) << u"Yesterday"_qs;
        QTest::newRow("three days ahead") << at(2025, 6, 17, 20, 0) << u"Tue 17/6"_qs;
        QTest::newRow("a week back") << at(2025, 6, 7, 12, 0) << u"Sat 7/6"_qs;
    }
    void dayHeading() {
        QFETCH(qint64, start);
        QFETCH(QString, expected);
        // Now and the zone are passed in, so the result does not depend on the machine's clock or
        // time zone.
        QCOMPARE(sheets::dayHeading(start, at(2025, 6, 14, 23, 30), kZone), expected);
    }

    // Now is 21:00 local; the rows cover a programme on now, one upcoming, one ended within the
    // archive, one ended too long ago and one on a channel without catch-up.
    void programmeSheet_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<bool>("canCatchUp");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("lastSubtitle");
        // 20:00 to 21:30 contains 21:00, so the programme is on now: its duration, 90 min, is stop
        // minus start in minutes, and the info line ends with "on now".
        QTest::newRow("on now, with catch-up")
            << at(2025, 6, 14, 20, 0) << at(2025, 6, 14, 21, 30) << true << true
            << u"Arte  ·  Today  20:00 to 21:30  ·  90 min  ·  on now"_qs
            << QStringList{u"Watch from the start"_qs, u"Watch live"_qs} << QString();
        QTest::newRow("upcoming") << at(2025, 6, 14, 22, 0) << at(2025, 6, 14, 22, 45) << false << true
                                  << u"Arte  ·  Today  22:00 to 22:45  ·  45 min"_qs
                                  << QStringList{u"Remind me"_qs, u"Watch Arte now"_qs} << QString();
        QTest::newRow("ended, in the archive")
            << at(2025, 6, 14, 8, 0) << at(2025, 6, 14, 9, 0) << true << true
            << u"Arte  ·  Today  08:00 to 09:00  ·  60 min"_qs << QStringList{u"Watch from the archive"_qs}
            << u"The provider keeps 1 day of Arte"_qs;
        // Three columns drive the archive rows: catchUp from freezeProgramme, canCatchUp from the
        // channel, and the days-kept argument of 1, which reaches the subtitle as "1 days" in this
        // row.
        QTest::newRow("ended, too old")
            << at(2025, 6, 10, 8, 0) << at(2025, 6, 10, 9, 0) << false << true
            << u"Arte  ·  Tue 10/6  08:00 to 09:00  ·  60 min"_qs << QStringList{u"Watch Arte now"_qs}
            << u"This programme is older than the 1 days the provider keeps"_qs;
        // A 40-second programme gets no duration part at all in its info line, and its start and
        // stop both read 09:00.
        QTest::newRow("ended, no catch-up, 40 s")
            << at(2025, 6, 14, 9, 0) << at(2025, 6, 14, 9, 0, 40) << false << false
            << u"Arte  ·  Today  09:00 to 09:00"_qs << QStringList{u"Watch Arte now"_qs}
            << u"This channel has no catch-up"_qs;
    }
    void programmeSheet() {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(bool, catchUp);
        QFETCH(bool, canCatchUp);
        QFETCH(QString, info);
        QFETCH(QStringList, titles);
        QFETCH(QString, lastSubtitle);
        const qint64 now = at(2025, 6, 14, 21, 0);
        const Programme p{u"News"_qs, start, stop, std::nullopt};
        // freezeProgramme reads now once and decides on now, ended or upcoming, exactly one of
        // them, as the next check shows.
        const ProgrammeState s = freezeProgramme(p, now, catchUp, true);
        QCOMPARE(int(s.onNow) + int(s.ended) + int(s.upcoming), 1);
        QCOMPARE(programmeInfoLine(u"Arte"_qs, p, s, now, kZone), info);
        // The 1 is the number of days the provider keeps, shown in the archive subtitles; {}
        // leaves the reminder argument at its default.
        const QList<SheetEntry> rows = programmeRows(s, u"Arte"_qs, p, 1, canCatchUp, {}, kZone);
        QStringList got;
        for (const SheetEntry &r : rows)
            got << r.title;
        QCOMPARE(got, titles);
        QVERIFY(rows.first().focus); // the first row holds the focus
        // Only rows with a non-empty expectation check the last subtitle.
        if (!lastSubtitle.isEmpty()) QCOMPARE(rows.last().subtitle, lastSubtitle);
    }

    // Without a reminder the first row offers one and names its lead time and the start in 12-hour
    // form; once a reminder exists, the row offers to remove it and names its own lead time.
    void programmeReminderRow() {
        const qint64 now = at(2025, 6, 14, 21, 0);
        const Programme p{u"Film"_qs, at(2025, 6, 14, 22, 0), at(2025, 6, 14, 23, 0), std::nullopt};
        const ProgrammeState s = freezeProgramme(p, now, false, false);
        const auto without = programmeRows(s, u"Arte"_qs, p, 3, true, {false, 10}, kZone);
        QCOMPARE(without.first().subtitle, u"A notification 10 min before 10:00 PM"_qs);
        const auto with = programmeRows(s, u"Arte"_qs, p, 3, true, {true, 5}, kZone);
        QCOMPARE(with.first().title, u"Remove the reminder"_qs);
        QCOMPARE(with.first().subtitle, u"You will be told 5 min before it starts"_qs);
        // Frozen a day before its start with 2 days kept, the second row's subtitle uses the
        // plural "days".
        QCOMPARE(programmeRows(freezeProgramme(p, at(2025, 6, 13, 21, 0), true, true), u"Arte"_qs, p, 2, true,
                               {}, kZone)
                     .at(1)
                     .subtitle,
                 u"The provider keeps 2 days of Arte"_qs);
        // With the first flag false, reminderAddedMessage reports that the programme has already
        // started instead of confirming; with it true, the start shows in 24-hour form.
        QCOMPARE(reminderAddedMessage(false, true, p.start, true, kZone),
                 u"That programme has already started"_qs);
        QCOMPARE(reminderAddedMessage(true, true, p.start, true, kZone), u"Reminder set for 22:00"_qs);
    }

    // Provider ratings of 0 and 0.0 count as no rating; when film data is present, its facts
    // replace what comes from the item.
    void peekFacts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("itemRating");
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<QStringList>("expected");
        // 155 minutes reads 2h 35m, 7.84 shows as 7.8, and 2021 from the film data replaces the
        // 1999 in the name; the provider's 6.1 is not shown.
        QTest::newRow("film with film data")
            << int(MediaKind::movie) << u"6.1"_qs << true
            << QStringList{u"2021"_qs, u"2h 35m"_qs, u"★ 7.8"_qs, u"PG-13"_qs};
        QTest::newRow("rating 0") << int(MediaKind::movie) << u"0"_qs << false << QStringList{u"1999"_qs};
        QTest::newRow("rating 0.0") << int(MediaKind::movie) << u"0.0"_qs << false << QStringList{u"1999"_qs};
        QTest::newRow("provider rating")
            << int(MediaKind::movie) << u"6.1"_qs << false << QStringList{u"1999"_qs, u"★ 6.1"_qs};
        // A series item gets a "Series" fact after the year instead of a rating.
        QTest::newRow("series") << int(MediaKind::series) << QString() << false
                                << QStringList{u"1999"_qs, u"Series"_qs};
    }
    void peekFacts() {
        QFETCH(int, kind);
        QFETCH(QString, itemRating);
        QFETCH(bool, withInfo);
        QFETCH(QStringList, expected);
        // The year 1999 expected in the rows without film data comes from the parenthesis in this
        // name.
        MediaItem item = makeItem(MediaKind(kind), u"7"_qs, u"The Matrix (1999)"_qs);
        if (!itemRating.isEmpty()) item.rating = itemRating;
        std::optional<TmdbInfo> info;
        if (withInfo) {
            info.emplace();
            info->year = u"2021"_qs;
            info->runtime = 155;
            info->voteAverage = 7.84;
            info->certification = u"PG-13"_qs;
        }
        QCOMPARE(sheets::peekFacts(item, info), expected);
    }

    // Compares button titles only; a resume position turns the first button into Resume with
    // clockText of that position, and the flags decide the list and watched labels.
    void peekButtons() {
        const auto labels = [](const QList<SheetEntry> &b) {
            QStringList out;
            for (const SheetEntry &e : b)
                out << e.title;
            return out;
        };
        QCOMPARE(labels(sheets::peekButtons({false, 1h + 2min + 5s, true, false, false})),
                 (QStringList{u"Resume 1:02:05"_qs, u"Full details"_qs, u"My list"_qs, u"Mark watched"_qs}));
        // The same shape with different flags makes the first button Play from start even though a
        // position is given.
        QCOMPARE(labels(sheets::peekButtons({false, 4min + 7s, false, false, true})).first(),
                 u"Play from start"_qs);
        QCOMPARE(
            labels(sheets::peekButtons({false, std::nullopt, true, true, true})),
            (QStringList{u"Watch again"_qs, u"Full details"_qs, u"In My list"_qs, u"Mark not watched"_qs}));
        // A series sheet shows only the episodes and mylist buttons, with the focus on episodes.
        const auto series = sheets::peekButtons({true, std::nullopt, true, true, false});
        QCOMPARE(ids(series), (QStringList{u"episodes"_qs, u"mylist"_qs}));
        QCOMPARE(focused(series), u"episodes"_qs);
    }

    // Initials take the first letter of the first and the last word, upper-cased, so a middle word
    // is dropped; runs of spaces, tabs and newlines count as one gap, and a name of blanks only
    // gives "?".
    void kit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one word") << u"ana"_qs << u"A"_qs;
        QTest::newRow("three words") << u"juan carlos ruiz"_qs << u"JR"_qs;
        QTest::newRow("blanks only") << u" \t "_qs << u"?"_qs;
        QTest::newRow("runs of blanks") << u"  zoë \n  saldaña "_qs << u"ZS"_qs;
    }
    void kit() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(initials(name), expected);
    }

    // Facts whose value is missing or blank are dropped, while kept values come back untrimmed, as
    // " 2021 " shows; a list with only blank facts gives an empty result.
    void factsTable() {
        QCOMPARE(shownFacts(
                     {{u"Year"_qs, u" 2021 "_qs}, {u"Director"_qs, std::nullopt}, {u"Country"_qs, u"  "_qs}}),
                 (QList<std::pair<QString, QString>>{{u"Year"_qs, u" 2021 "_qs}}));
        QVERIFY(shownFacts({{u"Year"_qs, QString()}}).isEmpty());
    }

    // NavGuard keeps static state, so reset comes first; it reads time through the clock that
    // ScopedClock installs, which makes the 700 ms window testable without waiting.
    void navGuard() {
        ManualClock c(1000);
        ScopedClock scoped(c);
        NavGuard::reset();
        QVERIFY(NavGuard::allow());
        // 699 ms after the allowed press at 1000 is still inside the window.
        c.advance(699);
        QVERIFY(!NavGuard::allow());
        c.advance(1); // 700 ms after the last allowed one, not after the refused one
        QVERIFY(NavGuard::allow());
        c.jumpWallTime(-3600'000); // the wall time going back changes nothing
        // After the wall-clock jump still no time has passed since the allowed press at 1700, so
        // the press is refused.
        QVERIFY(!NavGuard::allow());
        ManualClock restarted(0); // a stopwatch that went back
        ScopedClock again(restarted);
        // This clock reads 0, below the last allowed 1700, and the guard allows at once instead of
        // waiting for a gap.
        QVERIFY(NavGuard::allow());
    }

    // A live item goes to the watch page only with the first flag set and the second clear; the
    // other live combinations shown go straight to the player.
    void routing() {
        QCOMPARE(pageFor(makeItem(MediaKind::series, u"1"_qs, u"S"_qs), true, false), ItemPage::seriesPage);
        QCOMPARE(pageFor(makeItem(MediaKind::movie, u"1"_qs, u"F"_qs), true, true), ItemPage::filmPage);
        QCOMPARE(pageFor(makeItem(MediaKind::live, u"1"_qs, u"C"_qs), false, false), ItemPage::player);
        QCOMPARE(pageFor(makeItem(MediaKind::live, u"1"_qs, u"C"_qs), true, true), ItemPage::player);
        QCOMPARE(pageFor(makeItem(MediaKind::live, u"1"_qs, u"C"_qs), true, false), ItemPage::watchPage);
        const MediaItemPtr a = kv::makeItem(makeItem(MediaKind::live, u"a"_qs, u"A"_qs));
        const MediaItemPtr f = kv::makeItem(makeItem(MediaKind::movie, u"f"_qs, u"F"_qs));
        const MediaItemPtr b = kv::makeItem(makeItem(MediaKind::live, u"b"_qs, u"B"_qs));
        // Only live items make the queue: a, f, b gives a and b.
        QCOMPARE(liveQueue(ItemList({a, f, b})).size(), 2);
        QCOMPARE(liveQueue(ItemList({a, f})).size(), 0); // fewer than two: no list
        MediaItem channel = makeItem(MediaKind::live, u"42"_qs, u"Arte"_qs);
        // A catch-up item is a movie whose id joins the channel id with the programme start in ms,
        // and whose name joins channel and programme names.
        const MediaItem replay =
            catchUpItem(channel, Programme{u"News"_qs, 1718000000000, 1718003600000, {}});
        QCOMPARE(replay.id, u"catchup_42_1718000000000"_qs);
        QCOMPARE(replay.name, u"Arte: News"_qs);
        QCOMPARE(replay.kind, MediaKind::movie);

        // The clock starts at 0 and the guard is reset, so the first openItem passes.
        ManualClock c(0);
        ScopedClock scoped(c);
        NavGuard::reset();
        RecordingRoutes routes;
        ItemRouter router(nullptr);
        router.setRoutes(&routes);
        router.openItem(*a, ItemList({a, f, b}));
        router.openItem(*f); // a second press at once is refused
        c.advance(700);
        router.openItem(*f);
        // The refused press leaves no log line; the first line shows the film dropped from a's
        // queue, and the film opened without a list gets a queue of 0.
        QCOMPARE(routes.log, (QStringList{u"page 2 a 2"_qs, u"page 1 f 0"_qs}));
        // Another 700 ms so the catch-up call passes the guard too.
        c.advance(700);
        router.openCatchUp(channel, Programme{u"News"_qs, 0, 1, {}}); // no address
        // The missing address is reported through message, not play.
        QCOMPARE(routes.log.last(), u"message This channel has no catch-up."_qs);
    }

    // The queue of a channel is the list it was picked from, shared rather than copied whenever
    // that list holds channels only (a library's live list may hold a million); a mixed list gives
    // a list of its channels, a list with fewer than two channels none.
    void liveQueueShares_data() {
        QTest::addColumn<QString>("kinds"); // l: a channel, m: a film, in list order
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("shared");
        QTest::newRow("channels only") << "llll" << 4 << true;
        QTest::newRow("two channels") << "ll" << 2 << true;
        QTest::newRow("films among them") << "lmlml" << 3 << false;
        QTest::newRow("a film first") << "mll" << 2 << false;
        QTest::newRow("one channel") << "l" << 0 << false;
        QTest::newRow("one channel and films") << "mlm" << 0 << false;
    }
    void liveQueueShares() {
        QFETCH(QString, kinds);
        QFETCH(int, size);
        QFETCH(bool, shared);
        // Item ids are positions, so letter i of kinds describes item i.
        ItemList::Vector items;
        for (qsizetype i = 0; i < kinds.size(); ++i)
            items.push_back(kv::makeItem(makeItem(kinds.at(i) == u'l' ? MediaKind::live : MediaKind::movie,
                                                  QString::number(i), QStringLiteral("Item %1").arg(i))));
        const ItemList list(items);
        const ItemList queue = liveQueue(list);
        QCOMPARE(int(queue.size()), size);
        // sameAs checks that the queue is the very list given; rows with films expect a new list
        // holding only the channels.
        QCOMPARE(queue.sameAs(list), shared);
        for (const MediaItemPtr &i : queue)
            QCOMPARE(i->kind, MediaKind::live);

        // Through the router, the way the live tab and the shell's resume hand the whole list.
        NavGuard::reset();
        RecordingRoutes routes;
        ItemRouter router(nullptr);
        router.setRoutes(&routes);
        // Every row has at least one 'l', so the router is always handed a channel from the list.
        const qsizetype first = kinds.indexOf(u'l');
        router.openItem(*list.at(first), list);
        QCOMPARE(int(routes.queue.size()), size);
        QCOMPARE(routes.queue.sameAs(list), shared);
    }

    // Playing a channel of the library keeps one live list: the queue handed to the player is
    // the shown catalogue's own list, not a copy of it.
    void playerQueueIsTheLibrarysList() {
        test::StateFixture f;
        // waitTask blocks until the demo source is active, after which shown() holds its
        // catalogue.
        waitTask(f.app->activate(AppState::demoSource()));
        const CatalogPtr shown = f.app->shown();
        QVERIFY(shown->live.size() >= 2);
        NavGuard::reset();
        RecordingRoutes routes;
        ItemRouter router(nullptr);
        // The router is given the application and settings states here, so it routes against the
        // fixture's state.
        router.setStates(f.app.get(), f.settings.get());
        router.setRoutes(&routes);
        // Opens the second channel with the catalogue's whole live list as its queue.
        router.openItem(*shown->live.at(1), shown->live);
        QCOMPARE(routes.log.size(), 1);
        // shown() is read again after the route, so the check is against the live list the
        // catalogue holds then.
        QVERIFY(routes.queue.sameAs(f.app->shown()->live));
    }

    // A film or an episode goes to the watch page when the setting asks for it and TV mode is off;
    // a past programme never does. An episode's records reach the full-screen player as their items.
    void playMediaChoosesThePage_data() {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<bool>("watchPage");
        QTest::newRow("setting on") << true << false << false << true;
        QTest::newRow("setting off") << false << false << false << false;
        QTest::newRow("TV mode") << true << true << false << false;
        QTest::newRow("catch-up") << true << false << true << false;
    }
    void playMediaChoosesThePage() {
        QFETCH(bool, setting);
        QFETCH(bool, tv);
        QFETCH(bool, catchUp);
        test::StateFixture f;
        // The watchPage setting is written before the router is built, so the router reads it on
        // play.
        f.settings->set(QStringLiteral("watchPage"), Json(setting));
        NavGuard::reset();
        RecordingRoutes routes;
        ItemRouter router(nullptr);
        router.setStates(f.app.get(), f.settings.get());
        router.setRoutes(&routes);
        router.setTvMode(tv);
        const MediaItem series = makeItem(MediaKind::series, u"s"_qs, u"Show"_qs);
        const MediaItemPtr e1 = kv::makeItem(makeItem(MediaKind::movie, u"e1"_qs, u"One"_qs));
        const MediaItemPtr e2 = kv::makeItem(makeItem(MediaKind::movie, u"e2"_qs, u"Two"_qs));
        // The row's catchUp flag and a 1500 ms start go in the request; the series and episode
        // records follow below.
        PlayRequest request{e2->name, u"http://127.0.0.1:1/e2"_qs, *e2, std::chrono::milliseconds(1500), catchUp};
        request.series = series;
        request.watchEpisodes = {WatchEpisode{Episode{}, e1}, WatchEpisode{Episode{}, e2}};
        router.play(request);
        QVERIFY(routes.played);
        // QTEST compares against the watchPage column of the current row.
        QTEST(routes.played->watchPage, "watchPage");
        QCOMPARE(routes.played->at, std::chrono::milliseconds(1500));
        QCOMPARE(routes.played->series->id, u"s"_qs);
        // The two episode records arrive as two items in their order, so e2 is second.
        QCOMPARE(routes.played->episodes.size(), 2);
        QCOMPARE(routes.played->episodes.at(1)->id, u"e2"_qs);
    }

    // --- the view-models over the demo catalogue

    void channelSheetModel() {
        // The first channel of the demo catalogue stands as the sheet's item.
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr channel = f.app->shown()->live.at(0);
        ChannelSheetModel m;
        m.setStates(f.app.get(), f.settings.get());
        m.setItem(channel);
        // The spy is made before any act, so its size counts every close the sheet asked for.
        QSignalSpy closing(&m, &SheetModelBase::closeRequested);
        QVERIFY(!ids(m.entryList()).contains(u"reset"_qs));
        m.act(u"pin"_qs); // stays open; the entry turns into "Unpin"
        QCOMPARE(closing.size(), 0);
        QVERIFY(ids(m.entryList()).contains(u"unpin"_qs));
        QVERIFY(ids(m.entryList()).contains(u"reset"_qs));
        // Without a rename the provider line is empty.
        QVERIFY(m.providerLine().isEmpty());
        m.act(u"favourite"_qs);
        QCOMPARE(byId(m.entryList(), u"favourite"_qs)->title, u"Remove from My list"_qs);
        // Renaming closes the sheet once and then shows the provider's own name.
        m.rename(u"My channel"_qs);
        QCOMPARE(closing.size(), 1);
        QCOMPARE(m.providerLine(), u"Provider name: "_qs + channel->name);
        m.rename(QString()); // an empty name removes the rename
        QVERIFY(m.providerLine().isEmpty());
        // Rename closed once and the empty rename once more, so reset is the third close.
        m.act(u"reset"_qs);
        QCOMPARE(closing.size(), 3);
        // Reset also unpins the channel pinned above.
        QVERIFY(!f.app->isPinned(channel->key()));
    }

    void collectionsSheetModel() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr film = f.app->shown()->movies.at(0);
        CollectionsSheetModel m;
        m.setStates(f.app.get(), f.settings.get());
        m.setItem(film);
        // The heading quotes the item's name.
        QCOMPARE(m.heading(), u"Add \""_qs + film->name + u"\" to"_qs);
        QVERIFY(m.rows().isEmpty());
        // create returns an error text, empty on success; the new collection is trimmed, ticked
        // and holds the film.
        QCOMPARE(m.create(u"  Friday  "_qs), QString());
        QVariantMap row = m.rows().at(0).toMap();
        QCOMPARE(row.value(u"name"_qs).toString(), u"Friday"_qs);
        QVERIFY(row.value(u"ticked"_qs).toBool());
        QCOMPARE(row.value(u"subtitle"_qs).toString(), u"1 item"_qs);
        QSignalSpy messages(&m, &SheetModelBase::message);
        // Names clash regardless of case, so FRIDAY is refused; the error is both returned and
        // emitted through message.
        QCOMPARE(m.create(u"FRIDAY"_qs), u"That name is taken."_qs);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(m.create(u"   "_qs), QString()); // dropped without a message
        QCOMPARE(m.rows().size(), 1);
        // Toggling by name takes the film out again, so its count drops to 0.
        m.toggle(u"Friday"_qs);
        row = m.rows().at(0).toMap();
        QVERIFY(!row.value(u"ticked"_qs).toBool());
        QCOMPARE(row.value(u"subtitle"_qs).toString(), u"0 items"_qs);
    }

    void programmeSheetModel() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr channel = f.app->shown()->live.at(0);
        // Now is 21:00 and the programme starts at 21:05, so the sheet opens on an upcoming
        // programme.
        ManualClock c(at(2025, 6, 14, 21, 0));
        ScopedClock scoped(c);
        ProgrammeSheetModel m;
        m.setStates(f.app.get(), f.settings.get());
        m.open(channel,
               Programme{u"Late film"_qs, at(2025, 6, 14, 21, 5), at(2025, 6, 14, 23, 0), std::nullopt});
        c.advance(10 * 60'000); // the programme has started meanwhile: the sheet keeps its state
        QVERIFY(m.state().upcoming);
        QCOMPARE(ids(m.rowList()).first(), u"reminder"_qs);
        // The programme was given no description, so the sheet shows this fallback text.
        QCOMPARE(m.description(), u"The guide has no description for this programme."_qs);
        RecordingRoutes routes;
        // The shared router instance is pointed at local routes, so it must be cleared before
        // routes goes out of scope, as the last line does.
        ItemRouter::instance().setRoutes(&routes);
        QSignalSpy closing(&m, &SheetModelBase::closeRequested);
        // The clock is past the start by now, so setting the reminder closes the sheet and the
        // router reports that it has already started; QTRY_COMPARE waits, as the message may come
        // after act returns.
        m.act(u"reminder"_qs);
        QCOMPARE(closing.size(), 1);
        QTRY_COMPARE(routes.log, QStringList{u"message That programme has already started"_qs});
        ItemRouter::instance().setRoutes(nullptr);
    }

    void peekSheetModel() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr film = f.app->shown()->movies.at(0);
        // A saved position of 1:02:05 within 2 h is what the Resume button shows below.
        f.app->savePosition(*film, 1h + 2min + 5s, 2h);
        // The guard's press is checked at 5000 ms, 5300 is refused, and 6000 is the first later
        // press allowed.
        ManualClock c(5000);
        ScopedClock scoped(c);
        NavGuard::reset();
        RecordingRoutes routes;
        ItemRouter::instance().setRoutes(&routes);
        PeekSheetModel m;
        m.setStates(f.app.get(), f.settings.get());
        m.setItem(film);
        QTRY_VERIFY(m.load()->finished()); // no film data key, no provider information
        QCOMPARE(m.plot(), film->plot.value_or(u"No description from your provider."_qs));
        QCOMPARE(m.buttonList().first().title, u"Resume 1:02:05"_qs);
        QVERIFY(NavGuard::allow()); // the press that opened the sheet
        c.advance(300);
        m.act(u"play"_qs); // too soon: nothing
        QVERIFY(routes.log.isEmpty());
        // At 6000 ms, 1000 ms after the allowed press at 5000, play passes the guard.
        c.advance(700);
        QSignalSpy closing(&m, &SheetModelBase::closeRequested);
        m.act(u"play"_qs);
        QCOMPARE(closing.size(), 1);
        QVERIFY(routes.played);
        // The play request starts at the saved position.
        QCOMPARE(routes.played->at, std::optional<std::chrono::milliseconds>(1h + 2min + 5s));
        m.act(u"watched"_qs);
        // Acting on watched marks the film as watched in the application state.
        QVERIFY(f.app->isWatched(*film));
        ItemRouter::instance().setRoutes(nullptr);
    }
};

// QTEST_MAIN builds the application object and runs every slot of TestSheets in order.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
