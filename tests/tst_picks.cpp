// The picks of the Tonight, Matchday, Deck, Madlib, Playground and Console homes.
#include "picks/console_commands.h"
#include "picks/deck.h"
#include "picks/madlib.h"
#include "guide/matchday.h"
#include "picks/playground.h"
#include "guide/tonight.h"

#include <QtTest>
#include <ctime>

using namespace kv;

// Registers MadSentence with the meta-type system, which QTest::addColumn and QFETCH need for the
// madlib data column.
Q_DECLARE_METATYPE(kv::MadSentence)

namespace {
// All guide times here are milliseconds since the epoch, and durations are built from these
// constants: 3 * kHour is 10,800,000.
constexpr qint64 kMin = 60'000;
constexpr qint64 kHour = 60 * kMin;

// Builds a live channel item; an empty name becomes "Channel " plus the id, and the url is derived
// from the id, before makeItem turns the item into a MediaItemPtr.
MediaItemPtr channel(const QString &id, const QString &name = QString(), const QString &cat = QString()) {
    MediaItem m;
    m.id = id;
    m.name = name.isEmpty() ? QStringLiteral("Channel ") + id : name;
    m.kind = MediaKind::live;
    m.cat = cat;
    m.url = QStringLiteral("http://tv/") + id;
    return makeItem(std::move(m));
}

// Series get no url, every other kind gets one from the id. The rating is passed on exactly as
// written, so tests can feed forms such as "75" or "7.5/10".
MediaItemPtr title(const QString &id, MediaKind kind = MediaKind::movie, const QString &name = QString(),
                   const QString &cat = QString(), std::optional<QString> rating = std::nullopt) {
    MediaItem m;
    m.id = id;
    m.name = name.isEmpty() ? QStringLiteral("Title ") + id : name;
    m.kind = kind;
    m.cat = cat;
    m.rating = rating;
    if (kind != MediaKind::series) m.url = QStringLiteral("http://vod/") + id;
    return makeItem(std::move(m));
}

ItemList list(std::initializer_list<MediaItemPtr> items) {
    return ItemList(ItemList::Vector(items));
}

// End time is start plus the duration: prog(t, nowMs, 30) ends at nowMs + 1,800,000. The trailing
// field is left empty.
Programme prog(const QString &t, qint64 start, qint64 minutes) {
    return Programme{t, start, start + minutes * kMin, {}};
}

// A guide keyed by channel key.
struct Guide {
    // Programmes per channel key, kept in the order add was called; a channel never added looks up
    // as an empty list through value().
    QHash<QString, ProgrammeList> byKey;
    void add(const MediaItemPtr &ch, const Programme &p) { byKey[ch->key()].append(p); }
    // The returned function captures this, so it can only be used while the Guide is alive; every
    // test keeps its Guide in scope across the build calls that use the lookup.
    ProgrammesOf lookup() const {
        return [this](const MediaItem &ch) { return byKey.value(ch.key()); };
    }
};

// Sets the process time zone for a scope.
class ScopedTz {
public:
    // Saves the current TZ, sets the new one and calls tzset so local-time conversions use it; the
    // destructor puts the saved value back and calls tzset again.
    explicit ScopedTz(const char *tz) : m_old(qgetenv("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~ScopedTz() {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

// Entries from the guide show their programme title; entries without one, such as resumes and
// saved items, show the item's name.
QStringList titlesOf(const QList<TonightEntry> &entries) {
    QStringList out;
    for (const TonightEntry &e : entries)
        out << (e.programme ? e.programme->title : e.item->name);
    return out;
}

// Fixtures for tests that don't exercise catch-up or resume: no channel offers an archive, and no
// item has a saved position.
const CatchUpTest kNoReplay = [](const MediaItem &, const Programme &) { return false; };
const ResumeOf kNoResume = [](const MediaItem &) { return std::optional<qint64>(); };
} // namespace

class TestPicks : public QObject {
    Q_OBJECT

    // Friday 1 March 2024, 20:00 UTC (tests run in UTC); tonight ends 2 March 04:00.
    const QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(20, 0), Qt::UTC);
    // Members are initialised in declaration order, so now is already set when nowMs reads it.
    const qint64 nowMs = now.toMSecsSinceEpoch();

private Q_SLOTS:
    // ---- Tonight ----

    void tonightWithoutGuide_data() {
        QTest::addColumn<TonightDay>("day");
        QTest::addColumn<QStringList>("titles");
        // With an empty guide only items from recents and favourites can appear; the now row keeps
        // only the item that has a saved position.
        QTest::newRow("now: one resume, only with a position")
            << TonightDay::now << QStringList{"Started film"};
        QTest::newRow("tonight: two resumes, two saved")
            << TonightDay::tonight
            << QStringList{"Unstarted film", "Started film", "Saved series", "Saved film"};
        QTest::newRow("tomorrow: nothing") << TonightDay::tomorrow << QStringList{};
        QTest::newRow("catch-up: nothing") << TonightDay::catchUp << QStringList{};
    }
    void tonightWithoutGuide() {
        QFETCH(TonightDay, day);
        QFETCH(QStringList, titles);
        const MediaItemPtr unstarted = title("1", MediaKind::movie, QStringLiteral("Unstarted film"));
        const MediaItemPtr started = title("2", MediaKind::movie, QStringLiteral("Started film"));
        const MediaItemPtr third = title("3", MediaKind::movie, QStringLiteral("Third film"));
        const MediaItemPtr series = title("4", MediaKind::series, QStringLiteral("Saved series"));
        const MediaItemPtr savedFilm = title("5", MediaKind::movie, QStringLiteral("Saved film"));
        // recents holds a channel, the unstarted film twice and a third film. The tonight row
        // expects the two distinct films in recents order, with the duplicate counted once; the
        // third film and the channel are left out.
        const ItemList recents = list({channel("9"), unstarted, started, unstarted, third});
        // Among favourites, the started film is already listed as a resume and the channel is not
        // a title. The tonight row expects the series and the saved film, with title 6 left out.
        const ItemList favorites = list({channel("8"), started, series, savedFilm, title("6")});
        const ResumeOf resume = [&](const MediaItem &i) {
            // Only the started film reports a position (5000 ms), which makes it the one entry the
            // now row keeps.
            return i.key() == started->key() ? std::optional<qint64>(5000) : std::nullopt;
        };
        const Guide empty;
        // The shown list has one channel, but the empty guide gives it no programmes to pick.
        const auto entries = buildTonight(kNoReplay, list({channel("1")}), day, favorites, now,
                                          empty.lookup(), recents, resume);
        QCOMPARE(titlesOf(entries), titles);
        for (const TonightEntry &e : entries) {
            QVERIFY(!e.programme);
            QCOMPARE(e.reason, e.kind == TonightKind::resume ? QStringLiteral("You are partway through this.")
                                                             : QStringLiteral("You saved this to My List."));
            // Entries without a programme get a fixed label; the formatter's "x" never shows up in
            // it.
            QCOMPARE(tonightTimeLabel(e, [](const QDateTime &) { return QStringLiteral("x"); }),
                     QStringLiteral("Any time"));
        }
    }

    // Six fillers of equal score start later than a probe; the probe is picked only when it
    // scores at least as high as they do (ties go to the earlier start).
    void tonightScore_data() {
        // The fillers start between 23:30 and 23:35 UTC, later than the probe's 21:00 or 23:00
        // start. The rows imply that durations from 25 to 74 minutes score alike, 24 scores lower
        // and 75 higher, and 4 minutes is too short to be considered. The 23:00 row shows that a
        // later start does not lift a 24-minute probe.
        QTest::addColumn<qint64>("fillerMinutes");
        QTest::addColumn<qint64>("probeMinutes");
        QTest::addColumn<int>("probeStartHour"); // local (UTC) hour of the probe's start
        QTest::addColumn<bool>("probePicked");
        QTest::newRow("25 min equals 25 min") << qint64(25) << qint64(25) << 21 << true;
        QTest::newRow("24 min scores below 25 min") << qint64(25) << qint64(24) << 21 << false;
        QTest::newRow("4 min never a candidate") << qint64(25) << qint64(4) << 21 << false;
        QTest::newRow("75 min beats 74 min") << qint64(74) << qint64(75) << 21 << true;
        QTest::newRow("74 min equals 25 min") << qint64(74) << qint64(25) << 21 << true;
        QTest::newRow("24 min at 23:00 below 25 min") << qint64(25) << qint64(24) << 23 << false;
    }
    void tonightScore() {
        QFETCH(qint64, fillerMinutes);
        QFETCH(qint64, probeMinutes);
        QFETCH(int, probeStartHour);
        QFETCH(bool, probePicked);
        Guide g;
        QList<MediaItemPtr> shown;
        for (int i = 0; i < 6; ++i) {
            shown.append(channel(QString::number(i)));
            // Filler i starts 3 h 30 min plus i minutes after 20:00: filler 0 at 23:30, filler 5
            // at 23:35 UTC.
            g.add(shown.last(), prog(QStringLiteral("Filler %1").arg(i),
                                     nowMs + 3 * kHour + 30 * kMin + i * kMin, fillerMinutes));
        }
        const MediaItemPtr probeCh = channel("probe");
        shown.append(probeCh);
        // The probe starts at the row's UTC hour on now's date, for example 21:00 on 1 March.
        const qint64 probeStart =
            QDateTime(now.date(), QTime(probeStartHour, 0), Qt::UTC).toMSecsSinceEpoch();
        g.add(probeCh, prog(QStringLiteral("Probe"), probeStart, probeMinutes));
        const auto entries = buildTonight(kNoReplay, ItemList(ItemList::Vector(shown.begin(), shown.end())),
                                          TonightDay::tonight, {}, now, g.lookup(), {}, kNoResume);
        // Every row expects six entries from seven channels, so picking the probe leaves one
        // filler out. With the 4-minute probe, the six fillers make up the list alone.
        QCOMPARE(entries.size(), 6);
        QCOMPARE(titlesOf(entries).contains(QStringLiteral("Probe")), probePicked);
    }

    void tonightPicksAndReasons() {
        const MediaItemPtr fav = channel("fav"), recent = channel("recent"), a = channel("a"),
                           b = channel("b");
        Guide g;
        // Favourite channel: three high-scoring programmes, only two may be picked.
        g.add(fav, prog(QStringLiteral("Fav on now"), nowMs - 30 * kMin, 120));
        // Fav on now began at 19:30 and is on air; the two later programmes start at 22:00 and
        // 23:00.
        g.add(fav, prog(QStringLiteral("Fav later"), nowMs + 2 * kHour, 90));
        g.add(fav, prog(QStringLiteral("Fav latest"), nowMs + 3 * kHour, 90));
        // Recent show starts at 20:10 on the channel passed in as recents.
        g.add(recent, prog(QStringLiteral("Recent show"), nowMs + 10 * kMin, 30));
        // The same film on two plain channels: one pick.
        g.add(a, prog(QStringLiteral("The Big Match!"), nowMs + 61 * kMin, 100));
        // Differs from the title on channel a only in case, punctuation and spacing; the test
        // expects a single pick, the one on channel a at 21:01.
        g.add(b, prog(QStringLiteral("the big  match"), nowMs + 62 * kMin, 100));
        // Ended at 19:00, before now, so it is never picked.
        g.add(b, prog(QStringLiteral("Ended"), nowMs - 2 * kHour, 60));
        const auto entries = buildTonight(kNoReplay, list({a, b, recent, fav}), TonightDay::tonight,
                                          list({fav}), now, g.lookup(), list({recent}), kNoResume);
        // The expected order follows start times: the on-air favourite, then 20:10, 21:01 and
        // 22:00. Fav latest would be the third pick from the favourite channel and is left out.
        QCOMPARE(titlesOf(entries),
                 QStringList({"Fav on now", "Recent show", "The Big Match!", "Fav later"}));
        QCOMPARE(entries[0].kind, TonightKind::live);
        QCOMPARE(entries[0].reason, QStringLiteral("It is on now, on a channel in your favorites."));
        QCOMPARE(entries[1].kind, TonightKind::upcoming);
        QCOMPARE(entries[1].reason, QStringLiteral("On a channel you watched lately."));
        // 61 minutes until the start reads as 1 h 1 min.
        QCOMPARE(entries[2].reason, QStringLiteral("Starts in 1 h 1 min."));
        QCOMPARE(entries[3].reason, QStringLiteral("On a channel in your favorites."));
        // The formatter receives the start time: 20:00 plus 61 min gives 21:01.
        QCOMPARE(tonightTimeLabel(entries[2], [](const QDateTime &t) { return t.toUTC().toString("HH:mm"); }),
                 QStringLiteral("21:01"));

        // The now day keeps only what is on air; of the whole guide, that is just the programme
        // that began at 19:30.
        const auto onNow = buildTonight(kNoReplay, list({a, b, recent, fav}), TonightDay::now, list({fav}),
                                        now, g.lookup(), list({recent}), kNoResume);
        QCOMPARE(titlesOf(onNow), QStringList({"Fav on now"}));
    }

    void tonightNonLatinTitlesStayApart() {
        const MediaItemPtr a = channel("a"), b = channel("b");
        Guide g;
        // Two different non-Latin titles at the same hour. Both are expected, so duplicate
        // detection must not reduce them to one key.
        g.add(a, prog(QStringLiteral("Новости"), nowMs + kHour, 30));
        g.add(b, prog(QStringLiteral("Спорт"), nowMs + kHour, 30));
        const auto entries =
            buildTonight(kNoReplay, list({a, b}), TonightDay::tonight, {}, now, g.lookup(), {}, kNoResume);
        QCOMPARE(entries.size(), 2);
    }

    void tonightScansOwnChannelsBeyondTheBound() {
        QList<MediaItemPtr> shown;
        Guide g;
        for (int i = 0; i < 100; ++i) {
            shown.append(channel(QString::number(i)));
            // Only channels 79 to 99 get programmes. Channels 0 to 78 have none, so a scan that
            // stops before channel 79 finds nothing among the shown channels.
            if (i >= 79)
                g.add(shown.last(), prog(QStringLiteral("Show %1").arg(i), nowMs + kHour + i * kMin, 30));
        }
        const MediaItemPtr hiddenFav = channel("hidden");
        // The favourite is not in the shown list, and its programme starts at 23:00.
        g.add(hiddenFav, prog(QStringLiteral("Hidden fav show"), nowMs + 3 * kHour, 30));
        const auto entries =
            buildTonight(kNoReplay, ItemList(ItemList::Vector(shown.begin(), shown.end())),
                         TonightDay::tonight, list({hiddenFav}), now, g.lookup(), {}, kNoResume);
        // The favourite (not shown) is scanned first and counts towards the 80, so only channel 78
        // and below are scanned among the others: channel 79 is out.
        QCOMPARE(titlesOf(entries), QStringList({"Hidden fav show"}));
    }

    void tonightDayEdges_data() {
        // Tomorrow ends 24 h after tonight, which is 32 h after now. The rows check a minute
        // either side of each end, with the end itself belonging to the following day.
        QTest::addColumn<qint64>("startAfterNow");
        QTest::addColumn<bool>("tonight");
        QTest::addColumn<bool>("tomorrow");
        // Tonight ends at 04:00 tomorrow: 8 hours after now.
        QTest::newRow("starts now") << qint64(0) << true << false;
        QTest::newRow("just before the day end") << 8 * kHour - kMin << true << false;
        QTest::newRow("exactly at the day end") << 8 * kHour << false << true;
        QTest::newRow("last of tomorrow") << 32 * kHour - kMin << false << true;
        QTest::newRow("day after tomorrow") << 32 * kHour << false << false;
    }
    void tonightDayEdges() {
        QFETCH(qint64, startAfterNow);
        QFETCH(bool, tonight);
        QFETCH(bool, tomorrow);
        const MediaItemPtr ch = channel("1");
        Guide g;
        g.add(ch, prog(QStringLiteral("Show"), nowMs + startAfterNow, 30));
        // Passes only when exactly one entry comes back; with no favourites or recents, the single
        // programme is the only possible pick.
        auto run = [&](TonightDay d) {
            return buildTonight(kNoReplay, list({ch}), d, {}, now, g.lookup(), {}, kNoResume).size() == 1;
        };
        QCOMPARE(run(TonightDay::tonight), tonight);
        QCOMPARE(run(TonightDay::tomorrow), tomorrow);
    }

    // Just after midnight "today" has only begun: tonight runs on to 04:00 tomorrow.
    void tonightJustAfterMidnight_data() {
        QTest::addColumn<QTime>("start"); // on 2 March, the morning after the fixture's evening
        QTest::newRow("02:00 the same night") << QTime(2, 0);
        QTest::newRow("23:00 that day") << QTime(23, 0);
    }
    void tonightJustAfterMidnight() {
        QFETCH(QTime, start);
        // At 00:30 on 2 March the day began at midnight, so it ends at midnight plus 28 h, which
        // is 04:00 on 3 March. Both 02:00 and 23:00 on 2 March fall before that.
        const QDateTime afterMidnight(QDate(2024, 3, 2), QTime(0, 30), Qt::UTC);
        const MediaItemPtr ch = channel("1");
        Guide g;
        g.add(ch, prog(QStringLiteral("Show"),
                       QDateTime(QDate(2024, 3, 2), start, Qt::UTC).toMSecsSinceEpoch(), 30));
        // A programme at 04:00 on 3 March opens "tomorrow".
        g.add(ch, prog(QStringLiteral("Tomorrow's first"),
                       QDateTime(QDate(2024, 3, 3), QTime(4, 0), Qt::UTC).toMSecsSinceEpoch(), 30));
        // Both runs share one guide. Tonight must hold only Show, and tomorrow only the 04:00
        // programme, which sits exactly on tonight's end.
        const auto tonight = buildTonight(kNoReplay, list({ch}), TonightDay::tonight, {}, afterMidnight,
                                          g.lookup(), {}, kNoResume);
        const auto tomorrow = buildTonight(kNoReplay, list({ch}), TonightDay::tomorrow, {}, afterMidnight,
                                           g.lookup(), {}, kNoResume);
        QCOMPARE(titlesOf(tonight), QStringList{"Show"});
        QCOMPARE(titlesOf(tomorrow), QStringList{"Tomorrow's first"});
    }

    // The day end is midnight plus 28 hours of elapsed time, so a daylight-saving change that
    // night moves it on the wall clock.
    void tonightAcrossDaylightSaving_data() {
        // For spring, local midnight of 30 March is 23:00 UTC on 29 March, and plus 28 h gives
        // 03:00 UTC on 31 March. For autumn, local midnight of 26 October is 22:00 UTC on 25
        // October, and plus 28 h gives 02:00 UTC on 27 October.
        QTest::addColumn<QDateTime>("nowUtc");
        QTest::addColumn<QDateTime>("startUtc");
        QTest::addColumn<bool>("tonight");
        QTest::addColumn<QString>("wallClock");
        // Madrid, 31 March 2024: 02:00 CET becomes 03:00 CEST; tonight ends 05:00 CEST (03:00 UTC).
        const QDateTime marchNow(QDate(2024, 3, 30), QTime(19, 0), Qt::UTC); // 20:00 CET
        QTest::newRow("spring, 04:30 CEST is tonight")
            << marchNow << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC) << true << "04:30";
        QTest::newRow("spring, 05:00 CEST is tomorrow")
            << marchNow << QDateTime(QDate(2024, 3, 31), QTime(3, 0), Qt::UTC) << false << "05:00";
        // Madrid, 27 October 2024: 03:00 CEST becomes 02:00 CET; tonight ends 03:00 CET (02:00 UTC).
        const QDateTime octNow(QDate(2024, 10, 26), QTime(18, 0), Qt::UTC); // 20:00 CEST
        QTest::newRow("autumn, 02:59 CET is tonight")
            << octNow << QDateTime(QDate(2024, 10, 27), QTime(1, 59), Qt::UTC) << true << "02:59";
        QTest::newRow("autumn, 03:30 CET is tomorrow")
            << octNow << QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::UTC) << false << "03:30";
    }
    void tonightAcrossDaylightSaving() {
        QFETCH(QDateTime, nowUtc);
        QFETCH(QDateTime, startUtc);
        QFETCH(bool, tonight);
        QFETCH(QString, wallClock);
        ScopedTz tz("Europe/Madrid");
        // Checks that the zone took effect before relying on it: the UTC start must read as the
        // expected Madrid wall-clock time.
        QCOMPARE(startUtc.toLocalTime().toString("HH:mm"), wallClock);
        const MediaItemPtr ch = channel("1");
        Guide g;
        g.add(ch, prog(QStringLiteral("Late film"), startUtc.toMSecsSinceEpoch(), 90));
        // The test expects day boundaries on the Madrid clock, so now is handed over in local time
        // rather than UTC.
        const QDateTime localNow = nowUtc.toLocalTime();
        QCOMPARE(
            buildTonight(kNoReplay, list({ch}), TonightDay::tonight, {}, localNow, g.lookup(), {}, kNoResume)
                .size(),
            tonight ? 1 : 0);
        // Each case must land in exactly one of tonight and tomorrow.
        QCOMPARE(
            buildTonight(kNoReplay, list({ch}), TonightDay::tomorrow, {}, localNow, g.lookup(), {}, kNoResume)
                .size(),
            tonight ? 0 : 1);
    }

