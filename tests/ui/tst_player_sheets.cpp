// The full-screen player's option sheets with real libmpv: the audio and subtitle sheets of a
// Matroska clip made here (labels, the choice read back from the player), the speed sheet's check
// mark, the current chapter, the shader switches, the sleep timer on the test clock, live rewind
// and back to live on an endless stream from ffmpeg, the catch-up list from an XMLTV fixture, the
// online subtitle search against a loopback OpenSubtitles, the playing state on the error page, and
// one play's choices from the play options (audio, subtitles, speed) read back from the engine.
#include "guide/xmltv.h"
#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player/engine_settings.h"
#include "player_host.h"
#include "player_session.h"
#include "player_sheet_rules.h"
#include "play_options.h"
#include "support/factories.h"
#include "support/fake_opensubtitles.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "util/clock.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// A PlayerHost whose settings, shader list, guide, catch-up days and subtitle account are public
// fields that each test sets directly. It records catch-up opens, and it runs the stored watcher
// whenever the shaders change, so a session sees that change the way it sees any settings change.
class FakeHost final : public PlayerHost {
public:
    // Settings that prefs() returns. Its shader list is ignored, because prefs() rebuilds that
    // list from shaderList and enabled.
    PlayerPrefs p;
    QList<ShaderDef> shaderList;
    QStringList enabled;
    ProgrammeList programmes;
    QList<std::pair<QString, qint64>> catchUps; // channel key, programme start
    SubtitleAccount account;
    MemoryWakeLock wake;
    AppLifecycle life;
    // The last callback given to watchPrefs. Only one is kept, and each call replaces it.
    std::function<void()> onPrefs;

    // Builds the shader list by walking shaderList in order and keeping the ids found in enabled.
    // The order therefore follows shaderList, not enabled: with a list [a, b] and enabled {b, a}
    // the result is a then b. Enabled ids that are missing from the list are dropped.
    PlayerPrefs prefs() const override {
        PlayerPrefs out = p;
        // Cleared first, so shaders assigned to p directly never reach the session.
        out.shaders.clear();
        for (const ShaderDef &d : shaderList)
            if (enabled.contains(d.id)) out.shaders.append({d.id, d.src});
        return out;
    }
    // Writes are dropped, so p changes only where a test assigns it.
    void setSetting(const QString &, const Json &, bool) override {}
    // Keeps the callback and returns an empty connection, so the caller has nothing to disconnect.
    QMetaObject::Connection watchPrefs(QObject *, std::function<void()> onChange) override {
        onPrefs = std::move(onChange);
        return {};
    }
    ItemList alternatesFor(const MediaItem &) override { return {}; }
    void savePosition(const MediaItem &, std::chrono::milliseconds, std::chrono::milliseconds, bool) override {}
    void markWatched(const MediaItemPtr &) override {}
    QCoro::Task<QList<EpgEntry>> epg(MediaItem) override { co_return QList<EpgEntry>(); }
    bool isFavorite(const MediaItem &) override { return false; }
    void toggleFavorite(const MediaItem &) override {}
    bool isDead(const MediaItem &) override { return false; }
    WakeLock *wakeLock() override { return &wake; }
    QObject *lifecycle() override { return &life; }
    void setBusy(bool) override {}
    // The audio output is forced to "null" on a copy of the options, so playback runs without a
    // sound device while every other option passes through.
    std::unique_ptr<Player> makePlayer(const PlayerOptions &options) override {
        PlayerOptions o = options;
        o.audioOutput = QStringLiteral("null");
        return std::make_unique<Player>(o);
    }

    QList<ShaderDef> shaders() const override { return shaderList; }
    QStringList enabledShaders() const override { return enabled; }
    // Calls onPrefs synchronously, so an open shader sheet has redrawn before this returns.
    // shaderSwitches checks the sheet right after calling it.
    void setEnabledShaders(const QStringList &ids) override {
        enabled = ids;
        if (onPrefs) onPrefs(); // as SettingsState tells its watchers
    }
    bool use24h() const override { return true; }
    ProgrammeList programmesFor(const MediaItem &) const override { return programmes; }
    // Catch-up is offered only for a positive number of archive days; zero or negative means none.
    bool canCatchUp(const MediaItem &channel) const override { return channel.arch > 0; }
    // Records only the channel key and the programme start; nothing is played.
    void openCatchUp(const MediaItem &channel, const Programme &programme) override {
        catchUps.append({channel.key(), programme.start});
    }
    SubtitleAccount subtitleAccount() const override { return account; }
};

// Builds a shared item. The url stays unset when empty, and request() then passes an empty string.
MediaItemPtr item(MediaKind kind, const QString &id, const QString &name, const QString &url = {}) {
    MediaItem i;
    i.kind = kind;
    i.id = id;
    i.name = name;
    if (!url.isEmpty()) i.url = url;
    return makeItem(std::move(i));
}

PlayRequest request(const MediaItemPtr &it) {
    // Fields are positional: name, url (or an empty string), the item itself, no start position,
    // the item's hdr flag, and defaults for the rest.
    return PlayRequest{it->name, it->url.value_or(QString()), *it, std::nullopt, false, it->hdr, {}, false};
}

QStringList titlesOf(const OptionSheetModel *sheet) {
    // A null sheet yields an empty list, so comparisons fail cleanly instead of crashing.
    return sheet ? sheet->titles() : QStringList();
}

// Row indexes whose entry is checked, in order. The loop condition tests sheet, so a null sheet
// gives an empty list.
QList<int> checkedRows(const OptionSheetModel *sheet) {
    QList<int> rows;
    for (int i = 0; sheet && i < sheet->count(); ++i)
        if (sheet->entries()[i].checked) rows << i;
    return rows;
}

