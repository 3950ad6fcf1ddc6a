// The picks of the Tonight, Matchday, Deck, Madlib, Playground and Console homes.
#include "services/console_commands.h"
#include "services/tonight.h"

#include <QtTest>
#include <ctime>

using namespace kv;

namespace {
constexpr qint64 kMin = 60'000;
constexpr qint64 kHour = 60 * kMin;

MediaItemPtr channel(const QString &id, const QString &name = QString(), const QString &cat = QString()) {
    MediaItem m;
    m.id = id;
    m.name = name.isEmpty() ? QStringLiteral("Channel ") + id : name;
    m.kind = MediaKind::live;
    m.cat = cat;
    m.url = QStringLiteral("http://tv/") + id;
    return makeItem(std::move(m));
}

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

ItemList list(std::initializer_list<MediaItemPtr> items) { return ItemList(ItemList::Vector(items)); }

Programme prog(const QString &t, qint64 start, qint64 minutes) { return Programme{t, start, start + minutes * kMin, {}}; }

// A guide keyed by channel key.
struct Guide {
    QHash<QString, ProgrammeList> byKey;
    void add(const MediaItemPtr &ch, const Programme &p) { byKey[ch->key()].append(p); }
    ProgrammesOf lookup() const {
        return [this](const MediaItem &ch) { return byKey.value(ch.key()); };
    }
};

// Sets the process time zone for a scope.
class ScopedTz {
public:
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

QStringList titlesOf(const QList<TonightEntry> &entries) {
    QStringList out;
    for (const TonightEntry &e : entries) out << (e.programme ? e.programme->title : e.item->name);
    return out;
}

const CatchUpTest kNoReplay = [](const MediaItem &, const Programme &) { return false; };
const ResumeOf kNoResume = [](const MediaItem &) { return std::optional<qint64>(); };
} // namespace

class TestPicks : public QObject {
    Q_OBJECT

    // Friday 1 March 2024, 20:00 UTC (tests run in UTC); tonight ends 2 March 04:00.
    const QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(20, 0), Qt::UTC);
    const qint64 nowMs = now.toMSecsSinceEpoch();

private Q_SLOTS:
    // ---- Tonight ----

    void tonightWithoutGuide_data() {
        QTest::addColumn<TonightDay>("day");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("now: one resume, only with a position") << TonightDay::now << QStringList{"Started film"};
        QTest::newRow("tonight: two resumes, two saved")
            << TonightDay::tonight << QStringList{"Unstarted film", "Started film", "Saved series", "Saved film"};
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
        const ItemList recents = list({channel("9"), unstarted, started, unstarted, third});
        const ItemList favorites = list({channel("8"), started, series, savedFilm, title("6")});
        const ResumeOf resume = [&](const MediaItem &i) {
            return i.key() == started->key() ? std::optional<qint64>(5000) : std::nullopt;
        };
        const Guide empty;
        const auto entries =
            buildTonight(kNoReplay, list({channel("1")}), day, favorites, now, empty.lookup(), recents, resume);
        QCOMPARE(titlesOf(entries), titles);
        for (const TonightEntry &e : entries) {
            QVERIFY(!e.programme);
            QCOMPARE(e.reason, e.kind == TonightKind::resume ? QStringLiteral("You are partway through this.")
                                                             : QStringLiteral("You saved this to My List."));
            QCOMPARE(tonightTimeLabel(e, [](const QDateTime &) { return QStringLiteral("x"); }),
                     QStringLiteral("Any time"));
        }
    }