    void tonightCatchUp() {
        const MediaItemPtr ch = channel("1"), noReplay = channel("2");
        Guide g;
        g.add(ch, prog(QStringLiteral("Ended 23 h ago"), nowMs - 24 * kHour, 60));
        g.add(ch, prog(QStringLiteral("Ended 25 h ago"), nowMs - 26 * kHour, 60));
        // Ends exactly at now, which counts as ended.
        g.add(ch, prog(QStringLiteral("Ended just now"), nowMs - kHour, 60));
        // On air until 20:50, so it is not a catch-up candidate.
        g.add(ch, prog(QStringLiteral("Still on"), nowMs - 10 * kMin, 60));
        g.add(noReplay, prog(QStringLiteral("No archive"), nowMs - 3 * kHour, 60));
        const CatchUpTest replay = [&](const MediaItem &c, const Programme &) {
            return c.key() == ch->key();
        };
        // Only ended programmes on the channel with an archive are expected, most recent end
        // first: 20:00 today, then 21:00 yesterday. The one that ended 23 h ago is in; the one
        // that ended 25 h ago is out.
        const auto entries = buildTonight(replay, list({ch, noReplay}), TonightDay::catchUp, {}, now,
                                          g.lookup(), {}, kNoResume);
        QCOMPARE(titlesOf(entries), QStringList({"Ended just now", "Ended 23 h ago"}));
        QCOMPARE(entries[0].kind, TonightKind::archive);
        QCOMPARE(entries[0].reason, QStringLiteral("You can watch it from the provider's archive."));
    }