// A 30-second Matroska film: chapters at 0:00, 0:10 and 0:20, an English audio track titled
// "Stereo" and a Spanish one without a title, and an English subtitle track titled "Full".
QString makeFilm(const QString &folder) {
    // Returns an empty string on any failure (a file that cannot be written, or ffmpeg failing or
    // timing out), and initTestCase stops on that.
    const QString meta = folder + QStringLiteral("/chapters.txt");
    QFile m(meta);
    if (!m.open(QIODevice::WriteOnly)) return {};
    // With TIMEBASE=1/1000 the START and END values are milliseconds, so the chapters begin at 0
    // s, 10 s and 20 s.
    m.write(";FFMETADATA1\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=10000\ntitle=Opening\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=10000\nEND=20000\ntitle=Middle\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=20000\nEND=30000\ntitle=End\n");
    m.close();
    const QString srt = folder + QStringLiteral("/subs.srt");
    QFile s(srt);
    if (!s.open(QIODevice::WriteOnly)) return {};
    // One cue spanning the whole 30 s, so a subtitle is on screen at any position.
    s.write("1\n00:00:00,000 --> 00:00:30,000\nHello\n");
    s.close();
    const QString out = folder + QStringLiteral("/film.mkv");
    // Merged channels let readAll return ffmpeg's error text on failure.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Inputs: 0 is video, 1 and 2 are two sine tones, 3 is the SRT file and 4 is the chapter
    // metadata. The maps keep one stream of each, and chapters come from input 4. At 25 fps, -g 25
    // gives a keyframe every second, so seeks in the tests land close to their target. The stream
    // metadata sets audio 0 to English "Stereo", audio 1 to Spanish with no title, and subtitle 0
    // to English "Full".
    p.start(QStringLiteral("ffmpeg"),
            {u"-hide_banner"_qs, u"-loglevel"_qs, u"error"_qs, u"-nostdin"_qs, u"-y"_qs,
             u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"testsrc2=size=160x90:rate=25:duration=30"_qs,
             u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"sine=frequency=440:duration=30"_qs,
             u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"sine=frequency=660:duration=30"_qs,
             u"-i"_qs, srt, u"-i"_qs, meta,
             u"-map"_qs, u"0:v"_qs, u"-map"_qs, u"1:a"_qs, u"-map"_qs, u"2:a"_qs, u"-map"_qs, u"3:s"_qs,
             u"-map_chapters"_qs, u"4"_qs,
             u"-c:v"_qs, u"libx264"_qs, u"-preset"_qs, u"ultrafast"_qs, u"-g"_qs, u"25"_qs,
             u"-pix_fmt"_qs, u"yuv420p"_qs, u"-c:a"_qs, u"aac"_qs, u"-b:a"_qs, u"32k"_qs, u"-c:s"_qs, u"srt"_qs,
             u"-metadata:s:a:0"_qs, u"language=eng"_qs, u"-metadata:s:a:0"_qs, u"title=Stereo"_qs,
             u"-metadata:s:a:1"_qs, u"language=spa"_qs,
             u"-metadata:s:s:0"_qs, u"language=eng"_qs, u"-metadata:s:s:0"_qs, u"title=Full"_qs, out});
    // Waits up to 120 s. A timeout or a non-zero exit both yield an empty path.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << "ffmpeg:" << p.readAll();
        return {};
    }
    return out;
}

// An endless live channel: every connection gets its own ffmpeg sending MPEG-TS in real time.
class LiveGenerator : public QObject {
public:
    // Listens on localhost on a port picked by the system; url() reads that port back.
    LiveGenerator() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    // Kills any ffmpeg processes still parented here that their sockets have not already cleaned
    // up.
    ~LiveGenerator() override {
        for (QProcess *p : findChildren<QProcess *>()) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    // The path is ignored by serve(), which answers any request; only the port matters.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/live.ts").arg(m_server.serverPort()); }
    // Counts the answered requests, that is, how many times the stream was opened.
    // liveRewindAndBackToLive uses this to see a reopen.
    int requests() const { return m_requests; }

private:
    // Answers each connection once its full request header has arrived. peek leaves partial data
    // in the buffer until the blank line shows up, and the "answered" property stops later bytes
    // on the same socket from starting a second ffmpeg.
    void serve(QTcpSocket *socket) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property("answered").toBool()) return;
            if (!socket->peek(8192).contains("\r\n\r\n")) return;
            socket->readAll();
            socket->setProperty("answered", true);
            ++m_requests;
            // The reply has no length and closes the connection, so the body is whatever ffmpeg
            // writes until the socket goes away.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n");
            // The process is parented to the generator so the destructor can find it. The
            // forwarding connection uses the socket as its context, so it ends when the socket is
            // deleted.
            auto *ffmpeg = new QProcess(this);
            connect(ffmpeg, &QProcess::readyReadStandardOutput, socket,
                    [ffmpeg, socket] { socket->write(ffmpeg->readAllStandardOutput()); });
            // When the client hangs up, its ffmpeg is stopped and freed. Each connection owns
            // exactly one process.
            connect(socket, &QTcpSocket::disconnected, ffmpeg, [ffmpeg] {
                ffmpeg->kill();
                ffmpeg->waitForFinished(3000);
                ffmpeg->deleteLater();
            });
            // testsrc2 has no duration, so the stream never ends. -re paces the output at the
            // frame rate, so the player's buffer grows in real time, and zerolatency avoids
            // encoder look-ahead delay.
            ffmpeg->start(QStringLiteral("ffmpeg"),
                          {u"-hide_banner"_qs, u"-loglevel"_qs, u"error"_qs, u"-nostdin"_qs, u"-re"_qs,
                           u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"testsrc2=size=160x90:rate=25"_qs,
                           u"-c:v"_qs, u"libx264"_qs, u"-preset"_qs, u"ultrafast"_qs, u"-tune"_qs,
                           u"zerolatency"_qs, u"-g"_qs, u"25"_qs, u"-pix_fmt"_qs, u"yuv420p"_qs,
                           u"-f"_qs, u"mpegts"_qs, u"pipe:1"_qs});
        });
        // Frees the socket after the disconnect; the process cleanup above runs from the same
        // signal.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    int m_requests = 0;
};

// Search results: `n` hits with names, languages and download counts.
QByteArray searchAnswer(int n) {
    QByteArray data;
    for (int i = 1; i <= n; ++i) {
        // Commas go only between entries, so n=0 gives an empty data array.
        if (!data.isEmpty()) data += ',';
        data += R"({"id":")" + QByteArray::number(i) +
                R"(","type":"subtitle","attributes":{"language":"en","download_count":)" +
                QByteArray::number(1000 - i) + R"(,"release":"Release )" + QByteArray::number(i) +
                R"(","files":[{"file_id":)" + QByteArray::number(700 + i) + R"(,"file_name":"Show.)" +
                QByteArray::number(i) + R"(.srt"}]}})";
    }
    return R"({"total_pages":1,"data":[)" + data + "]}";
}

} // namespace

// Slots share one temporary folder, one Matroska film made once and one loopback server that
// serves it, the live clip and a 404 path. Each slot builds its own host and session.
class TestPlayerSheets : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackServer> m_server;
    QString m_film;

    // Absolute URL of a path on the loopback server.
    QString url(const QString &path) const { return m_server->url(path).toString(); }

    // A film session from the loopback server, started and playing, its tracks known.
    std::unique_ptr<PlayerSession> playFilm(FakeHost &host, const QString &name = u"Film"_qs) {
        // The session is only begun here; callers wait with waitTracks before they use the player.
        // The name is what the subtitle search queries for.
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, name, url(u"/film.mkv"_qs));
        auto s = std::make_unique<PlayerSession>(request(film), &host);
        s->begin();
        return s;
    }
    // Ready once a player exists, it lists exactly the film's two audio tracks, and the session
    // reports started. The wait gives up after 15 s.
    static bool waitTracks(PlayerSession &s) {
        return QTest::qWaitFor([&] {
            if (!s.player()) return false;
            int audio = 0;
            for (const PlayerTrack &t : s.player()->tracks())
                if (t.type == u"audio"_qs) ++audio;
            return audio == 2 && s.started();
        }, 15000);
    }

