// The full-screen player session with real libmpv against the loopback server: the crash
// journal's sequence (a normal close, a close while the start is still running, a quit while
// playing), failover to another copy on an error and after a stall, zapping through the queue,
// resume and saved positions, a picked channel that is not in its queue; the chapters, the intro and
// credits skip, learned intros and the up-next offer of episodes.
#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player_host.h"
#include "player_session.h"
#include "recording_player_host.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

using Save = SavedPosition;

class FakeHost final : public RecordingPlayerHost {
public:
    QSet<QString> favorites;
    std::function<void()> onPrefs;
    QHash<QString, IntroWindow> intros;
    int introWrites = 0;

    // A setting changed (what SettingsState::changed tells the application's host).
    void settingsChanged() {
        if (onPrefs) onPrefs();
    }

    QMetaObject::Connection watchPrefs(QObject *, std::function<void()> onChange) override {
        onPrefs = std::move(onChange);
        return {};
    }
    bool isFavorite(const MediaItem &item) override { return favorites.contains(item.key()); }
    void toggleFavorite(const MediaItem &item) override {
        if (!favorites.remove(item.key())) favorites.insert(item.key());
    }
    std::optional<IntroWindow> introWindow(const QString &seriesKey) override {
        if (const auto it = intros.constFind(seriesKey); it != intros.constEnd()) return *it;
        return std::nullopt;
    }
    void rememberIntro(const QString &seriesKey, const IntroWindow &window) override {
        intros.insert(seriesKey, window);
        ++introWrites;
    }
};

PlayRequest request(const MediaItemPtr &it, const ItemList &queue = {}) {
    return PlayRequest{it->name, it->url.value_or(QString()), *it, std::nullopt, false, it->hdr, queue,
                       false};
}

// The subtitle look as mpv holds it.
void compareSubtitleStyle(const Player &p, const SubtitleStyle &want) {
    QCOMPARE(p.propertyValue(u"sub-font-size"_qs).toDouble(), want.size);
    QCOMPARE(p.rawProperty(u"sub-bold"_qs), want.bold ? u"yes"_qs : u"no"_qs);
    QCOMPARE(p.rawProperty(u"sub-color"_qs).toUpper(), mpvColor(want.color));
    QCOMPARE(p.rawProperty(u"sub-back-color"_qs).toUpper(),
             want.background ? u"#AA000000"_qs : u"#00000000"_qs);
    QCOMPARE(p.propertyValue(u"sub-margin-y"_qs).toInt(), qRound(want.bottom));
    QCOMPARE(p.propertyValue(u"sub-margin-x"_qs).toInt(), kSubtitleSideInset);
}

MediaItemPtr episode(int n, const QString &url) {
    return item(MediaKind::movie, QStringLiteral("ep%1").arg(n), QStringLiteral("Episode %1").arg(n), url);
}

// The step names of the journal text, in order.
QStringList steps(const QString &text) {
    QStringList out;
    for (const QString &line : text.split(u'\n')) {
        const qsizetype at = line.indexOf(u"] step "); // "[time] step <name> ..."
        if (at >= 0) out << line.mid(at + 7).section(u' ', 0, 0);
    }
    return out;
}

} // namespace

class TestPlayerSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackServer> m_server;

    QString url(const QString &path) const { return m_server->url(path).toString(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        auto &clips = MediaClips::shared();
        m_server = std::make_unique<LoopbackServer>();
        for (const char *p : {"/a.ts", "/b.ts", "/c.ts", "/alt.ts"})
            m_server->route(QString::fromLatin1(p), serveFile(clips.liveTs(), "video/mp2t"));
        m_server->route(QStringLiteral("/film.mkv"), serveFile(clips.film(), "video/x-matroska"));
        m_server->route(QStringLiteral("/gone.ts"), Reply::status(404));
        m_server->route(QStringLiteral("/silent.ts"), Reply::silent());
        m_server->route(QStringLiteral("/silent2.ts"), Reply::silent());

        // An episode of 12 s: intro 0-6 s, story 6-8 s, credits 8-12 s; served as three episodes.
        for (const char *p : {"/ep1.mkv", "/ep2.mkv", "/ep3.mkv"})
            m_server->route(QString::fromLatin1(p), serveFile(clips.episode(), "video/x-matroska"));
        // The same, its head late: the chapters are not there at the first read.
        m_server->route(QStringLiteral("/late.mkv"),
                        [data = serveFile(clips.episode(), "video/x-matroska")](const RecordedRequest &r) {
                            Reply reply = data(r);
                            reply.delayHead(std::chrono::milliseconds(900));
                            return reply;
                        });
        // A 20-minute episode without chapters, long enough for an intro to be learned.
        for (const char *p : {"/long1.mkv", "/long2.mkv"})
            m_server->route(QString::fromLatin1(p), serveFile(clips.longEpisode(), "video/x-matroska"));
    }

    void init() {
        m_server->clearRequests();
        CrashGuard::initIn(m_dir.path());
    }

    void journalOfAStartAndAClose() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        PlayerSession s(request(ch), &host);
        s.begin();
        QCOMPARE(host.busy, 1);
        QVERIFY(host.wake.isHeld());
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QCOMPARE(host.settings.value(u"lastLive"_qs), u"\"live:1\""_qs);
        QCOMPARE(host.settings.value(u"lastLiveOpen"_qs), u"true"_qs);
        QCOMPARE(host.watched, QStringList{u"live:1"_qs});
        Player *player = s.player();
        s.pageClosing();
        QCOMPARE(steps(CrashGuard::lastLog()), (QStringList{u"begin"_qs, u"props"_qs, u"open"_qs,
                                                            u"opened"_qs, u"playing"_qs, u"closing"_qs}));
        QVERIFY(CrashGuard::lastLog().contains(u"step begin live host=127.0.0.1 decoder=auto output=gpu"_qs));
        QVERIFY(!CrashGuard::sessionOpen());
        QVERIFY(player->isReleased());
        QVERIFY(!host.wake.isHeld());
        QCOMPARE(host.busy, 0);
        QCOMPARE(host.settings.value(u"lastLiveOpen"_qs), u"false"_qs);
        QVERIFY(host.saves.isEmpty()); // live channels keep no position
    }

    void closeDuringTheStart() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        auto *s = new PlayerSession(request(ch), &host);
        s->begin();
        // The start is at its first await: the page closes now.
        Player *player = s->player();
        s->pageClosing();
        const QString closedText = CrashGuard::lastLog();
        QCOMPARE(steps(closedText), (QStringList{u"begin"_qs, u"closing"_qs}));
        delete s; // the page goes while the start still waits
        QTest::qWait(300);
        QCOMPARE(CrashGuard::lastLog(), closedText); // nothing written afterwards
        QVERIFY(!CrashGuard::sessionOpen());
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), 0); // never opened
        Q_UNUSED(player);
        QVERIFY(host.settings.value(u"lastLive"_qs).isEmpty());
    }

    void quitWhilePlayingIsNoCrash() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        auto *s = new PlayerSession(request(ch), &host);
        Pages::instance().push(QUrl(u"qrc:/none.qml"_qs), s);
        s->begin();
        QTRY_VERIFY_WITH_TIMEOUT(s->started(), 10000);
        QVERIFY(CrashGuard::sessionOpen());
        // What the application does on a normal quit.
        Pages::instance().closeAll();
        QVERIFY(!CrashGuard::sessionOpen());
        QCOMPARE(steps(CrashGuard::lastLog()).value(5), u"closing"_qs);
        // The next start finds no crash.
        CrashGuard::initIn(m_dir.path());
        QVERIFY(!CrashGuard::pendingReport);
    }

    void failsOverOnAnError() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/gone.ts"_qs));
        const MediaItemPtr other = item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs));
        host.alternates.insert(ch->key(),
                               ItemList({item(MediaKind::live, u"1b"_qs, u"One"_qs),
                                         item(MediaKind::live, u"1c"_qs, u"One"_qs, url(u"/alt.ts"_qs))}));
        PlayerSession s(request(ch, ItemList({ch, other})), &host);
        QSignalSpy flashes(&s, &PlayerSession::flashChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/alt.ts"_qs) >= 1, 10000);
        QCOMPARE(s.flashText(), u"Trying another copy of One"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QVERIFY(!s.hasError());
        QVERIFY(CrashGuard::lastLog().contains(u"log error "_qs));
        QVERIFY(!CrashGuard::lastLog().contains(u"/gone.ts"_qs)); // addresses are cut to their host

        // Away and back: the position keeps its working copy.
        s.zapTo(1);
        QTRY_COMPARE_WITH_TIMEOUT(s.index(), 1, 3000);
        const int altBefore = m_server->requestCount(u"/alt.ts"_qs);
        s.zapTo(0);
        QTRY_COMPARE_WITH_TIMEOUT(s.index(), 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/alt.ts"_qs) > altBefore, 10000);
        s.pageClosing();
    }

    void errorWithNoCopyLeftShowsTheBanner() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/gone.ts"_qs));
        PlayerSession s(request(ch), &host);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasError(), 10000);
        QVERIFY(s.flashText().isEmpty());
        QVERIFY(!s.errorMessage().isEmpty());
        s.pageClosing();
    }

    // The Cast entry sends what plays: on a channel that failed over, the copy in use.
    void castEntrySendsTheCopyInUse() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/gone.ts"_qs));
        const MediaItemPtr other = item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs));
        MediaItem copy = *item(MediaKind::live, u"1c"_qs, u"One"_qs, url(u"/alt.ts"_qs));
        copy.poster = u"http://img.example/one.png"_qs;
        host.alternates.insert(ch->key(), ItemList({makeItem(std::move(copy))}));
        PlayerSession s(request(ch, ItemList({ch, other})), &host);
        QSignalSpy asked(&s, &PlayerSession::castRequested);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(s.playing(), 10000);
        s.cast();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toBool(), true);
        QCOMPARE(asked[0][1].toString(), u"http://img.example/one.png"_qs);
        QCOMPARE(asked[0][2].toString(), u"One"_qs);
        QCOMPARE(asked[0][3].toString(), url(u"/alt.ts"_qs));
        // The device took it: playing here pauses, and a flash says so.
        s.castStarted();
        QCOMPARE(s.flashText(), u"Casting. Playing here is paused."_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!s.playing(), 5000);
        s.pageClosing();
    }

    void castEntryWithoutAnAddress() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs);
        PlayerSession s(request(film), &host);
        QSignalSpy asked(&s, &PlayerSession::castRequested);
        s.cast();
        QCOMPARE(asked.size(), 0);
        QCOMPARE(s.flashText(), u"Nothing to cast yet"_qs);
        s.pageClosing();
    }

    void stallRecovery() {
        FakeHost host;
        PlayerSession::Timings t;
        t.stallMs = 700;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/silent.ts"_qs));
        host.alternates.insert(ch->key(),
                               ItemList({item(MediaKind::live, u"1b"_qs, u"One"_qs, url(u"/silent2.ts"_qs)),
                                         item(MediaKind::live, u"1c"_qs, u"One"_qs, url(u"/alt.ts"_qs))}));
        PlayerSession s(request(ch), &host, t);
        QSignalSpy flashes(&s, &PlayerSession::flashChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/silent2.ts"_qs) >= 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/alt.ts"_qs) >= 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QVERIFY(!s.hasError());
        s.pageClosing();

        // With every copy tried, a stall does nothing more: no flash, no banner.
        FakeHost host2;
        const MediaItemPtr lone = item(MediaKind::live, u"9"_qs, u"Nine"_qs, url(u"/silent.ts"_qs));
        PlayerSession s2(request(lone), &host2, t);
        s2.begin();
        QTest::qWait(1500);
        QVERIFY(s2.flashText().isEmpty());
        QVERIFY(!s2.hasError());
        QVERIFY(!s2.started());
        s2.pageClosing();
    }

    void zapsThroughTheQueue() {
        FakeHost host;
        const ItemList q({item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs)),
                          item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs)),
                          item(MediaKind::live, u"3"_qs, u"Three"_qs, url(u"/c.ts"_qs))});
        PlayerSession s(request(q[0], q), &host);
        QSignalSpy changed(&s, &PlayerSession::itemChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QVERIFY(s.handleKey(Qt::Key_Escape, 0, false)); // the first Back hides the controls
        QVERIFY(!s.controlsShown());
        QVERIFY(!s.closed());
        QVERIFY(s.handleKey(Qt::Key_Up, 0, false));
        QCOMPARE(s.flashText(), u"2 · Two"_qs);
        QCOMPARE(s.index(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(s.index(), 1, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/b.ts"_qs) >= 1, 5000);
        QCOMPARE(host.settings.value(u"lastLive"_qs), u"\"live:2\""_qs);
        QCOMPARE(changed.constLast().at(0).toString(), u"live:2"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);

        // A typed 3 and OK: the third channel; L goes back to the second.
        QVERIFY(s.handleKey(Qt::Key_3, 0, false));
        QCOMPARE(s.typedName(), u"Three"_qs);
        QVERIFY(s.handleKey(Qt::Key_Return, 0, false));
        QTRY_COMPARE_WITH_TIMEOUT(s.index(), 2, 2000);
        QVERIFY(s.handleKey(Qt::Key_L, 0, false));
        QTRY_COMPARE_WITH_TIMEOUT(s.index(), 1, 2000);
        QVERIFY(s.handleKey(Qt::Key_Escape, 0, false)); // controls hidden: Back closes
        QVERIFY(s.closed());
    }

    // The session zaps through the very list it was handed (the library's live list may hold a
    // million channels): neither the queue nor the names of its channels are copied.
    void queueIsTheListItWasHanded() {
        FakeHost host;
        const ItemList queue({item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs)),
                              item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs)),
                              item(MediaKind::live, u"3"_qs, u"Three"_qs, url(u"/c.ts"_qs))});
        PlayerSession s(request(queue.at(1), queue), &host);
        QCOMPARE(s.queueSize(), 3);
        QCOMPARE(s.index(), 1);
        QVERIFY(s.zapper().channels().sameAs(queue));
        QCOMPARE(s.title(), u"Two"_qs);
        // The channel list's rows read the same list.
        std::unique_ptr<ChannelRows> rows(s.channelRows(QString()));
        QVERIFY(rows->channels().sameAs(queue));
        QCOMPARE(rows->length(), 3);
        QCOMPARE(rows->rowAt(1), (QVariantMap{{u"position"_qs, 1}, {u"number"_qs, u"2"_qs}, {u"name"_qs, u"Two"_qs},
                                              {u"dead"_qs, false}, {u"current"_qs, true}}));
    }

    // The channel list's filter: a name that contains the text (any case) or the position whose
    // number it is; the rows keep their queue positions.
    void channelListRows_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("everything") << u""_qs << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("blank") << u"  "_qs << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("a number and names with it") << u"7"_qs << QList<int>{3, 6};
        QTest::newRow("a name, any case") << u" sPORT "_qs << QList<int>{1, 9};
        QTest::newRow("a two-digit number") << u"11"_qs << QList<int>{10};
        QTest::newRow("a leading zero is no number") << u"07"_qs << QList<int>{};
        QTest::newRow("nothing") << u"weather"_qs << QList<int>{};
    }
    void channelListRows() {
        QFETCH(QString, query);
        QFETCH(QList<int>, positions);
        const QStringList names{u"News"_qs,  u"Sport 1"_qs, u"Kids"_qs,   u"Radio 7"_qs, u"Music"_qs, u"Docs"_qs,
                                u"Seven"_qs, u"Arte"_qs,    u"Movies"_qs, u"SPORT 2"_qs, u"Shop"_qs};
        ItemList::Vector items;
        for (qsizetype i = 0; i < names.size(); ++i)
            items.push_back(item(MediaKind::live, QString::number(i + 1), names.at(i), url(u"/a.ts"_qs)));
        const ItemList queue(items);
        ChannelRows rows(queue, 3, query, [](const MediaItem &c) { return c.id == u"4"_qs; });
        QVERIFY(rows.channels().sameAs(queue));
        QCOMPARE(rows.length(), int(positions.size()));
        QCOMPARE(rows.rowCount(), int(positions.size()));
        for (qsizetype r = 0; r < positions.size(); ++r) {
            const QVariantMap row = rows.data(rows.index(int(r)), ChannelRows::ModelDataRole).toMap();
            const int at = positions.at(r);
            QCOMPARE(row.value(u"position"_qs).toInt(), at);
            QCOMPARE(row.value(u"number"_qs).toString(), QString::number(at + 1));
            QCOMPARE(row.value(u"name"_qs).toString(), names.at(at));
            QCOMPARE(row.value(u"dead"_qs).toBool(), at == 3);
            QCOMPARE(row.value(u"current"_qs).toBool(), at == 3);
        }
        QCOMPARE(rows.roleNames().value(ChannelRows::ModelDataRole), QByteArray("modelData"));
    }

    void pickedChannelOutsideTheQueuePlaysAlone() {
        FakeHost host;
        const ItemList q({item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs)),
                          item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs))});
        const MediaItemPtr picked = item(MediaKind::live, u"7"_qs, u"Seven"_qs, url(u"/c.ts"_qs));
        PlayerSession s(request(picked, q), &host);
        s.begin();
        QVERIFY(!s.hasQueue());
        QCOMPARE(s.title(), u"Seven"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/c.ts"_qs) >= 1, 5000);
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), 0);
        s.pageClosing();
    }

    void resumeAndSavedPositions() {
        FakeHost host;
        PlayerSession::Timings t;
        t.saveMs = 300;
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        PlayRequest r = request(film);
        r.at = std::chrono::milliseconds(2000);
        PlayerSession s(r, &host, t);
        QSignalSpy positions(&s, &PlayerSession::positionChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QVERIFY2(s.position() >= 1900, qPrintable(QString::number(s.position())));
        QTRY_VERIFY_WITH_TIMEOUT(!host.saves.isEmpty(), 5000);
        QCOMPARE(host.saves.constFirst().key, u"movie:f1"_qs);
        QVERIFY(!host.saves.constFirst().notify);
        QVERIFY(host.saves.constFirst().position >= 1900);
        QVERIFY(host.settings.value(u"lastLive"_qs).isEmpty());
        s.pageClosing();
        QVERIFY(host.saves.constLast().notify); // the end saves and tells
        QCOMPARE(host.watched, QStringList{u"movie:f1"_qs});

        // A past programme records nothing.
        FakeHost host2;
        PlayRequest replay = request(film);
        replay.catchUp = true;
        PlayerSession c(replay, &host2, t);
        c.begin();
        QTRY_VERIFY_WITH_TIMEOUT(c.started(), 10000);
        QTest::qWait(500);
        c.pageClosing();
        QVERIFY(host2.saves.isEmpty());
        QVERIFY(host2.watched.isEmpty());
        QVERIFY(host2.settings.isEmpty());
    }

    // On a live channel the seek buttons and arrows move within what the engine holds: forward at
    // the live edge says so; back tells how far behind live the picture now is, or that nothing
    // earlier is kept.
    void liveRewindAndForward() {
        FakeHost host;
        PlayerSession::Timings t;
        t.flashMs = 60000;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        PlayerSession s(request(ch), &host, t);
        QSignalSpy flashes(&s, &PlayerSession::flashChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QVERIFY(s.behindMs() < 2000); // at the live edge
        s.forwardLive(10);
        QCOMPARE(s.flashText(), u"Already live"_qs);

        s.hideControls();
        QVERIFY(s.handleKey(Qt::Key_Left, 0, false)); // controls hidden: back by seekSecs
        QTRY_VERIFY_WITH_TIMEOUT(s.flashText() != u"Already live"_qs, 10000);
        const QString said = s.flashText();
        QVERIFY2(said == u"Nothing earlier is saved for this channel"_qs ||
                     QRegularExpression(u"^\\d\\d:\\d\\d behind live$"_qs).match(said).hasMatch(),
                 qPrintable(said));
        s.pageClosing();
    }

    // The subtitle settings reach mpv before the stream opens, and again at once when they change
    // while it plays.
    void subtitleStyleAtStartAndWhilePlaying() {
        FakeHost host;
        host.p.subtitles = SubtitleStyle{30.0, true, 0xFFFFEB3Bu, false, 80.0};
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        PlayerSession s(request(ch), &host);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        compareSubtitleStyle(*s.player(), host.p.subtitles);
        if (QTest::currentTestFailed()) return;

        const SubtitleStyle changed{52.0, false, 0x8000E5FFu, true, 120.0};
        host.p.subtitles = changed;
        host.settingsChanged();
        compareSubtitleStyle(*s.player(), changed);
        if (QTest::currentTestFailed()) return;
        QVERIFY(s.playing()); // applied to the running stream
        s.pageClosing();
        host.settingsChanged(); // a closed session leaves the released player alone
    }

    void pauseOnLeaveForFilmsOnly() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        PlayerSession s(request(film), &host);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QTRY_VERIFY(s.playing());
        host.life.setState(Lifecycle::hidden);
        QTRY_VERIFY(!s.playing());
        host.life.setState(Lifecycle::resumed);
        QTRY_VERIFY(s.playing());
        // Paused by the user before leaving: stays paused on return.
        s.togglePlay();
        QTRY_VERIFY(!s.playing());
        host.life.setState(Lifecycle::hidden);
        host.life.setState(Lifecycle::resumed);
        QTest::qWait(300);
        QVERIFY(!s.playing());
        s.pageClosing();
    }

    // --- Chapters, skipping and the next episode ---

    static PlayerSession::Timings quickTimings() {
        PlayerSession::Timings t;
        t.chapterWaitsMs = {300, 700, 1500};
        t.countdownTickMs = 60;
        t.flashMs = 60000;
        t.seekGuardMs = 0;
        return t;
    }

    static PlayRequest episodeRequest(const ItemList &episodes, int index, qint64 atMs = 0) {
        PlayRequest r = request(episodes[index]);
        if (atMs > 0) r.at = std::chrono::milliseconds(atMs);
        r.episodes = episodes;
        return r;
    }

    ItemList threeEpisodes() const {
        return ItemList({episode(1, url(u"/ep1.mkv"_qs)), episode(2, url(u"/ep2.mkv"_qs)),
                         episode(3, url(u"/ep3.mkv"_qs))});
    }

    // A film whose intro is a chapter of the stream: the chip shows in it, and OK (controls hidden)
    // or S (whatever the controls) seeks to its end, as the player reports back. A film outside
    // any series learns nothing.
    void introChapterSkip_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("controlsShown");
        QTest::newRow("OK with the controls hidden") << int(Qt::Key_Return) << false;
        QTest::newRow("S with the controls shown") << int(Qt::Key_S) << true;
    }
    void introChapterSkip() {
        QFETCH(int, key);
        QFETCH(bool, controlsShown);
        FakeHost host;
        host.p.controlsHideSecs = 0;
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/ep1.mkv"_qs));
        PlayerSession s(request(film), &host, quickTimings());
        s.begin();
        QVERIFY(!s.hasSkip());
        QTRY_COMPARE_WITH_TIMEOUT(s.chapterCount(), 3, 10000);
        QCOMPARE(s.chapters().at(2), (Chapter{u"Credits"_qs, 8000}));
        QTRY_VERIFY_WITH_TIMEOUT(s.hasSkip(), 5000);
        QCOMPARE(s.skipHint()->kind, SkipKind::intro);
        QCOMPARE(s.skipHint()->targetMs, 6000);
        QCOMPARE(s.skipLabel(), u"Skip intro"_qs);
        if (!controlsShown) s.hideControls();
        QVERIFY(s.handleKey(key, 0, false));
        QVERIFY(!s.hasSkip());
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->position() >= 6000, 5000);
        QVERIFY2(s.player()->position() < 8000, qPrintable(QString::number(s.player()->position())));
        QVERIFY(s.flashText().isEmpty()); // no series: nothing learned
        QCOMPARE(host.introWrites, 0);
        QCOMPARE(s.controlsShown(), controlsShown); // the skip leaves the controls as they were
        s.pageClosing();
    }

    // The engine knows the chapters only once the stream's head arrived (late here): the first
    // read finds none, the second finds them (the third would come a minute later).
    void chaptersFoundByALaterRead() {
        FakeHost host;
        PlayerSession::Timings t = quickTimings();
        t.chapterWaitsMs = {100, 2500, 60000};
        const MediaItemPtr film = item(MediaKind::movie, u"f2"_qs, u"Film"_qs, url(u"/late.mkv"_qs));
        PlayerSession s(request(film), &host, t);
        QSignalSpy changed(&s, &PlayerSession::chaptersChanged);
        s.begin();
        QTest::qWait(300);
        QCOMPARE(s.chapterCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(s.chapterCount(), 3, 15000);
        QCOMPARE(changed.size(), 1);
        s.pageClosing();
    }

    // A film without chapters outside any series, and a live channel, never get a hint; S does
    // nothing there.
    void noChaptersNoChip() {
        FakeHost host;
        PlayerSession::Timings t = quickTimings();
        t.chapterWaitsMs = {100, 200, 400};
        const MediaItemPtr film = item(MediaKind::movie, u"f3"_qs, u"Film"_qs, url(u"/a.ts"_qs));
        PlayerSession s(request(film), &host, t);
        QSignalSpy hints(&s, &PlayerSession::skipChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QTest::qWait(800);
        QCOMPARE(s.chapterCount(), 0);
        QCOMPARE(hints.size(), 0);
        s.hideControls();
        QVERIFY(!s.handleKey(Qt::Key_S, 0, false));
        s.pageClosing();

        // A live channel reads no chapters, even from a stream that has them.
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/ep1.mkv"_qs));
        PlayerSession live(request(ch), &host, t);
        QSignalSpy liveHints(&live, &PlayerSession::skipChanged);
        live.begin();
        QTRY_VERIFY_WITH_TIMEOUT(live.started(), 10000);
        QTest::qWait(800);
        QCOMPARE(live.chapterCount(), 0);
        QCOMPARE(liveHints.size(), 0);
        live.pageClosing();
    }

    // At the credits of an episode with a next one (creditsNext and autoplayNext on) the card
    // counts down 10 to 1 and plays the next episode from its beginning.
    void upNextAtTheCreditsCountsDownAndPlays() {
        FakeHost host;
        const ItemList eps = threeEpisodes();
        PlayerSession s(episodeRequest(eps, 0, 8500), &host, quickTimings());
        QList<int> counts;
        connect(&s, &PlayerSession::countdownChanged, &s, [&] { counts << s.countdown(); });
        QSignalSpy items(&s, &PlayerSession::itemChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasUpNext(), 10000);
        QCOMPARE(s.upNextName(), u"Episode 2"_qs);
        QCOMPARE(s.skipLabel(), u"Next episode"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(s.title(), u"Episode 2"_qs, 10000);
        QCOMPARE(counts, (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        QVERIFY(!s.hasUpNext());
        QCOMPARE(s.itemKey(), u"movie:ep2"_qs);
        QCOMPARE(items.constLast().at(0).toString(), u"movie:ep2"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/ep2.mkv"_qs) >= 1, 10000);
        QVERIFY(std::any_of(host.saves.cbegin(), host.saves.cend(),
                            [](const Save &v) { return v.key == u"movie:ep1"_qs; }));
        // From its beginning: the intro chapter of the new episode is offered again.
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s.skipLabel(), u"Skip intro"_qs, 10000);
        QVERIFY(host.watched.contains(u"movie:ep2"_qs));
        s.pageClosing();
    }

    // Cancelled at the credits, the offer comes back at the end of the episode (not again at the
    // credits); "Play now" plays at once.
    void cancelledAtTheCreditsOfferedAgainAtTheEnd() {
        FakeHost host;
        const ItemList eps = threeEpisodes();
        PlayerSession::Timings t = quickTimings();
        t.countdownTickMs = 60000;
        PlayerSession s(episodeRequest(eps, 0, 9000), &host, t);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasUpNext(), 10000);
        QCOMPARE(s.countdown(), 10);
        s.cancelNext();
        QVERIFY(!s.hasUpNext());
        QVERIFY(s.hasSkip()); // the chip stays for the credits
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->completed(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(s.hasUpNext(), 2000);
        QCOMPARE(s.upNextName(), u"Episode 2"_qs);
        s.playNext();
        QVERIFY(!s.hasUpNext());
        QCOMPARE(s.title(), u"Episode 2"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/ep2.mkv"_qs) >= 1, 10000);
        s.pageClosing();
    }

    // With creditsNext off the credits offer nothing (the chip reads "Next episode"); the end does.
    void creditsNextOffOffersAtTheEndOnly() {
        FakeHost host;
        host.p.creditsNext = false;
        const ItemList eps = threeEpisodes();
        PlayerSession::Timings t = quickTimings();
        t.countdownTickMs = 60000;
        PlayerSession s(episodeRequest(eps, 0, 9000), &host, t);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasSkip(), 10000);
        QCOMPARE(s.skipLabel(), u"Next episode"_qs);
        QTest::qWait(300);
        QVERIFY(!s.hasUpNext());
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->completed(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(s.hasUpNext(), 2000);
        QCOMPARE(s.countdown(), 10);
        s.pageClosing();
    }

    // With autoplayNext off nothing is offered, but the chip at the credits reads "Next episode"
    // and OK plays it.
    void autoplayOffStillOffersTheChip() {
        FakeHost host;
        host.p.autoplayNext = false;
        const ItemList eps = threeEpisodes();
        PlayerSession s(episodeRequest(eps, 1, 8500), &host, quickTimings());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasSkip(), 10000);
        QCOMPARE(s.skipLabel(), u"Next episode"_qs);
        QTest::qWait(300);
        QVERIFY(!s.hasUpNext());
        s.hideControls();
        QVERIFY(s.handleKey(Qt::Key_Return, 0, false));
        QCOMPARE(s.title(), u"Episode 3"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/ep3.mkv"_qs) >= 1, 10000);
        // Its end offers nothing either.
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        s.seekTo(11000);
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->completed(), 15000);
        QTest::qWait(200);
        QVERIFY(!s.hasUpNext());
        s.pageClosing();
    }

    // The last episode: the credits read "Skip credits", OK jumps to the end, and the end offers
    // nothing.
    void lastEpisodeOffersNothing() {
        FakeHost host;
        const ItemList eps = threeEpisodes();
        PlayerSession s(episodeRequest(eps, 2, 8500), &host, quickTimings());
        // Resumed inside the credits: the intro's hint never shows, even when the chapters are
        // read before the stream reports its first position.
        QStringList shown;
        connect(&s, &PlayerSession::skipChanged, this, [&] { shown << s.skipLabel(); });
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasSkip(), 10000);
        QCOMPARE(s.skipLabel(), u"Skip credits"_qs);
        QVERIFY2(!shown.contains(u"Skip intro"_qs), qPrintable(shown.join(u", ")));
        QVERIFY(!s.hasUpNext());
        s.hideControls();
        QVERIFY(s.handleKey(Qt::Key_Return, 0, false));
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->completed(), 10000);
        QTest::qWait(200);
        QVERIFY(!s.hasUpNext());
        QCOMPARE(s.title(), u"Episode 3"_qs);
        s.pageClosing();
    }

    // A long jump forward near the start of an episode teaches the series its intro: the first time
    // with a message, the very same span again stores nothing; another episode of the series then
    // offers "Skip intro" from memory, and OK jumps to the learned end.
    void learnedIntro() {
        FakeHost host;
        host.p.controlsHideSecs = 0;
        const ItemList eps({episode(1, url(u"/long1.mkv"_qs)), episode(2, url(u"/long2.mkv"_qs))});
        const QString series = eps[0]->key();
        {
            PlayerSession s(episodeRequest(eps, 0, 30000), &host, quickTimings());
            s.begin();
            QTRY_VERIFY_WITH_TIMEOUT(s.started() && s.duration() > 900000, 10000);
            QVERIFY(!s.hasSkip());
            s.hideControls();
            s.seekBy(10); // too short to teach anything
            QCOMPARE(host.introWrites, 0);
            QTRY_VERIFY_WITH_TIMEOUT(s.player()->position() >= 39000, 5000);
            const qint64 from = s.player()->position();
            QVERIFY(s.handleKey(Qt::Key_MediaNext, 0, false)); // 30 s forward, but an intro is 45 s or more
            QCOMPARE(host.introWrites, 0);
            QTRY_VERIFY_WITH_TIMEOUT(s.player()->position() >= from + 29000, 5000);
            const qint64 at = s.player()->position();
            s.seekBy(85);
            QCOMPARE(host.introWrites, 1);
            QCOMPARE(host.intros.value(series), (IntroWindow{at, at + 85000}));
            QCOMPARE(s.flashText(), u"Skip remembered for the next episodes"_qs);
            s.flash(u"-"_qs);
            s.learnSkip(at, at + 85000); // the same span again
            QCOMPARE(host.introWrites, 1);
            QCOMPARE(s.flashText(), u"-"_qs);
            s.learnSkip(at, at + 90000); // a corrected span: stored without a word
            QCOMPARE(host.introWrites, 2);
            QCOMPARE(s.flashText(), u"-"_qs);
            s.pageClosing();
        }
        host.intros.insert(series, IntroWindow{40000, 130000});
        PlayerSession next(episodeRequest(eps, 1, 32000), &host, quickTimings());
        next.begin();
        QTRY_VERIFY_WITH_TIMEOUT(next.hasSkip(), 10000);
        QCOMPARE(next.skipLabel(), u"Skip intro"_qs);
        QCOMPARE(next.skipHint()->targetMs, 130000);
        next.hideControls();
        QVERIFY(next.handleKey(Qt::Key_Return, 0, false));
        QTRY_VERIFY_WITH_TIMEOUT(next.player()->position() >= 130000, 5000);
        QVERIFY(!next.hasSkip());
        next.pageClosing();
    }
};

QTEST_MAIN(TestPlayerSession)
#include "tst_player_session.moc"