    void when_data() {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "in 0 min";
        QTest::newRow("59") << qint64(59) << "in 59 min";
        QTest::newRow("60") << qint64(60) << "in 1 h 0 min";
        QTest::newRow("125") << qint64(125) << "in 2 h 5 min";
        QTest::newRow("1439") << qint64(1439) << "in 23 h 59 min";
        // 1440 minutes, a full day, reads as tomorrow instead of a count.
        QTest::newRow("1440") << qint64(1440) << "tomorrow";
    }
    void when() {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        // Adding 59 s to each row checks that partial minutes are dropped, so 59 min 59 s still
        // reads in 59 min.
        QCOMPARE(_when(now.addMSecs(minutes * kMin + 59'000), now), text); // truncated to whole minutes
    }

    void dayLabels() {
        QCOMPARE(tonightDayLabel(TonightDay::now), QStringLiteral("Now"));
        QCOMPARE(tonightDayLabel(TonightDay::catchUp), QStringLiteral("Catch-up"));
    }

    // ---- Matchday ----

    void sportOfTitles_data() {
        // Sport is carried as an int so the optional result can be compared. The rows check that
        // the title is searched before the context, that abbreviations match only as whole words,
        // and that club names alone name no sport.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("context");
        QTest::addColumn<int>("sport"); // -1: none
        QTest::newRow("clubs alone") << "Arsenal v Chelsea"
                                     << "" << -1;
        QTest::newRow("league named") << "Premier League: Arsenal v Chelsea"
                                      << "" << int(Sport::football);
        QTest::newRow("accented") << "FÚTBOL: Boca - River"
                                  << "" << int(Sport::football);
        QTest::newRow("ufc standalone") << "UFC 300: Main Card"
                                        << "" << int(Sport::fighting);
        // The abbreviation inside a longer word gives no sport.
        QTest::newRow("ufc inside a word") << "Ufcon weekly"
                                           << "" << -1;
        QTest::newRow("nfl is american") << "NFL: Chiefs vs Eagles"
                                         << "" << int(Sport::american);
        QTest::newRow("formula 1") << "Formula 1: Monaco"
                                   << "" << int(Sport::racing);
        // The title names one sport and the context another; the title's sport wins.
        QTest::newRow("title before context") << "Wimbledon final"
                                              << "Football Extra Soccer HD" << int(Sport::tennis);
        QTest::newRow("context names the sport") << "Matchday live"
                                                 << "NBA TV Hoops" << int(Sport::basketball);
        // The row expects hockey, the one named sport, ahead of golf, which the row name counts as
        // other.
        QTest::newRow("named sport beats other") << "Golf and hockey night"
                                                 << "" << int(Sport::hockey);
        // Only the context marks this as sport, which gives the catch-all value.
        QTest::newRow("other via context") << "Evening highlights"
                                           << "Sports Sky Sports 1" << int(Sport::other);
        QTest::newRow("nothing") << "Evening news"
                                 << "" << -1;
    }
    void sportOfTitles() {
        QFETCH(QString, title);
        QFETCH(QString, context);
        QFETCH(int, sport);
        const auto s = sportOf(title, context);
        QCOMPARE(s ? int(*s) : -1, sport);
    }

    void sportCategories() {
        QVERIFY(isSportCategory(QStringLiteral("SPORTS HD")));
        QVERIFY(isSportCategory(QStringLiteral("Golf")));
        QVERIFY(isSportCategory(QStringLiteral("NBA")));
        QVERIFY(!isSportCategory(QStringLiteral("News")));
        QCOMPARE(sportLabel(Sport::american), QStringLiteral("American football"));
        QCOMPARE(sportLabel(Sport::other), QStringLiteral("Other sport"));
        QCOMPARE(allSports().size(), 9);
    }

    void matchdayEvents() {
        // Two channels in sport-named categories, one in a general category, and the favourite in
        // a non-sport category.
        const MediaItemPtr sky = channel("sky", QStringLiteral("Sky Sport 1 HD"), QStringLiteral("Sport"));
        const MediaItemPtr arena = channel("arena", QStringLiteral("Arena FHD"), QStringLiteral("Sports"));
        const MediaItemPtr plain = channel("plain", QStringLiteral("Channel N"), QStringLiteral("General"));
        const MediaItemPtr fav = channel("fav", QStringLiteral("Fav TV"), QStringLiteral("Entertainment"));
        const QHash<QString, QString> categories = {{"Sport", "Sport"},
                                                    {"Sports", "Sports"},
                                                    {"General", "General"},
                                                    {"Entertainment", "Entertainment"}};
        // Category names come from the map by category id; here each id is also its own name.
        const CategoryNameOf categoryName = [&](const MediaItem &i) { return categories.value(i.cat); };
        const ItemTest isFavorite = [&](const MediaItem &i) { return i.key() == fav->key(); };
        const QString derby = QStringLiteral("Premier League: Arsenal v Chelsea");
        Guide g;
        g.add(sky, prog(derby, nowMs + 3 * kMin, 110));   // 20:03
        g.add(arena, prog(derby, nowMs + 5 * kMin, 110)); // 20:05, same slot
        // Written differently, same slot: the same event, and the channel is listed once.
        g.add(fav, prog(QStringLiteral("Premier League - Arsenal v Chelsea"), nowMs + 9 * kMin, 110));
        // A second favourite entry in the same slot. Together with the differently written one
        // above it, the test expects the favourite channel listed only once.
        g.add(fav, prog(derby, nowMs, 110)); // 20:00, same slot, favourite
        // Club names without a named sport, on a general channel, so it is left out.
        g.add(plain, prog(QStringLiteral("Arsenal v Chelsea"), nowMs + kHour, 110)); // no sport named
        g.add(plain, prog(QStringLiteral("Tennis: Alcaraz v Sinner"), nowMs + 9 * kMin, 120)); // 20:09
        // The tennis match at 20:09 on the general channel and at 20:11 on the sports channel is
        // expected as two events. So 20:11 falls in a new slot, while 20:03 and 20:09 shared one
        // above.
        g.add(sky,
              prog(QStringLiteral("Tennis: Alcaraz v Sinner"), nowMs + 11 * kMin, 120)); // 20:11, next slot
        // No sport in the title, but it is on a sports channel, so it is listed as Other sport.
        g.add(sky, prog(QStringLiteral("Evening highlights"), nowMs + 2 * kHour, 30));
        // Ended at 19:59, a minute before now, so it is left out.
        g.add(sky, prog(QStringLiteral("Ended a minute ago"), nowMs - 61 * kMin, 60));
        // On air from 18:00 to 21:00, so it is live now and listed first.
        g.add(arena, prog(QStringLiteral("Boxing night"), nowMs - 2 * kHour, 180)); // on since 18:00
        // Stops exactly at now; the listing below still keeps it.
        g.add(arena, prog(QStringLiteral("Ends right now"), nowMs - kHour, 60));
        // Starts exactly at the frame end, 04:00, so it is left out.
        g.add(arena, prog(QStringLiteral("Rugby at the frame end"), nowMs + 8 * kHour, 60));
        // Not sport, and on a general channel, so it is left out.
        g.add(plain, prog(QStringLiteral("Cooking show"), nowMs + kHour, 30));
        const QDateTime frameEnd = matchdayFrameEnd(now);
        QCOMPARE(frameEnd, now.addSecs(8 * 3600)); // 04:00 tomorrow

        const auto events = buildMatchday(categoryName, list({sky, arena, plain, fav}), isFavorite, now,
                                          g.lookup(), frameEnd);
        QStringList got;
        for (const MatchEvent &e : events) {
            QStringList chans;
            for (const MediaItemPtr &c : e.channels)
                chans << c->id;
            got << QStringLiteral("%1 [%2] %3").arg(e.title, sportLabel(e.sport), chans.join(u','));
        }
        // Events are expected in start order: 18:00, 19:00, the 20:00 slot, the two tennis entries
        // at 20:09 and 20:11, then 22:00. Within the derby, the favourite channel comes first.
        QCOMPARE(got, QStringList({
                          "Boxing night [Fighting] arena",
                          "Ends right now [Other sport] arena",
                          "Premier League: Arsenal v Chelsea [Football] fav,arena,sky",
                          "Tennis: Alcaraz v Sinner [Tennis] plain",
                          "Tennis: Alcaraz v Sinner [Tennis] sky",
                          "Evening highlights [Other sport] sky",
                      }));
        QVERIFY(events[0].isLive(now));
        // An event on air is labelled NOW instead of a clock time.
        QCOMPARE(matchTimeLabel(events[0], now, true), QStringLiteral("NOW"));
        QVERIFY(!events[1].isLive(now)); // its stop is now: kept, but not on
        // The event takes start and stop from its group's first entry (the sports channel's).
        QCOMPARE(events[2].start, nowMs + 3 * kMin);
        QCOMPARE(matchTimeLabel(events[2], now, true), QStringLiteral("20:03"));
    }

    void matchdayWithoutGuide() {
        const MediaItemPtr sky = channel("sky", QStringLiteral("Sky Sport 1 HD"), QStringLiteral("Sport"));
        const Guide empty;
        // With no programmes there is nothing to group; the category and favourite functions are
        // passed empty.
        QVERIFY(buildMatchday({}, list({sky}), {}, now, empty.lookup(), matchdayFrameEnd(now)).isEmpty());
    }

    void matchTimeLabels_data() {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QString>("h24");
        QTest::addColumn<QString>("h12");
        // The 12-hour form drops the leading zero and has no am/pm marker: 00:30 reads 12:30, and
        // 13:07 reads 1:07.
        QTest::newRow("00:30") << QTime(0, 30) << "00:30"
                               << "12:30";
        QTest::newRow("09:05") << QTime(9, 5) << "09:05"
                               << "9:05";
        QTest::newRow("12:00") << QTime(12, 0) << "12:00"
                               << "12:00";
        QTest::newRow("13:07") << QTime(13, 7) << "13:07"
                               << "1:07";
    }
    void matchTimeLabels() {
        QFETCH(QTime, start);
        QFETCH(QString, h24);
        QFETCH(QString, h12);
        const qint64 startMs = QDateTime(QDate(2024, 3, 2), start, Qt::UTC).toMSecsSinceEpoch();
        // Starts on 2 March, after now, so the expected labels are clock times.
        const MatchEvent e{QStringLiteral("x"), Sport::other, startMs, startMs + kHour, {}};
        QCOMPARE(matchTimeLabel(e, now, true), h24);
        QCOMPARE(matchTimeLabel(e, now, false), h12);
    }

    // ---- Madlib ----

    void madlib_data() {
        QTest::addColumn<MadSentence>("sentence");
        QTest::addColumn<QStringList>("ids");
        // Ordered by rating, highest first, with the unrated film last: 9.5, 9, 8.1, "75" read as
        // 7.5, 7, 6.0, then none.
        QTest::newRow("anything at all, by rating")
            << MadSentence{} << QStringList{"l1", "m5", "m1", "m2", "s1", "m3", "m4"};
        // Well rated keeps 9 down to 7 and leaves out 6.0 and the unrated film. The live channel
        // rated 9.5 is left out as well.
        QTest::newRow("well rated never live")
            << MadSentence{}.copyWith({.rating = MadRating::good}) << QStringList{"m5", "m1", "m2", "s1"};
        // Top rated keeps 9 and 8.1 but not 7.5.
        QTest::newRow("top rated: 75 reads 7.5")
            << MadSentence{}.copyWith({.rating = MadRating::great}) << QStringList{"m5", "m1"};
        QTest::newRow("funny film by its category")
            << MadSentence{MadKind::movie, MadMood::funny, MadRating::any, Era::any} << QStringList{"m2"};
        // l1's category shares the id "misc" with a film category: it is found by its own name.
        QTest::newRow("funny anything")
            << MadSentence{}.copyWith({.mood = MadMood::funny}) << QStringList{"l1", "m2"};
        // Exciting matches the film whose plot names an adventurer and the one whose title does,
        // but not the plot about warfare. The film rated 9 comes before the unrated one.
        QTest::newRow("exciting: adventurer yes, warfare no")
            << MadSentence{MadKind::movie, MadMood::exciting, MadRating::any, Era::any}
            << QStringList{"m5", "m4"};
        // The era comes from a year in the name: 2021 belongs to the 2020s and 1985 counts as
        // older, while the name without a year appears in neither row.
        QTest::newRow("2020s") << MadSentence{}.copyWith({.era = Era::y2020}) << QStringList{"m1"};
        QTest::newRow("older") << MadSentence{}.copyWith({.era = Era::older}) << QStringList{"m3"};
        QTest::newRow("2010s series")
            << MadSentence{MadKind::series, MadMood::any, MadRating::any, Era::y2010} << QStringList{"s1"};
        // The series counts as family friendly through its Kids category.
        QTest::newRow("family series")
            << MadSentence{MadKind::series, MadMood::familyFriendly, MadRating::any, Era::any}
            << QStringList{"s1"};
        QTest::newRow("live channels")
            << MadSentence{}.copyWith({.kind = MadKind::live}) << QStringList{"l1"};
    }
    void madlib() {
        QFETCH(MadSentence, sentence);
        QFETCH(QStringList, ids);
        Catalog c;
        c.movieCategories = {{"scifi", "Science Fiction"}, {"comedy", "Comedy"}, {"misc", "Misc"}};
        c.seriesCategories = {{"kids", "Kids"}};
        c.liveCategories = {{"misc", "Comedy and more"}}; // shares an id with a film category
        c.movies = list({title("m1", MediaKind::movie, "Dune 2021", "scifi", "8.1"),
                         title("m2", MediaKind::movie, "Quiet Film", "comedy", "75"),
                         title("m3", MediaKind::movie, "Old Story 1985", "misc", "6.0"),
                         title("m4", MediaKind::movie, "The Adventurer", "misc"),
                         title("m5", MediaKind::movie, "No Year Film", "misc", "9")});
        {
            // Items are held through MediaItemPtr, so the plots are set on copies and those copies
            // are rebuilt into the list; the other three films keep their original pointers.
            MediaItem m3 = *c.movies[2];
            m3.plot = QStringLiteral("A tale of warfare");
            MediaItem m5 = *c.movies[4];
            m5.plot = QStringLiteral("An adventurer's journey");
            c.movies = list(
                {c.movies[0], c.movies[1], makeItem(std::move(m3)), c.movies[3], makeItem(std::move(m5))});
        }
        c.series = list({title("s1", MediaKind::series, "Show 2012", "kids", "7")});
        c.live = list({title("l1", MediaKind::live, "Channel L", "misc", "9.5")});
        // There are five categories in all (three film, one series, one live), so the lookup may
        // run at most once per category however many items share it.
        int lookups = 0;
        // Resolves an item's category id against the list for its own kind. The shared id misc
        // therefore gives Misc for films and the live name for the channel.
        const CategoryNameOf categoryName = [&](const MediaItem &i) {
            ++lookups;
            const CategoryList &cats = c.categoriesOf(i.kind);
            for (const Category &cat : cats)
                if (cat.id == i.cat) return cat.name;
            return QString();
        };
        QStringList got;
        for (const MediaItemPtr &i : madlibMatches(sentence, c, categoryName))
            got << i->id;
        QCOMPARE(got, ids);
        QVERIFY(lookups <= 5); // once per category of each kind
    }

    void madlibLabels() {
        QCOMPARE(madKindLabel(MadKind::live), QStringLiteral("live channel"));
        QCOMPARE(madMoodLabel(MadMood::mindBending), QStringLiteral("mind-bending"));
        // The enum value with the trailing underscore is labelled plain "true".
        QCOMPARE(madMoodLabel(MadMood::true_), QStringLiteral("true"));
        QCOMPARE(madRatingLabel(MadRating::great), QStringLiteral("top rated"));
        // Any mood has no pattern; the scary pattern is expected to match regardless of case.
        QVERIFY(!madMoodRegex(MadMood::any));
        QVERIFY(madMoodRegex(MadMood::scary)->match(QStringLiteral("HAUNTED house")).hasMatch());
        // copyWith takes designated initialisers and leaves other fields as they were, so this
        // equals the full aggregate with mood and rating at any.
        const MadSentence s = MadSentence{}.copyWith({.kind = MadKind::series, .era = Era::older});
        QCOMPARE(s, (MadSentence{MadKind::series, MadMood::any, MadRating::any, Era::older}));
    }

    // ---- Deck ----

    void deckFromRecommendation() {
        // Twenty films, all rated 9 and all recommended. The deck is expected to skip the
        // favourite, the watched and the skipped film and take the next twelve in recommendation
        // order. The higher-rated series is not added.
        QList<MediaItemPtr> films;
        for (int i = 0; i < 20; ++i)
            films.append(title(QStringLiteral("r%1").arg(i), MediaKind::movie, {}, {}, "9"));
        Catalog c;
        c.movies = ItemList(ItemList::Vector(films.begin(), films.end()));
        c.series = list({title("s", MediaKind::series, {}, {}, "9.9")});
        const Recommendation rec{QStringLiteral("Because you watched Dune"), c.movies};
        // r0 is a favourite, r1 was watched, r2 was skipped.
        const auto deck = buildDeck(c, {"movie:r0"}, list({films[1]}), rec, 3, {"movie:r2"});
        QCOMPARE(deck.size(), 12);
        QCOMPARE(deck.first().item->id, QStringLiteral("r3"));
        QCOMPARE(deck.last().item->id, QStringLiteral("r14"));
        for (const DeckCard &card : deck)
            QCOMPARE(card.reason, rec.title);
    }

    void deckBestLists() {
        Catalog c;
        c.movies = list(
            {title("f1", MediaKind::movie, {}, {}, "6.9"), title("f2", MediaKind::movie, {}, {}, "7"),
             title("f3", MediaKind::movie, {}, {}, "7.5/10"), title("f4", MediaKind::movie, {}, {}, "8.2")});
        c.series =
            list({title("s1", MediaKind::series, {}, {}, "9"), title("s2", MediaKind::series, {}, {}, "5")});
        c.live = list({channel("l1")});
        // f4 is recommended too: one card, with the recommendation's reason. Live items never.
        const Recommendation rec{QStringLiteral("Picked for you"), list({c.live[0], c.movies[3]})};
        // f4 is both recommended and the best rated film. It is expected once, with the
        // recommendation's reason, and the recommended live channel never appears.
        const auto deck = buildDeck(c, {}, {}, rec, 1, {});
        QStringList got;
        for (const DeckCard &card : deck)
            got << card.item->id + u'=' + card.reason;
        // Expected groups: the recommendation, then Highly rated (f2 at 7, s1 at 9), then
        // Something different (f1 at 6.9, s2 at 5, and f3 written as 7.5/10).
        QCOMPARE(got,
                 QStringList({"f4=Picked for you", "f2=Highly rated", "s1=Highly rated",
                              "f1=Something different", "s2=Something different", "f3=Something different"}));

        Catalog small;
        small.movies = list({title("a"), title("b"), title("c")});
        // Unrated films still make cards, so three films give three cards; an empty catalog gives
        // none.
        QCOMPARE(buildDeck(small, {}, {}, std::nullopt, 1, {}).size(), 3);
        QVERIFY(buildDeck(Catalog{}, {}, {}, std::nullopt, 1, {}).isEmpty());
    }

    void deckSeedOrdersEqualRatings() {
        QList<MediaItemPtr> films;
        for (int i = 0; i < 8; ++i)
            films.append(title(QStringLiteral("f%1").arg(i), MediaKind::movie, {}, {}, "7"));
        Catalog c;
        c.movies = ItemList(ItemList::Vector(films.begin(), films.end()));
        // No favourites, history, recommendation or skips are passed, so only the seed can change
        // the order of eight films with equal ratings.
        auto order = [&](int seed) {
            QStringList ids;
            for (const DeckCard &card : buildDeck(c, {}, {}, std::nullopt, seed, {}))
                ids << card.item->id;
            return ids;
        };
        for (int day = 1; day <= 31; ++day) {
            QCOMPARE(order(day), order(day)); // the same day gives the same deck
            QCOMPARE(order(day).size(), 8);
        }
        // The seed flips bits of the tie-break number: all sixteen of them reverse the order.
        QStringList reversed = order(0);
        std::reverse(reversed.begin(), reversed.end());
        // Flipping all sixteen bits maps a tie value x to 65535 - x. Ascending values 3 and 9
        // become 65532 and 65526, so every pair swaps.
        QCOMPARE(order(0xFFFF), reversed);
    }

    // ---- Playground ----

    void playgroundTiles() {
        Catalog c;
        // Live category 5 is a kids category while film category 5 is horror, so the category must
        // be looked up within the item's own kind.
        c.liveCategories = {{"lk", "Kids TV"}, {"ln", "News"}, {"5", "Kids Live"}};
        c.movieCategories = {{"mk", "Disney Movies"}, {"mx", "Kids XXX"}, {"5", "Horror"}};
        c.seriesCategories = {{"sk", "Kids Shows"}};
        // f2's category has Kids in its name, yet the expected kids list leaves it out.
        c.movies = list({title("f1", MediaKind::movie, "Frozen", "mk"),
                         title("f2", MediaKind::movie, "Grown-ups", "mx"),
                         title("f3", MediaKind::movie, "Scary Film", "5"),
                         title("f4", MediaKind::movie, "Toon Town Movie", "mk"),
                         title("f5", MediaKind::movie, "Bedtime Stories", "mk")});
        c.series = list({title("s1", MediaKind::series, "Paw Friends", "sk")});
        // l2 has category 5, which among the live categories is Kids Live.
        c.live = list({channel("l1", "Baby Songs TV", "lk"), channel("l2", "Little Ones", "5"),
                       channel("l3", "World News", "ln")});
        auto ids = [](const ItemList &items) {
            QStringList out;
            for (const MediaItemPtr &i : items)
                out << i->id;
            return out;
        };
        // Films, then series, then channels. The horror film shares its category id with a kids
        // live category, but its own category is not a kids one.
        QCOMPARE(ids(kidsItems(c)), QStringList({"f1", "f4", "f5", "s1", "l1", "l2"}));
        // Keys in kind:id form: one kids channel and the grown-up film.
        const QSet<QString> favorites = {"live:l2", "movie:f2"};
        QCOMPARE(ids(playgroundItems(PlayTile::cartoons, c, favorites)), QStringList({"f4", "s1"}));
        QCOMPARE(ids(playgroundItems(PlayTile::movies, c, favorites)), QStringList({"f1", "f4", "f5"}));
        QCOMPARE(ids(playgroundItems(PlayTile::songs, c, favorites)), QStringList({"l1"}));
        QCOMPARE(ids(playgroundItems(PlayTile::learn, c, favorites)), QStringList());
        // The grown-up film is a favourite but not a kids item, so only l2 appears.
        QCOMPARE(ids(playgroundItems(PlayTile::favorites, c, favorites)), QStringList({"l2"}));
        QCOMPARE(ids(playgroundItems(PlayTile::sleepy, c, favorites)), QStringList({"f5"}));
        // The tiles with titles, worked out from the kids items: "Favorites" only with a kids
        // favourite (the grown-up film is no kids item), never "Learn" here.
        auto tiles = [&](const QSet<QString> &keys) {
            QStringList out;
            for (PlayTile t : playTilesWithItems(c, kidsItems(c), keys))
                out << playTileLabel(t);
            return out;
        };
        QCOMPARE(tiles(favorites), QStringList({"Cartoons", "Movies", "Songs", "Favorites", "Sleepy time"}));
        // With only the grown-up film as a favourite, the Favorites tile is dropped.
        QCOMPARE(tiles({"movie:f2"}), QStringList({"Cartoons", "Movies", "Songs", "Sleepy time"}));

        Catalog grownUps;
        grownUps.movieCategories = {{"a", "Action"}};
        grownUps.movies = list({title("x", MediaKind::movie, "Cartoon Heroes", "a")});
        // A cartoon word in the title does not make an Action film a kids item. Every tile
        // therefore stays empty, even with that film as a favourite.
        QVERIFY(kidsItems(grownUps).isEmpty());
        for (PlayTile t : allPlayTiles())
            QVERIFY(playgroundItems(t, grownUps, {"movie:x"}).isEmpty());
    }

    void playTileLooks() {
        QCOMPARE(allPlayTiles().size(), 6);
        QCOMPARE(playTileLabel(PlayTile::sleepy), QStringLiteral("Sleepy time"));
        QCOMPARE(playTileLabel(PlayTile::favorites), QStringLiteral("Favorites"));
        for (PlayTile t : allPlayTiles()) {
            QVERIFY(!playTileIcon(t).isEmpty());
            // Each colour must be # followed by six upper-case hex digits.
            QVERIFY(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(playTileColor(t)).hasMatch());
        }
    }

    // The bedtime setting at several times of day: whether the home is locked, and the pill's
    // text (of untilBedtime; empty when there is none). The lock runs from bedtime to 05:00; a
    // bedtime before 05:00, or anything that is not a time of day, is no bedtime at all.
    void bedtime_data() {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QString>("bedtime");
        QTest::addColumn<bool>("past");
        QTest::addColumn<QString>("label");
        QTest::newRow("21:00, bed 19:30") << QTime(21, 0) << "19:30" << true << "";
        QTest::newRow("03:00, bed 19:30") << QTime(3, 0) << "19:30" << true << "";
        // From 06:00 to 19:30 is 13 h 30 min, which is the pill's text.
        QTest::newRow("06:00, bed 19:30") << QTime(6, 0) << "19:30" << false << "Bedtime in 13 h 30 min";
        QTest::newRow("at bedtime") << QTime(19, 30) << "19:30" << true << "";
        // Less than a minute to go reads Bedtime now, not 0 min.
        QTest::newRow("30 s before") << QTime(19, 29, 30) << "19:30" << false << "Bedtime now";
        QTest::newRow("one digit hour") << QTime(6, 0) << "7:05" << false << "Bedtime in 1 h 5 min";
        QTest::newRow("45 min") << QTime(18, 45) << "19:30" << false << "Bedtime in 45 min";
        QTest::newRow("7pm is no bedtime") << QTime(21, 0) << "7pm" << false << "";
        QTest::newRow("19.30 is no bedtime") << QTime(21, 0) << "19.30" << false << "";
        QTest::newRow("spaces are no bedtime") << QTime(21, 0) << " 19:30" << false << "";
        QTest::newRow("no such hour") << QTime(21, 0) << "24:00" << false << "";
        QTest::newRow("no such minute") << QTime(21, 0) << "19:60" << false << "";
        QTest::newRow("empty") << QTime(3, 0) << "" << false << "";
        // Every offered value, each side of its edges.
        QTest::newRow("off at noon") << QTime(12, 0) << "off" << false << "";
        QTest::newRow("off at 02:00") << QTime(2, 0) << "off" << false << "";
        QTest::newRow("18:00 at 17:59") << QTime(17, 59) << "18:00" << false << "Bedtime in 1 min";
        QTest::newRow("18:00 at 18:00") << QTime(18, 0) << "18:00" << true << "";
        // At 04:59 the lock that began at 19:00 the evening before still holds; at 05:00 the home
        // opens, and 14 h remain.
        QTest::newRow("19:00 at 04:59") << QTime(4, 59) << "19:00" << true << "";
        QTest::newRow("19:00 at 05:00") << QTime(5, 0) << "19:00" << false << "Bedtime in 14 h 0 min";
        QTest::newRow("20:00 at 19:35") << QTime(19, 35) << "20:00" << false << "Bedtime in 25 min";
        QTest::newRow("20:00 at 18:55") << QTime(18, 55) << "20:00" << false << "Bedtime in 1 h 5 min";
        QTest::newRow("20:00 at 23:59") << QTime(23, 59) << "20:00" << true << "";
        QTest::newRow("20:00 at 00:00") << QTime(0, 0) << "20:00" << true << "";
        QTest::newRow("21:00 at 20:59:59") << QTime(20, 59, 59) << "21:00" << false << "Bedtime now";
        // A morning bedtime is still a bedtime: the home is open from 05:00 until then.
        QTest::newRow("7:30 at 06:00") << QTime(6, 0) << "7:30" << false << "Bedtime in 1 h 30 min";
        QTest::newRow("7:30 at 12:00") << QTime(12, 0) << "7:30" << true << "";
        QTest::newRow("7:30 at 04:00") << QTime(4, 0) << "7:30" << true << "";
        // A bedtime of exactly 05:00 is accepted. The lock then runs from 05:00 to the next 05:00,
        // so the home is locked at every hour.
        QTest::newRow("05:00 at 04:59") << QTime(4, 59) << "05:00" << true << "";
        QTest::newRow("05:00 at 05:00") << QTime(5, 0) << "05:00" << true << "";
        QTest::newRow("5:00 at 12:00") << QTime(12, 0) << "5:00" << true << "";
        // Before 05:00: no bedtime, at any time of day (it would lock the home all day).
        QTest::newRow("04:59 at 12:00") << QTime(12, 0) << "04:59" << false << "";
        QTest::newRow("04:59 at 04:59") << QTime(4, 59) << "04:59" << false << "";
        QTest::newRow("04:59 at 02:00") << QTime(2, 0) << "04:59" << false << "";
        QTest::newRow("00:00 at 00:00") << QTime(0, 0) << "00:00" << false << "";
        QTest::newRow("00:00 at 20:00") << QTime(20, 0) << "00:00" << false << "";
        QTest::newRow("00:30 at 00:10") << QTime(0, 10) << "00:30" << false << "";
        QTest::newRow("0:30 at 18:00") << QTime(18, 0) << "0:30" << false << "";
        // Not a time of day.
        QTest::newRow("24:00 at 23:00") << QTime(23, 0) << "24:00" << false << "";
        QTest::newRow("20:60 at 21:00") << QTime(21, 0) << "20:60" << false << "";
        QTest::newRow("2000 at 21:00") << QTime(21, 0) << "2000" << false << "";
        QTest::newRow("leading space at 21:00") << QTime(21, 0) << " 20:00" << false << "";
        QTest::newRow("trailing space at 21:00") << QTime(21, 0) << "20:00 " << false << "";
        QTest::newRow("three-digit hour") << QTime(21, 0) << "020:00" << false << "";
        QTest::newRow("one-digit minute") << QTime(21, 0) << "20:0" << false << "";
        QTest::newRow("seconds") << QTime(21, 0) << "20:00:00" << false << "";
        QTest::newRow("final line break") << QTime(21, 0) << "20:00\n" << false << "";
        QTest::newRow("negative") << QTime(21, 0) << "-1:00" << false << "";
        QTest::newRow("other digits") << QTime(21, 0) << "\u0662\u0660:\u0660\u0660" << false << "";
    }
    void bedtime() {
        QFETCH(QTime, at);
        QFETCH(QString, bedtime);
        QFETCH(bool, past);
        QFETCH(QString, label);
        // A QDateTime built without a time spec is local time, which is what the bedtime rules
        // read.
        const QDateTime t(QDate(2024, 3, 1), at); // local time
        QCOMPARE(pastBedtime(t, bedtime), past);
        const auto until = untilBedtime(t, bedtime);
        QCOMPARE(until ? bedtimeLabel(*until) : QString(), label);
        // Never a pill and the lock at once.
        QVERIFY(!(until && past));
    }

    void bedtimeLabels_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("label");
        QTest::newRow("59 s") << qint64(59'000) << "Bedtime now";
        QTest::newRow("1 min") << qint64(60'000) << "Bedtime in 1 min";
        // 3,599,000 ms is 59 min 59 s; the seconds are dropped, so it reads 59 min.
        QTest::newRow("59 min 59 s") << qint64(3'599'000) << "Bedtime in 59 min";
        // From 60 minutes up, the text switches to hours and minutes and keeps the 0 min.
        QTest::newRow("60 min") << qint64(3'600'000) << "Bedtime in 1 h 0 min";
        QTest::newRow("90 min") << qint64(5'400'000) << "Bedtime in 1 h 30 min";
    }
    void bedtimeLabels() {
        QFETCH(qint64, ms);
        QFETCH(QString, label);
        QCOMPARE(bedtimeLabel(ms), label);
    }

    void bedtimeInSkippedHour() {
        // A zone whose clocks skip 20:00-21:00 on the last Sunday of March (31 March 2024): a
        // bedtime of 20:30 falls to 21:30 (UTC+2 by then).
        ScopedTz tz("XST-1XDT,M3.5.0/20,M10.5.0/3");
        const QDateTime noon(QDate(2024, 3, 31), QTime(12, 0));
        // _bed returns an optional date-time, so the check below covers both its presence and its
        // validity.
        const auto bed = _bed(noon, QStringLiteral("20:30"));
        QVERIFY(bed && bed->isValid());
        // 21:30 at UTC+2 is 19:30 UTC. Noon falls before that bedtime, and 21:30 local falls
        // exactly at it, which counts as past.
        QCOMPARE(bed->toUTC(), QDateTime(QDate(2024, 3, 31), QTime(19, 30), Qt::UTC));
        QVERIFY(!pastBedtime(noon, QStringLiteral("20:30")));
        QVERIFY(pastBedtime(QDateTime(QDate(2024, 3, 31), QTime(21, 30)), QStringLiteral("20:30")));
    }

    // ---- Console ----

    void consoleMatches_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QString>("exact");
        // A lone slash lists every command in table order. Matching is by prefix on the first
        // word, ignoring case and surrounding spaces.
        QTest::newRow("lone slash") << "/"
                                    << QStringList{"/live",   "/guide",    "/movies", "/series", "/anime",
                                                   "/search", "/settings", "/list",   "/recent"}
                                    << "";
        // Several matches give no exact command.
        QTest::newRow("/se") << "/se" << QStringList{"/series", "/search", "/settings"} << "";
        // A single match counts as exact even though the line is only a prefix.
        QTest::newRow("/ser") << "/ser" << QStringList{"/series"} << "/series";
        QTest::newRow("case, spaces, more words") << "  /LIVE  news now" << QStringList{"/live"} << "/live";
        // /list is a prefix of no other command, so it matches alone.
        QTest::newRow("exact among several") << "/list" << QStringList{"/list"} << "/list";
        QTest::newRow("/l") << "/l" << QStringList{"/live", "/list"} << "";
        // Without a leading slash nothing matches.
        QTest::newRow("no slash") << "live" << QStringList{} << "";
        QTest::newRow("unknown") << "/xyz" << QStringList{} << "";
        QTest::newRow("empty") << "" << QStringList{} << "";
    }
    void consoleMatches() {
        QFETCH(QString, line);
        QFETCH(QStringList, matches);
        QFETCH(QString, exact);
        QStringList got;
        for (const ConsoleCommand &c : matchCommands(line))
            got << c.command;
        QCOMPARE(got, matches);
        const auto cmd = exactCommand(line);
        QCOMPARE(cmd ? cmd->command : QString(), exact);
    }

    void consoleTable() {
        const auto &t = consoleCommands();
        // Nine commands. Index 4 is /anime with tab 7, and index 8, /recent (last in the
        // lone-slash row), has no tab.
        QCOMPARE(t.size(), 9);
        QCOMPARE(t[4].command, QStringLiteral("/anime"));
        QCOMPARE(t[4].tab, std::optional<int>(7));
        QCOMPARE(t[6].description, QStringLiteral("settings, sources and profiles"));
        QVERIFY(!t[8].tab);
    }
};

QTEST_GUILESS_MAIN(TestPicks)
#include "tst_picks.moc"