    // Six fillers of equal score start later than a probe; the probe is picked only when it
    // scores at least as high as they do (ties go to the earlier start).
    void tonightScore_data() {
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
            g.add(shown.last(), prog(QStringLiteral("Filler %1").arg(i), nowMs + 3 * kHour + 30 * kMin + i * kMin,
                                     fillerMinutes));
        }
        const MediaItemPtr probeCh = channel("probe");
        shown.append(probeCh);
        const qint64 probeStart = QDateTime(now.date(), QTime(probeStartHour, 0), Qt::UTC).toMSecsSinceEpoch();
        g.add(probeCh, prog(QStringLiteral("Probe"), probeStart, probeMinutes));
        const auto entries = buildTonight(kNoReplay, ItemList(ItemList::Vector(shown.begin(), shown.end())),
                                          TonightDay::tonight, {}, now, g.lookup(), {}, kNoResume);
        QCOMPARE(entries.size(), 6);
        QCOMPARE(titlesOf(entries).contains(QStringLiteral("Probe")), probePicked);
    }

    void tonightPicksAndReasons() {
        const MediaItemPtr fav = channel("fav"), recent = channel("recent"), a = channel("a"), b = channel("b");
        Guide g;
        // Favourite channel: three high-scoring programmes, only two may be picked.
        g.add(fav, prog(QStringLiteral("Fav on now"), nowMs - 30 * kMin, 120));
        g.add(fav, prog(QStringLiteral("Fav later"), nowMs + 2 * kHour, 90));
        g.add(fav, prog(QStringLiteral("Fav latest"), nowMs + 3 * kHour, 90));
        g.add(recent, prog(QStringLiteral("Recent show"), nowMs + 10 * kMin, 30));
        // The same film on two plain channels: one pick.
        g.add(a, prog(QStringLiteral("The Big Match!"), nowMs + 61 * kMin, 100));
        g.add(b, prog(QStringLiteral("the big  match"), nowMs + 62 * kMin, 100));
        g.add(b, prog(QStringLiteral("Ended"), nowMs - 2 * kHour, 60));
        const auto entries =
            buildTonight(kNoReplay, list({a, b, recent, fav}), TonightDay::tonight, list({fav}), now, g.lookup(),
                         list({recent}), kNoResume);
        QCOMPARE(titlesOf(entries), QStringList({"Fav on now", "Recent show", "The Big Match!", "Fav later"}));
        QCOMPARE(entries[0].kind, TonightKind::live);
        QCOMPARE(entries[0].reason, QStringLiteral("It is on now, on a channel in your favorites."));
        QCOMPARE(entries[1].kind, TonightKind::upcoming);
        QCOMPARE(entries[1].reason, QStringLiteral("On a channel you watched lately."));
        QCOMPARE(entries[2].reason, QStringLiteral("Starts in 1 h 1 min."));
        QCOMPARE(entries[3].reason, QStringLiteral("On a channel in your favorites."));
        QCOMPARE(tonightTimeLabel(entries[2], [](const QDateTime &t) { return t.toUTC().toString("HH:mm"); }),
                 QStringLiteral("21:01"));

        const auto onNow = buildTonight(kNoReplay, list({a, b, recent, fav}), TonightDay::now, list({fav}), now,
                                        g.lookup(), list({recent}), kNoResume);
        QCOMPARE(titlesOf(onNow), QStringList({"Fav on now"}));
    }

    void tonightNonLatinTitlesStayApart() {
        const MediaItemPtr a = channel("a"), b = channel("b");
        Guide g;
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
            if (i >= 79) g.add(shown.last(), prog(QStringLiteral("Show %1").arg(i), nowMs + kHour + i * kMin, 30));
        }
        const MediaItemPtr hiddenFav = channel("hidden");
        g.add(hiddenFav, prog(QStringLiteral("Hidden fav show"), nowMs + 3 * kHour, 30));
        const auto entries = buildTonight(kNoReplay, ItemList(ItemList::Vector(shown.begin(), shown.end())),
                                          TonightDay::tonight, list({hiddenFav}), now, g.lookup(), {}, kNoResume);
        // The favourite (not shown) is scanned first and counts towards the 80, so only channel 78
        // and below are scanned among the others: channel 79 is out.
        QCOMPARE(titlesOf(entries), QStringList({"Hidden fav show"}));
    }

    void tonightDayEdges_data() {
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
        auto run = [&](TonightDay d) {
            return buildTonight(kNoReplay, list({ch}), d, {}, now, g.lookup(), {}, kNoResume).size() == 1;
        };
        QCOMPARE(run(TonightDay::tonight), tonight);
        QCOMPARE(run(TonightDay::tomorrow), tomorrow);
    }

    // The day end is midnight plus 28 hours of elapsed time, so a daylight-saving change that
    // night moves it on the wall clock.
    void tonightAcrossDaylightSaving_data() {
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
        QCOMPARE(startUtc.toLocalTime().toString("HH:mm"), wallClock);
        const MediaItemPtr ch = channel("1");
        Guide g;
        g.add(ch, prog(QStringLiteral("Late film"), startUtc.toMSecsSinceEpoch(), 90));
        const QDateTime localNow = nowUtc.toLocalTime();
        QCOMPARE(buildTonight(kNoReplay, list({ch}), TonightDay::tonight, {}, localNow, g.lookup(), {}, kNoResume).size(),
                 tonight ? 1 : 0);
        QCOMPARE(buildTonight(kNoReplay, list({ch}), TonightDay::tomorrow, {}, localNow, g.lookup(), {}, kNoResume).size(),
                 tonight ? 0 : 1);
    }

    void tonightCatchUp() {
        const MediaItemPtr ch = channel("1"), noReplay = channel("2");
        Guide g;
        g.add(ch, prog(QStringLiteral("Ended 23 h ago"), nowMs - 24 * kHour, 60));
        g.add(ch, prog(QStringLiteral("Ended 25 h ago"), nowMs - 26 * kHour, 60));
        g.add(ch, prog(QStringLiteral("Ended just now"), nowMs - kHour, 60));
        g.add(ch, prog(QStringLiteral("Still on"), nowMs - 10 * kMin, 60));
        g.add(noReplay, prog(QStringLiteral("No archive"), nowMs - 3 * kHour, 60));
        const CatchUpTest replay = [&](const MediaItem &c, const Programme &) { return c.key() == ch->key(); };
        const auto entries =
            buildTonight(replay, list({ch, noReplay}), TonightDay::catchUp, {}, now, g.lookup(), {}, kNoResume);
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
        QTest::newRow("1440") << qint64(1440) << "tomorrow";
    }
    void when() {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(_when(now.addMSecs(minutes * kMin + 59'000), now), text); // truncated to whole minutes
    }

    void dayLabels() {
        QCOMPARE(tonightDayLabel(TonightDay::now), QStringLiteral("Now"));
        QCOMPARE(tonightDayLabel(TonightDay::catchUp), QStringLiteral("Catch-up"));
    }

    // ---- Console ----

    void consoleMatches_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QString>("exact");
        QTest::newRow("lone slash") << "/"
                                    << QStringList{"/live", "/guide", "/movies", "/series", "/anime", "/search",
                                                   "/settings", "/list", "/recent"}
                                    << "";
        QTest::newRow("/se") << "/se" << QStringList{"/series", "/search", "/settings"} << "";
        QTest::newRow("/ser") << "/ser" << QStringList{"/series"} << "/series";
        QTest::newRow("case, spaces, more words") << "  /LIVE  news now" << QStringList{"/live"} << "/live";
        QTest::newRow("exact among several") << "/list" << QStringList{"/list"} << "/list";
        QTest::newRow("/l") << "/l" << QStringList{"/live", "/list"} << "";
        QTest::newRow("no slash") << "live" << QStringList{} << "";
        QTest::newRow("unknown") << "/xyz" << QStringList{} << "";
        QTest::newRow("empty") << "" << QStringList{} << "";
    }
    void consoleMatches() {
        QFETCH(QString, line);
        QFETCH(QStringList, matches);
        QFETCH(QString, exact);
        QStringList got;
        for (const ConsoleCommand &c : matchCommands(line)) got << c.command;
        QCOMPARE(got, matches);
        const auto cmd = exactCommand(line);
        QCOMPARE(cmd ? cmd->command : QString(), exact);
    }

    void consoleTable() {
        const auto &t = consoleCommands();
        QCOMPARE(t.size(), 9);
        QCOMPARE(t[4].command, QStringLiteral("/anime"));
        QCOMPARE(t[4].tab, std::optional<int>(7));
        QCOMPARE(t[6].description, QStringLiteral("settings, sources and profiles"));
        QVERIFY(!t[8].tab);
    }
};

QTEST_GUILESS_MAIN(TestPicks)
#include "tst_picks.moc"