private Q_SLOTS:
    // The crash journal and the shader folder both point inside the temporary folder, so the tests
    // write none of their files elsewhere.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        CrashGuard::initIn(m_dir.filePath(u"journal"_qs));
        setShaderFolderForTesting(m_dir.filePath(u"shaders"_qs));
        m_film = makeFilm(m_dir.path());
        QVERIFY(!m_film.isEmpty());
        m_server = std::make_unique<LoopbackServer>();
        m_server->route(u"/film.mkv"_qs, serveFile(m_film, "video/x-matroska"));
        m_server->route(u"/live.ts"_qs, serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        // A 404 route that makes the session land on its error page.
        m_server->route(u"/gone.mkv"_qs, Reply::status(404));
    }

    // Label rules seen in the rows. "auto" and "no" become Auto and Off whatever the title and
    // language. A title and a language are joined with " · " and the language is upper-cased. A
    // language alone is upper-cased. A title alone stays as it is. With neither, the label is
    // "Track " plus the id.
    void trackLabels_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("auto") << u"auto"_qs << u"x"_qs << u"en"_qs << u"Auto"_qs;
        QTest::newRow("off") << u"no"_qs << QString() << QString() << u"Off"_qs;
        QTest::newRow("title and language") << u"1"_qs << u"Stereo"_qs << u"eng"_qs << u"Stereo · ENG"_qs;
        QTest::newRow("language only") << u"2"_qs << QString() << u"spa"_qs << u"SPA"_qs;
        QTest::newRow("title only") << u"2"_qs << u"Commentary"_qs << QString() << u"Commentary"_qs;
        QTest::newRow("nothing") << u"3"_qs << QString() << QString() << u"Track 3"_qs;
    }
    void trackLabels() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, lang);
        QFETCH(QString, label);
        QCOMPARE(trackLabel(id, title, lang), label);
    }

    // The audio sheet of a real Matroska film: the pseudo-tracks, then the tracks by their labels,
    // the playing one checked; choosing one sets it on the player. The subtitle sheet starts with
    // the search entry on a film.
    void audioAndSubtitleSheets() {
        FakeHost host;
        auto s = playFilm(host);
        QVERIFY(waitTracks(*s));
        // The sheet lists Auto and Off first, so audio track n sits in row n+1. Row 2 is checked
        // because the first track, "Stereo", plays by default.
        s->pickAudio();
        QVERIFY(s->sheetOpen());
        OptionSheetModel *sheet = s->optionSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), u"Audio"_qs);
        QCOMPARE(titlesOf(sheet), (QStringList{u"Auto"_qs, u"Off"_qs, u"Stereo · ENG"_qs, u"SPA"_qs}));
        QCOMPARE(checkedRows(sheet), QList<int>{2});
        // The index is the chosen row. Row 3 is the Spanish track, mpv id 2, and choosing it
        // closes the sheet.
        s->optionSheetClosed(3);
        QVERIFY(!s->sheetOpen());
        QVERIFY(!s->optionSheet());
        // The engine applies the choice asynchronously, so both the raw aid and the track's
        // selected flag are polled.
        QTRY_COMPARE_WITH_TIMEOUT(s->player()->rawProperty(u"aid"_qs), u"2"_qs, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const PlayerTrack &t : s->player()->tracks())
                    if (t.type == u"audio"_qs && t.selected) return t.lang == u"spa"_qs;
                return false;
            }(),
            5000);
        s->pickAudio();
        // On reopening, the check mark follows what the player plays, now row 3.
        QCOMPARE(checkedRows(s->optionSheet()), QList<int>{3});
        // -1 closes the sheet without choosing anything.
        s->optionSheetClosed(-1);

        s->pickSubtitle();
        // On a film the subtitle sheet starts with the search entry, which shifts Auto and Off
        // down one row, so Off is row 2.
        QCOMPARE(titlesOf(s->optionSheet()),
                 (QStringList{u"Search online"_qs, u"Auto"_qs, u"Off"_qs, u"Full · ENG"_qs}));
        QCOMPARE(s->optionSheet()->entries()[0].subtitle, u"OpenSubtitles"_qs);
        s->optionSheetClosed(2); // "Off"
        // "Off" turns subtitles off as sid "no", and the check mark on reopening follows it.
        QTRY_COMPARE_WITH_TIMEOUT(s->player()->rawProperty(u"sid"_qs), u"no"_qs, 5000);
        s->pickSubtitle();
        QCOMPARE(checkedRows(s->optionSheet()), QList<int>{2});
        s->optionSheetClosed(-1);
    }

    void liveSubtitleSheetHasNoSearch() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/live.ts"_qs));
        // Before begin there is no player, so the subtitle sheet opens with no rows at all, not
        // even Auto and Off.
        PlayerSession s(request(ch), &host);
        // Before the engine lists the stream's tracks: only the title.
        s.pickSubtitle();
        QVERIFY(s.optionSheet());
        QCOMPARE(s.optionSheet()->count(), 0);
        s.optionSheetClosed(-1);
        s.begin();
        // Waits until the stream's tracks are listed, so the sheet gets its pseudo-tracks.
        QVERIFY(QTest::qWaitFor([&] { return s.player() && !s.player()->tracks().isEmpty(); }, 15000));
        s.pickSubtitle();
        QVERIFY(!titlesOf(s.optionSheet()).contains(u"Search online"_qs));
        QCOMPARE(titlesOf(s.optionSheet()).mid(0, 2), (QStringList{u"Auto"_qs, u"Off"_qs}));
        s.optionSheetClosed(-1);
        // The speed sheet does not open on a live channel.
        s.pickSpeed(); // no speed on live channels
        QVERIFY(!s.sheetOpen());
    }

    // The check mark follows the player's rate; choosing sets it.
    void speedSheet() {
        FakeHost host;
        auto s = playFilm(host);
        QVERIFY(waitTracks(*s));
        // The rate is set on the player directly, so the check mark has to come from the player's
        // rate, not from an earlier choice.
        s->player()->setRate(1.25);
        QTRY_COMPARE(s->rate(), 1.25);
        s->pickSpeed();
        OptionSheetModel *sheet = s->optionSheet();
        // Six fixed steps; 1.25 is row 3, and choosing row 5 gives 2.0. The result is checked in
        // the session and in the engine's speed property.
        QCOMPARE(titlesOf(sheet), (QStringList{u"0.5x"_qs, u"0.75x"_qs, u"1.0x"_qs, u"1.25x"_qs, u"1.5x"_qs,
                                               u"2.0x"_qs}));
        QCOMPARE(checkedRows(sheet), QList<int>{3});
        s->optionSheetClosed(5);
        QTRY_COMPARE(s->rate(), 2.0);
        QCOMPARE(s->player()->propertyValue(u"speed"_qs).toDouble(), 2.0);
    }

    // One play's choices from the play options go to the engine in place of the settings (audio
    // and subtitle languages, subtitles on or off, speed); a member left open keeps the setting,
    // and the next play without choices is back on the settings.
    void playChoices_data() {
        QTest::addColumn<QString>("setAudio");
        QTest::addColumn<QString>("setSub");
        QTest::addColumn<bool>("setSubsOn");
        QTest::addColumn<double>("setSpeed");
        QTest::addColumn<QVariantMap>("request"); // as the play options sheet gives it
        QTest::addColumn<QString>("alang");
        QTest::addColumn<QString>("slang");
        QTest::addColumn<QString>("audioTrack"); // the language of the audio track playing
        QTest::addColumn<bool>("subsShown");
        QTest::addColumn<double>("speed");

        // Builds the map in the shape the play options sheet uses. Per the first row, an empty
        // language, subsOn -1 and speed 0 all leave the setting in force, while subsOn 0 and 1
        // force subtitles off and on.
        const auto req = [](const QString &audio, const QString &sub, int subsOn, double speed) {
            return QVariantMap{{u"itemKey"_qs, u"vod:f1"_qs}, {u"startMs"_qs, -1.0}, {u"audio"_qs, audio},
                               {u"subtitle"_qs, sub}, {u"subsOn"_qs, subsOn}, {u"speed"_qs, speed}};
        };
        QTest::newRow("nothing chosen: the settings")
            << u"en,eng"_qs << u"en,eng"_qs << true << 1.25 << req({}, {}, -1, 0) << u"en,eng"_qs << u"en,eng"_qs
            << u"eng"_qs << true << 1.25;
        // Only the audio language, subtitles-off and speed are chosen. The subtitle language stays
        // at the setting, and the Spanish track plays.
        QTest::newRow("Spanish audio, subtitles off, 1.5x")
            << u"en,eng"_qs << u"en,eng"_qs << true << 1.25 << req(u"es,spa"_qs, {}, 0, 1.5) << u"es,spa"_qs
            << u"en,eng"_qs << u"spa"_qs << false << 1.5;
        // The settings have subtitles off with no language; the choice turns English subtitles on
        // and slows the speed to 1.0. The audio stays Spanish from the settings.
        QTest::newRow("English subtitles over subtitles off, 1.0x over 1.25x")
            << u"es,spa"_qs << QString() << false << 1.25 << req({}, u"en,eng"_qs, 1, 1.0) << u"es,spa"_qs
            << u"en,eng"_qs << u"spa"_qs << true << 1.0;
        // An empty audio setting means automatic, and the English choice then becomes the alang
        // read back from the engine.
        QTest::newRow("English audio over automatic")
            << QString() << QString() << false << 1.0 << req(u"en,eng"_qs, {}, -1, 0) << u"en,eng"_qs << QString()
            << u"eng"_qs << false << 1.0;
    }
    void playChoices() {
        QFETCH(QString, setAudio);
        QFETCH(QString, setSub);
        QFETCH(bool, setSubsOn);
        QFETCH(double, setSpeed);
        QFETCH(QVariantMap, request);
        QFETCH(QString, alang);
        QFETCH(QString, slang);
        QFETCH(QString, audioTrack);
        QFETCH(bool, subsShown);
        QFETCH(double, speed);
        FakeHost host;
        // The settings go into the host's prefs, which the session reads when it starts.
        host.p.audioLang = setAudio;
        host.p.subLang = setSub;
        host.p.subsOn = setSubsOn;
        host.p.speed = setSpeed;
        // Language of the selected track of a given type, or "(none)" when no track of that type
        // is selected.
        const auto selected = [](const PlayerSession &s, const QString &type) -> QString {
            for (const PlayerTrack &t : s.player()->tracks())
                if (t.type == type && t.selected) return t.lang;
            return u"(none)"_qs;
        };

        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        PlayRequest r = ::request(film);
        // The choices go only into this play's request; host.p is left as the settings.
        r.choices = playChoicesOf(request);
        {
            // Scoped, so the first session is destroyed before the second play starts.
            PlayerSession s(r, &host);
            s.begin();
            QVERIFY(waitTracks(s));
            // alang and slang are compared as exact raw strings, so a choice must replace the
            // setting whole, not merge with it.
            QCOMPARE(s.player()->rawProperty(u"alang"_qs), alang);
            QCOMPARE(s.player()->rawProperty(u"slang"_qs), slang);
            QTRY_COMPARE_WITH_TIMEOUT(selected(s, u"audio"_qs), audioTrack, 5000);
            if (subsShown) {
                // The film has only an English subtitle track, so subtitles shown always means
                // "eng".
                QTRY_COMPARE_WITH_TIMEOUT(selected(s, u"sub"_qs), u"eng"_qs, 5000);
            } else {
                QCOMPARE(s.player()->rawProperty(u"sid"_qs), u"no"_qs);
                QCOMPARE(selected(s, u"sub"_qs), u"(none)"_qs);
            }
            QTRY_COMPARE_WITH_TIMEOUT(s.rate(), speed, 5000);
            QCOMPARE(s.player()->propertyValue(u"speed"_qs).toDouble(), speed);
            // Closes the page before the scope ends, while the player still exists.
            s.pageClosing();
        }
        // The settings were not touched: the next play without choices goes by them.
        QCOMPARE(host.p.audioLang, setAudio);
        QCOMPARE(host.p.speed, setSpeed);
        // The same film with no choices, which must follow the settings.
        PlayerSession next(::request(film), &host);
        next.begin();
        QVERIFY(waitTracks(next));
        QCOMPARE(next.player()->rawProperty(u"alang"_qs), setAudio);
        QCOMPARE(next.player()->rawProperty(u"slang"_qs), setSub);
        QTRY_COMPARE_WITH_TIMEOUT(next.rate(), setSpeed, 5000);
        // The sid check applies only when the settings turn subtitles off; with them on, the
        // engine picks the track.
        if (!setSubsOn) QCOMPARE(next.player()->rawProperty(u"sid"_qs), u"no"_qs);
        next.pageClosing();
    }

    // The current chapter is the last one that started; choosing one seeks to its start.
    void chapters() {
        FakeHost host;
        auto s = playFilm(host);
        QVERIFY(waitTracks(*s));
        // The chapter sheet opens only when the session already has chapters; a running player
        // alone is not enough.
        s->pickChapter(); // no chapters known yet: no sheet
        QVERIFY(!s->sheetOpen());
        // Chapters are read from the player and handed to the session: the three from the film's
        // metadata.
        s->setChaptersForTesting(readChapters(*s->player()));
        QCOMPARE(s->chapterCount(), 3);
        // Paused, so the position stays at 15 s while the sheet is checked. 600 ms allows for the
        // seek landing on a nearby frame.
        s->player()->pause();
        s->player()->seek(15000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(s->position() - 15000) < 600, 5000);
        s->pickChapter();
        OptionSheetModel *sheet = s->optionSheet();
        QCOMPARE(titlesOf(sheet), (QStringList{u"Opening"_qs, u"Middle"_qs, u"End"_qs}));
        // The number is 1-based, and the trailing text is the start time as mm:ss.
        QCOMPARE(sheet->entries()[2].number, u"3"_qs);
        QCOMPARE(sheet->entries()[2].trailing, u"00:20"_qs);
        QList<int> selected;
        for (int i = 0; i < sheet->count(); ++i)
            if (sheet->entries()[i].selected) selected << i;
        // 15 s falls after Middle's 10 s start and before End's 20 s, so row 1 is marked, and
        // focus opens on it.
        QCOMPARE(selected, QList<int>{1});
        QCOMPARE(sheet->focusRow(), 1);
        // Choosing row 2 seeks to End's start. time-pos is in seconds, so the target is 20.0.
        s->optionSheetClosed(2);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(s->player()->propertyValue(u"time-pos"_qs).toDouble() - 20.0) < 0.6, 5000);

        // One chapter is no list.
        s->setChaptersForTesting({Chapter{u"Only"_qs, 0}});
        s->pickChapter();
        QVERIFY(!s->sheetOpen());
    }

    void currentChapter_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("current");
        // A position before every start still maps to the first chapter. A position exactly at a
        // start belongs to that chapter, so 20 minutes gives index 2, not 1.
        QTest::newRow("before every start") << qint64(-1) << 0;
        QTest::newRow("at the start") << qint64(0) << 0;
        QTest::newRow("inside the second") << qint64(15 * 60000) << 1;
        QTest::newRow("at the third's start") << qint64(20 * 60000) << 2;
    }
    void currentChapter() {
        QFETCH(qint64, position);
        QFETCH(int, current);
        const QList<Chapter> list{{u"A"_qs, 0}, {u"B"_qs, 10 * 60000}, {u"C"_qs, 20 * 60000}};
        QCOMPARE(kv::currentChapter(list, position), current);
    }

    // Turning a shader on writes it to the player at once and keeps the sheet open; the sheet
    // redraws from the settings; turning the last one off clears the player's shaders.
    void shaderSwitches() {
        FakeHost host;
        // The built-in shaders, at least two so a second switch exists. None are enabled at the
        // start.
        host.shaderList = builtInShaders();
        QVERIFY(host.shaderList.size() >= 2);
        auto s = playFilm(host);
        QVERIFY(waitTracks(*s));
        QVERIFY(!s->shadersOn());
        s->pickShaders();
        OptionSheetModel *sheet = s->optionSheet();
        // A sheet of switches with one row per shader in list order; each row's subtitle is that
        // shader's description.
        QVERIFY(sheet && sheet->switches());
        QCOMPARE(sheet->count(), host.shaderList.size());
        QCOMPARE(sheet->entries()[0].subtitle, host.shaderList[0].desc);
        QVERIFY(!sheet->entries()[1].on);
        QSignalSpy shaders(s.get(), &PlayerSession::shadersChanged);
        // toggle returns true and writes the enabled list through the host, whose watcher redraws
        // this same sheet object without closing it.
        QVERIFY(sheet->toggle(1));
        QCOMPARE(host.enabled, QStringList{host.shaderList[1].id});
        QVERIFY(s->sheetOpen());
        QCOMPARE(s->optionSheet(), sheet);
        QVERIFY(sheet->entries()[1].on);
        QVERIFY(s->shadersOn());
        QVERIFY(!shaders.isEmpty());
        // The player gets the shader's file name in glsl-shaders at once, not when the sheet
        // closes.
        QVERIFY(s->player()->rawProperty(u"glsl-shaders"_qs).contains(shaderFileName(host.shaderList[1].id)));
        // A change made elsewhere (the shader list screen) redraws the open sheet.
        host.setEnabledShaders({host.shaderList[0].id, host.shaderList[1].id});
        QVERIFY(sheet->entries()[0].on);
        // Both switches off leave nothing enabled and an empty glsl-shaders.
        sheet->toggle(0);
        sheet->toggle(1);
        QVERIFY(host.enabled.isEmpty());
        QVERIFY(!s->shadersOn());
        QVERIFY(s->player()->rawProperty(u"glsl-shaders"_qs).isEmpty());
        s->optionSheetClosed(0); // closing a sheet of switches runs nothing
        QVERIFY(host.enabled.isEmpty());
        QVERIFY(!s->sheetOpen());
    }

    // Only one sheet of the player at a time; closing one re-arms the hide timer.
    void filmWithoutTracksYet() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        // Never begun, so no tracks are known. The subtitle sheet holds only the search entry, and
        // the audio sheet has no rows at all.
        PlayerSession s(request(film), &host);
        s.pickSubtitle();
        QCOMPARE(titlesOf(s.optionSheet()), QStringList{u"Search online"_qs});
        s.optionSheetClosed(-1);
        s.pickAudio();
        QCOMPARE(s.optionSheet()->count(), 0);
        s.optionSheetClosed(-1);
    }

    void oneSheetAtATime() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/live.ts"_qs));
        // The sleep sheet is opened first; while it stays open, pickAudio does nothing and
        // openSheet refuses with false.
        PlayerSession s(request(ch), &host);
        s.begin();
        QSignalSpy asked(&s, &PlayerSession::optionSheetRequested);
        s.pickSleep();
        OptionSheetModel *first = s.optionSheet();
        QVERIFY(first);
        s.pickAudio();
        QCOMPARE(s.optionSheet(), first);
        QVERIFY(!s.openSheet(u"Other"_qs, {SheetEntry{}}));
        // Only the first sheet raised optionSheetRequested.
        QCOMPARE(asked.count(), 1);
        s.optionSheetClosed(-1);
        // After closing, a new sheet opens again.
        QVERIFY(s.openSheet(u"Other"_qs, {SheetEntry{}}));
        s.optionSheetClosed(-1);
    }

    // The sleep timer on the test clock: the countdown, then the page pauses and closes, with the
    // controls shown, hidden, or a sheet over the page; the timer clears itself and never reads
    // below zero.
    void sleepTimer_data() {
        QTest::addColumn<QString>("over");
        QTest::newRow("controls shown") << u"controls"_qs;
        QTest::newRow("controls hidden") << u"nothing"_qs;
        QTest::newRow("a sheet open") << u"sheet"_qs;
    }
    void sleepTimer() {
        QFETCH(QString, over);
        // The session's clock reads from this manual clock for the scope's lifetime, so advance()
        // moves the countdown without real waiting.
        ManualClock manual(1'700'000'000'000);
        ScopedClock scoped(manual);
        FakeHost host;
        PlayerSession::Timings timings;
        // The session checks the timer every 20 ms of real time, so qWait(60) covers a few checks.
        timings.sleepPollMs = 20;
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        // Created on the heap because the page stack removes and deletes it on close. The QPointer
        // turns null once it is gone.
        auto *s = new PlayerSession(request(film), &host, timings);
        QPointer<PlayerSession> alive(s);
        // Pushed so that closing has a page to pop; Pages::contains then tells whether it closed.
        Pages::instance().push(QUrl(u"qrc:/none.qml"_qs), s);
        s->begin();
        QTRY_VERIFY_WITH_TIMEOUT(s->started(), 15000);

        s->pickSleep();
        QCOMPARE(titlesOf(s->optionSheet()), (QStringList{u"Off"_qs, u"15 minutes"_qs, u"30 minutes"_qs,
                                                         u"45 minutes"_qs, u"60 minutes"_qs, u"90 minutes"_qs}));
        // With no timer running, "Off" is the checked row.
        QCOMPARE(checkedRows(s->optionSheet()), QList<int>{0});
        // Row 2 is 30 minutes, shown as 30:00 in mm:ss.
        s->optionSheetClosed(2);
        QVERIFY(s->sleepOn());
        QCOMPARE(s->sleepLeft(), u"30:00"_qs);
        s->pickSleep();
        // While a timer runs, no row is checked, not even the one that started it.
        QVERIFY(checkedRows(s->optionSheet()).isEmpty());
        s->optionSheetClosed(-1);

        // After 29 minutes, one minute is left and the page is still open.
        manual.advance(29 * 60000);
        QTest::qWait(60);
        QCOMPARE(s->sleepLeft(), u"01:00"_qs);
        QVERIFY(Pages::instance().contains(s));

        if (over == u"nothing"_qs) {
            s->hideControls();
            QVERIFY(!s->controlsShown());
        } else if (over == u"sheet"_qs) {
            s->pickSpeed();
            QVERIFY(s->sheetOpen());
        } else {
            QVERIFY(s->controlsShown());
        }
        bool sleepOnAtClose = true;
        // Records sleepOn at the moment the page reports closing; alive guards against a session
        // already deleted.
        connect(s, &PlayerSession::closedChanged, this, [&] { sleepOnAtClose = alive && alive->sleepOn(); });
        // 61 s is one second past the end. sleepLeft, read before any check has run, clamps to
        // 00:00 instead of going negative.
        manual.advance(61 * 1000);
        QCOMPARE(s->sleepLeft(), u"00:00"_qs); // past the end, before the timer looks: never below zero
        QTRY_VERIFY(!Pages::instance().contains(alive.data()));
        QVERIFY(!sleepOnAtClose);
        // The session may already be deleted by now; if not, it reads as closed with the timer
        // cleared.
        if (alive) {
            QVERIFY(alive->closed());
            QVERIFY(!alive->sleepOn());
        }
        QTRY_VERIFY(!alive);
    }

    void sleepOff() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/live.ts"_qs));
        PlayerSession s(request(ch), &host);
        s.begin();
        // The argument is in minutes, matching the 15-minute row.
        s.sleepFor(15);
        QVERIFY(s.sleepOn());
        s.pickSleep();
        // Row 0 is "Off". It clears the timer, and sleepLeft then reads empty rather than "00:00".
        s.optionSheetClosed(0);
        QVERIFY(!s.sleepOn());
        QVERIFY(s.sleepLeft().isEmpty());
    }

    // An endless live stream: a rewind reports how far behind live, forward at the edge says
    // "Already live", and back to live opens the stream anew.
    void liveRewindAndBackToLive() {
        LiveGenerator live;
        FakeHost host;
        PlayerSession::Timings timings;
        // Keeps the flash text up for a minute so it can still be read after the waits below.
        timings.flashMs = 60000;
        const MediaItemPtr ch = item(MediaKind::live, u"9"_qs, u"Generator"_qs, live.url());
        PlayerSession s(request(ch), &host, timings);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 20000);
        // At the live edge, forward only flashes a message and the session stays live.
        s.forwardLive(10);
        QCOMPARE(s.flashText(), u"Already live"_qs);
        QVERIFY(!s.behindLive());
        // goLive at the edge opens no new connection, so the generator still counts one request.
        s.goLive(); // nothing to do at the edge
        QCOMPARE(live.requests(), 1);

        QTest::qWait(7000); // some seconds in the engine's back buffer
        // A 4 s rewind after 7 s of buffer. The regex accepts 2 to 9 s behind because the exact
        // amount depends on timing.
        s.rewindLive(4);
        QTRY_VERIFY_WITH_TIMEOUT(s.flashText() != u"Already live"_qs, 5000);
        QVERIFY2(QRegularExpression(u"^00:0[2-9] behind live$"_qs).match(s.flashText()).hasMatch(),
                 qPrintable(s.flashText()));
        QVERIFY(s.behindLive());
        QVERIFY(QRegularExpression(u"^00:0[2-9]$"_qs).match(s.behindText()).hasMatch());

        // Back to live reopens the stream: a second request reaches the generator, and playback
        // resumes from the new connection.
        s.goLive();
        QCOMPARE(s.flashText(), u"Back to live"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(live.requests(), 2, 10000);
        QVERIFY(!s.behindLive());
        QTRY_VERIFY_WITH_TIMEOUT(s.position() > 0 && s.player()->playing(), 15000);
        s.pageClosing();
    }

    // The catch-up sheet from an XMLTV guide: the channel's archive window, nothing from the
    // future, the latest first, 40 at most, the running programme marked; a channel without
    // catch-up days shows the information row.
    void catchUpList_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        // The guide has hourly programmes. The newest row is the one running, and each row is an
        // hour older, so with 40 rows the last is 39 hours back; with 1 day there are 24 rows, 23
        // hours back.
        QTest::newRow("3 days: 72 programmes, 40 shown") << 3 << 40 << u"News at 03 21:00"_qs;
        QTest::newRow("1 day: 24 programmes") << 1 << 24 << u"News at 04 13:00"_qs;
        QTest::newRow("no catch-up") << 0 << 1 << u"No past programmes in the guide yet"_qs;
    }
    void catchUpList() {
        QFETCH(int, days);
        QFETCH(int, rows);
        QFETCH(QString, last);
        // The clock stands at 12:30 UTC, half an hour into the running 12:00 programme.
        ManualClock manual(QDateTime(QDate(2026, 3, 5), QTime(12, 30), Qt::UTC).toMSecsSinceEpoch());
        ScopedClock scoped(manual);
        FakeHost host;
        const XmltvData guide =
            parseXmltv(QString::fromUtf8(fixture(u"xmltv"_qs, u"catchup.xml"_qs)), 0, std::numeric_limits<qint64>::max());
        host.programmes = guide.programmes.value(u"news.example"_qs);
        QCOMPARE(host.programmes.size(), 120);
        MediaItem channel;
        channel.kind = MediaKind::live;
        channel.id = u"7"_qs;
        channel.name = u"News One"_qs;
        channel.url = url(u"/live.ts"_qs);
        channel.arch = days;
        PlayerSession s(request(makeItem(MediaItem(channel))), &host);
        // Catch-up follows the host's rule of positive archive days.
        QCOMPARE(s.canCatchUp(), days > 0);
        QSignalSpy asked(&s, &PlayerSession::optionSheetRequested);
        s.pickCatchUp();
        // The sheet may be requested after a delay, so the count is polled.
        QTRY_COMPARE(asked.count(), 1);
        OptionSheetModel *sheet = s.optionSheet();
        QCOMPARE(sheet->title(), u"Catch-up: News One"_qs);
        QCOMPARE(sheet->count(), rows);
        QCOMPARE(sheet->entries().last().title, last);
        if (days == 0) {
            // With no archive, the only row is an information row, and choosing it opens nothing.
            QCOMPARE(sheet->entries()[0].icon, u"info"_qs);
            QCOMPARE(sheet->entries()[0].subtitle,
                     u"The TV guide has to be loaded, and the provider has to keep an archive for this channel."_qs);
            s.optionSheetClosed(0);
            QTest::qWait(20);
            QVERIFY(host.catchUps.isEmpty());
            return;
        }
        // The latest first: the one running now, from the start.
        QCOMPARE(sheet->entries()[0].title, u"News at 05 12:00"_qs);
        // The running programme gets the replay icon and the "from the start" note; earlier ones
        // get history.
        QCOMPARE(sheet->entries()[0].icon, u"replay"_qs);
        QCOMPARE(sheet->entries()[0].subtitle, u"12:00 to 13:00  ·  on now, from the start"_qs);
        QCOMPARE(sheet->entries()[1].title, u"News at 05 11:00"_qs);
        QCOMPARE(sheet->entries()[1].icon, u"history"_qs);
        QCOMPARE(sheet->entries()[1].subtitle, u"11:00 to 12:00"_qs);
        // Row 1 is the 11:00 programme, and the host records the channel key with that start in
        // ms.
        s.optionSheetClosed(1);
        QTRY_COMPARE(host.catchUps.size(), 1);
        QCOMPARE(host.catchUps[0].first, channel.key());
        QCOMPARE(host.catchUps[0].second,
                 QDateTime(QDate(2026, 3, 5), QTime(11, 0), Qt::UTC).toMSecsSinceEpoch());
    }

    // The search asks for what plays: an episode by season and episode, a film by its year, in
    // the first language of the setting.
    void subtitleSearchQuery_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subLang");
        // Each pair splits at its first "=" and is compared without regard to case, so
        // "query=show" matches "Show".
        QTest::addColumn<QStringList>("expected"); // key=value, in any order
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("episode") << u"Show S02E05"_qs << u"en,eng"_qs
                                 << QStringList{u"query=show"_qs, u"type=episode"_qs, u"season_number=2"_qs,
                                                u"episode_number=5"_qs, u"languages=en"_qs}
                                 << QStringList{u"year"_qs};
        // The year comes from the parenthesised number in the name; films send no season or
        // episode.
        QTest::newRow("film") << u"Film (1999)"_qs << u"de"_qs
                              << QStringList{u"type=movie"_qs, u"year=1999"_qs, u"languages=de"_qs}
                              << QStringList{u"season_number"_qs, u"episode_number"_qs};
        // The language is the first entry of the comma list. An empty setting, or a value such as
        // "english", sends no languages parameter.
        QTest::newRow("no language") << u"Film (1999)"_qs << QString()
                                     << QStringList{u"type=movie"_qs} << QStringList{u"languages"_qs};
        QTest::newRow("not a code") << u"Film (1999)"_qs << u"english"_qs
                                    << QStringList{u"type=movie"_qs} << QStringList{u"languages"_qs};
    }
    void subtitleSearchQuery() {
        QFETCH(QString, name);
        QFETCH(QString, subLang);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // The account matches the server's key and login. The test expects the no-hits message,
        // since no search answer is set.
        FakeOpenSubtitles os(u"key"_qs, u"user"_qs, u"pw"_qs);
        FakeHost host;
        host.account = {u"key"_qs, u"user"_qs, u"pw"_qs, os.base()};
        host.p.subLang = subLang;
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, name, url(u"/film.mkv"_qs));
        PlayerSession s(request(film), &host);
        QSignalSpy messages(&s, &PlayerSession::messageRequested);
        s.findSubtitles();
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(), u"No subtitles found for "_qs + name + u'.');
        const QList<RecordedRequest> searches = os.requestsTo(u"/api/v1/subtitles"_qs);
        // Exactly one search request reaches the server, and its query is checked key by key.
        QCOMPARE(searches.size(), 1);
        const QUrlQuery q = searches[0].query;
        for (const QString &pair : expected) {
            const QString key = pair.section(u'=', 0, 0);
            QCOMPARE(q.queryItemValue(key, QUrl::FullyDecoded).toLower(), pair.section(u'=', 1).toLower());
        }
        for (const QString &key : absent)
            QVERIFY2(!q.hasQueryItem(key), qPrintable(key));
        // With no hits, the message is the only result; no sheet opens.
        QVERIFY(!s.sheetOpen());
    }

    void subtitleSearchWithoutKey() {
        FakeOpenSubtitles os(u"key"_qs);
        FakeHost host;
        // Only the server base is set, so the key is empty and the session stops before any
        // request.
        host.account.base = os.base();
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        PlayerSession s(request(film), &host);
        QSignalSpy messages(&s, &PlayerSession::messageRequested);
        s.findSubtitles();
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(), u"Add your OpenSubtitles API key under Settings > Playback first."_qs);
        // A short wait so that a request sent late would still be counted.
        QTest::qWait(50);
        QCOMPARE(os.server.requestCount(u"/api/v1/subtitles"_qs), 0);
    }

    void subtitleSearchRefusals_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("downloadsLeft");
        QTest::addColumn<QString>("text");
        // A wrong key gives the 403 row; a key with no downloads left gives the 406 row.
        QTest::newRow("403") << u"wrong"_qs << 5 << u"OpenSubtitles did not accept the API key."_qs;
        QTest::newRow("406") << u"key"_qs << 0 << u"Today's OpenSubtitles download limit is used up."_qs;
    }
    void subtitleSearchRefusals() {
        QFETCH(QString, key);
        QFETCH(int, downloadsLeft);
        QFETCH(QString, text);
        FakeOpenSubtitles os(u"key"_qs, u"user"_qs, u"pw"_qs);
        os.setSearchAnswer(searchAnswer(3));
        os.setDownloadsLeft(downloadsLeft);
        FakeHost host;
        host.account = {key, u"user"_qs, u"pw"_qs, os.base()};
        const MediaItemPtr film = item(MediaKind::movie, u"f1"_qs, u"Show S01E01"_qs, url(u"/film.mkv"_qs));
        PlayerSession s(request(film), &host);
        QSignalSpy messages(&s, &PlayerSession::messageRequested);
        QSignalSpy asked(&s, &PlayerSession::optionSheetRequested);
        s.findSubtitles();
        // The refusal may come at the search or at the download after the results sheet opens. If
        // a sheet opens, row 0 is chosen to reach the download.
        QTRY_VERIFY(messages.count() == 1 || asked.count() == 1);
        if (asked.count() == 1) s.optionSheetClosed(0);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(), text);
    }

    // 40 results show as 25 rows; the chosen one is downloaded, loaded into the player and
    // selected; the subtitle sheet then lists it as the current track.
    void subtitleSearchLoadsTheTrack() {
        FakeOpenSubtitles os(u"key"_qs, u"user"_qs, u"pw"_qs);
        // 40 hits, and file 703 belongs to hit 3, which lands in row 2.
        os.setSearchAnswer(searchAnswer(40));
        os.setFile(u"703"_qs, QByteArray("1\n00:00:00,000 --> 00:00:30,000\nFound online\n"));
        FakeHost host;
        host.account = {u"key"_qs, u"user"_qs, u"pw"_qs, os.base()};
        auto s = playFilm(host, u"Show S02E05"_qs);
        QVERIFY(waitTracks(*s));
        QSignalSpy messages(s.get(), &PlayerSession::messageRequested);
        QSignalSpy asked(s.get(), &PlayerSession::optionSheetRequested);
        s->pickSubtitle();
        // Row 0 of the subtitle sheet is the search, so the results sheet is the second sheet
        // requested.
        s->optionSheetClosed(0); // "Search online"
        QTRY_COMPARE(asked.count(), 2);
        OptionSheetModel *sheet = s->optionSheet();
        QCOMPARE(sheet->title(), u"Subtitles for Show S02E05"_qs);
        // Rows are capped at 25. The subtitle shows the upper-cased language and 1000-3 = 997
        // downloads.
        QCOMPARE(sheet->count(), 25);
        QCOMPARE(sheet->entries()[2].title, u"Show.3.srt"_qs);
        QCOMPARE(sheet->entries()[2].subtitle, u"EN  ·  997 downloads"_qs);
        s->optionSheetClosed(2);
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
        QCOMPARE(messages[0][0].toString(), u"Subtitles loaded."_qs);
        // The server saw no malformed or unexpected requests.
        QVERIFY(os.problems().isEmpty());
        std::optional<PlayerTrack> loaded;
        // The loaded track is found by its title, which is the file name, and it must become the
        // selected subtitle.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const PlayerTrack &t : s->player()->tracks())
                    if (t.type == u"sub"_qs && t.title == u"Show.3.srt"_qs) loaded = t;
                return loaded && loaded->selected;
            }(),
            5000);
        QCOMPARE(loaded->lang, u"en"_qs);
        QCOMPARE(s->player()->rawProperty(u"sid"_qs), QString::number(loaded->id));
        s->pickSubtitle();
        const QList<int> checked = checkedRows(s->optionSheet());
        QCOMPARE(checked.size(), 1);
        // The new track uses the same label rules, so it shows as title · EN and is the only
        // checked row.
        QCOMPARE(s->optionSheet()->entries()[checked[0]].title, u"Show.3.srt · EN"_qs);
        s->optionSheetClosed(-1);
    }

    // A page that closes while the download runs gets no message and no track.
    void subtitleSearchClosedPage() {
        FakeOpenSubtitles os(u"key"_qs, u"user"_qs, u"pw"_qs);
        os.setSearchAnswer(searchAnswer(2));
        // File 701 belongs to hit 1, the first row.
        os.setFile(u"701"_qs, QByteArray("1\n00:00:00,000 --> 00:00:30,000\nLate\n"));
        FakeHost host;
        host.account = {u"key"_qs, u"user"_qs, u"pw"_qs, os.base()};
        auto s = playFilm(host);
        QVERIFY(waitTracks(*s));
        QSignalSpy messages(s.get(), &PlayerSession::messageRequested);
        QSignalSpy asked(s.get(), &PlayerSession::optionSheetRequested);
        s->findSubtitles();
        QTRY_COMPARE(asked.count(), 1);
        s->optionSheetClosed(0);
        // The page closes straight after the choice, while the download is still under way.
        s->pageClosing();
        // The download still reaches the server; after a short wait, no message has been emitted
        // for the closed page.
        QTRY_COMPARE_WITH_TIMEOUT(os.server.requestCount(u"/files/701.srt"_qs), 1, 10000);
        QTest::qWait(200);
        QCOMPARE(messages.count(), 0);
    }

    // The error page: the session does not read as playing.
    void notPlayingOnTheErrorPage() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"g"_qs, u"Gone"_qs, url(u"/gone.mkv"_qs));
        PlayerSession s(request(film), &host);
        // Before begin, the session reads as playing.
        QVERIFY(s.playing());
        QSignalSpy state(&s, &PlayerSession::stateChanged);
        s.begin();
        // The 404 puts the session on its error page, where playing() turns false and stateChanged
        // has fired.
        QTRY_VERIFY_WITH_TIMEOUT(s.hasError(), 15000);
        QVERIFY(!s.playing());
        QVERIFY(!state.isEmpty());
    }
};

// Provides main(), which runs every private slot in order, with data rows for the _data slots.
QTEST_MAIN(TestPlayerSheets)
#include "tst_player_sheets.moc"
