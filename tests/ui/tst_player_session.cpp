// The full-screen player session with real libmpv against the loopback server: the crash
// journal's sequence (a normal close, a close while the start is still running, a quit while
// playing), failover to another copy on an error and after a stall, zapping through the queue,
// resume and saved positions, and a picked channel that is not in its queue.
#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player_host.h"
#include "player_session.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

struct Save {
    QString key;
    qint64 position;
    bool notify;
};

class FakeHost final : public PlayerHost {
public:
    PlayerPrefs p;
    QHash<QString, ItemList> alternates;
    QHash<QString, QString> settings;
    QList<Save> saves;
    QStringList watched;
    QSet<QString> favorites;
    MemoryWakeLock wake;
    AppLifecycle life;
    int busy = 0;
    int playersMade = 0;
    std::function<void()> onPrefs;

    // A setting changed (what SettingsState::changed tells the application's host).
    void settingsChanged() {
        if (onPrefs) onPrefs();
    }

    PlayerPrefs prefs() const override { return p; }
    void setSetting(const QString &key, const Json &value, bool) override {
        settings.insert(key, QString::fromStdString(value.dump()));
    }
    QMetaObject::Connection watchPrefs(QObject *, std::function<void()> onChange) override {
        onPrefs = std::move(onChange);
        return {};
    }
    ItemList alternatesFor(const MediaItem &item) override { return alternates.value(item.key()); }
    void savePosition(const MediaItem &item, std::chrono::milliseconds position, std::chrono::milliseconds,
                      bool notify) override {
        saves.append({item.key(), position.count(), notify});
    }
    void markWatched(const MediaItemPtr &item) override { watched << item->key(); }
    QCoro::Task<QList<EpgEntry>> epg(MediaItem) override { co_return QList<EpgEntry>(); }
    bool isFavorite(const MediaItem &item) override { return favorites.contains(item.key()); }
    void toggleFavorite(const MediaItem &item) override {
        if (!favorites.remove(item.key())) favorites.insert(item.key());
    }
    bool isDead(const MediaItem &) override { return false; }
    WakeLock *wakeLock() override { return &wake; }
    QObject *lifecycle() override { return &life; }
    void setBusy(bool b) override { busy += b ? 1 : -1; }
    std::unique_ptr<Player> makePlayer(const PlayerOptions &options) override {
        PlayerOptions o = options;
        o.audioOutput = QStringLiteral("null");
        ++playersMade;
        return std::make_unique<Player>(o);
    }
};

MediaItemPtr item(MediaKind kind, const QString &id, const QString &name, const QString &url = {}) {
    MediaItem i;
    i.kind = kind;
    i.id = id;
    i.name = name;
    if (!url.isEmpty()) i.url = url;
    return makeItem(std::move(i));
}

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
};

QTEST_MAIN(TestPlayerSession)
#include "tst_player_session.moc"
