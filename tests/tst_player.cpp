// The player object playing real clips from the loopback server through libmpv: position, seek,
// tracks, chapters, HLS variants, the errors of failing servers, headers and protocols a stream
// may use, and release at any moment.
#include "net/provider_url.h"
#include "player/engine_settings.h"
#include "player/player.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// Every test player starts from the full-screen options (the false argument is the non-TV kind, as
// the creation-options table shows) with the audio output set to "null", so the clips play without
// a sound device.
PlayerOptions testOptions() {
    PlayerOptions o = PlayerOptions::fullScreen(false);
    o.audioOutput = QStringLiteral("null");
    return o;
}

// Returns the first track of the given type whose selected flag is set, or nullopt when none is,
// which is how the tests tell that "no" turned the subtitles off; each call reads tracks() afresh,
// so QTRY macros can poll it.
std::optional<PlayerTrack> selected(const Player &p, const QString &type) {
    for (const PlayerTrack &t : p.tracks())
        if (t.type == type && t.selected) return t;
    return std::nullopt;
}

// Keeps the tracks of one type in the order tracks() gives them; the tests index this order
// directly, e.g. audio[0] is English and audio[1] Spanish.
QList<PlayerTrack> ofType(const Player &p, const QString &type) {
    QList<PlayerTrack> out;
    for (const PlayerTrack &t : p.tracks())
        if (t.type == type) out << t;
    return out;
}

} // namespace

// One loopback server is shared by every test function; routes added inside a test stay registered
// on it for the tests that run after.
class TestPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;

    // Builds an absolute address on the shared server, so it is only usable once initTestCase has
    // created it.
    QString url(const QString &path) const { return m_server->url(path).toString(); }

private Q_SLOTS:
    // Registers the routes most tests need: the transport-stream clip, the four-second Matroska
    // film and every file of the HLS folder under /hls/.
    void initTestCase() {
        m_server = std::make_unique<LoopbackServer>();
        auto &clips = MediaClips::shared();
        m_server->route(QStringLiteral("/live.ts"), serveFile(clips.liveTs(), "video/mp2t"));
        m_server->route(QStringLiteral("/film.mkv"), serveFile(clips.film(), "video/x-matroska"));
        serveFolder(*m_server, QStringLiteral("/hls/"), clips.hlsFolder());
    }

    void positionAdvancesAtAFewReportsASecondAndASeekLands() {
        Player player(testOptions());
        QSignalSpy positions(&player, &Player::positionChanged);
        QSignalSpy loaded(&player, &Player::fileLoaded);
        QSignalSpy buffering(&player, &Player::bufferingChanged);
        player.open(url(QStringLiteral("/film.mkv")));
        // Buffering must already read true straight after open, before the file has loaded.
        QVERIFY(player.buffering());
        QVERIFY(loaded.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1000, 10000);
        QVERIFY(player.playing());
        QVERIFY(!player.buffering());
        // The film lasts four seconds; 100 ms of slack allows for how the container reports
        // duration.
        QTRY_VERIFY(std::abs(player.duration() - 4000) < 100);

        // At most one report per interval (one second of playback: at most ~4, plus the first).
        const qsizetype before = positions.size();
        // One second of steady playback, measured only after position passed 1000 ms, so the count
        // is not inflated by start-up reports.
        QTest::qWait(1000);
        // The upper bound follows from the report interval: with an interval of 250 ms it is 1000
        // / 250 + 1 = 5 reports; the count is printed on failure.
        QVERIFY2(positions.size() - before <= 1000 / Player::kPositionIntervalMs + 1,
                 qPrintable(QString::number(positions.size() - before)));
        // At least two reports in that second shows positions keep coming while playing, not only
        // on state changes.
        QVERIFY(positions.size() - before >= 2);

        // Pausing first means the position does not run on after the seek lands, so 3200 can be
        // compared directly.
        player.pause();
        QTRY_VERIFY(!player.playing());
        player.seek(3200);
        QTRY_VERIFY_WITH_TIMEOUT(!player.buffering(), 5000);
        // A short wait after buffering ends gives the position time to settle before it is read;
        // the tolerance is 150 ms either way.
        QTest::qWait(300);
        QVERIFY2(std::abs(player.position() - 3200) <= 150, qPrintable(QString::number(player.position())));
        // The last positionChanged argument must also be near 3200, so listeners are told of the
        // seek, not only the getter.
        QVERIFY(std::abs(positions.last().first().toLongLong() - 3200) <= 150);

        player.play();
        QSignalSpy completed(&player, &Player::completedChanged);
        // From 3.2 s of a 4 s clip the end is reached well within 5 s, and completion leaves the
        // player not playing.
        QTRY_VERIFY_WITH_TIMEOUT(player.completed(), 5000);
        QVERIFY(!player.playing());
    }

    void startPositionAndRate() {
        Player player(testOptions());
        // The third argument is a start position in milliseconds; the position must reach 2000 yet
        // stay under 3500, showing playback began near 2 s rather than from 0.
        player.open(url(QStringLiteral("/film.mkv")), {}, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 2000, 10000);
        QVERIFY(player.position() < 3500);
        QSignalSpy rate(&player, &Player::rateChanged);
        player.setRate(1.5);
        QTRY_COMPARE(player.rate(), 1.5);
        player.setVolume(40);
        QTRY_COMPARE(player.volume(), 40.0);
        // The raw mpv speed property reads back as the string of 1.5, so setRate reaches mpv
        // itself.
        QCOMPARE(player.rawProperty(QStringLiteral("speed")).toDouble(), 1.5);
    }

    void audioAndSubtitleTracksSwitchAndChaptersRead() {
        Player player(testOptions());
        // The preferred audio language is set before open so mpv picks the English track when the
        // file loads.
        player.setRawProperty(QStringLiteral("alang"), QStringLiteral("eng"));
        player.open(url(QStringLiteral("/film.mkv")), {}, {}, StreamOrigin::network, false);
        // Tracks appear only after loading, hence waiting until both audio tracks are listed.
        QTRY_VERIFY_WITH_TIMEOUT(ofType(player, QStringLiteral("audio")).size() == 2, 10000);
        const auto audio = ofType(player, QStringLiteral("audio"));
        QCOMPARE(audio[0].lang, QStringLiteral("eng"));
        QCOMPARE(audio[1].lang, QStringLiteral("spa"));
        // value_or with an empty PlayerTrack lets the comparison run, and fail, while no audio
        // track is selected yet.
        QTRY_COMPARE(selected(player, QStringLiteral("audio")).value_or(PlayerTrack{}).lang,
                     QStringLiteral("eng"));
        const auto subs = ofType(player, QStringLiteral("sub"));
        QCOMPARE(subs.size(), 1);
        QCOMPARE(subs[0].lang, QStringLiteral("eng"));
        QTRY_VERIFY(player.videoTrack());
        QCOMPARE(player.videoTrack()->width, 320);

        QSignalSpy tracks(&player, &Player::tracksChanged);
        // Track ids are passed as strings; the same call takes "no" to turn a kind of track off.
        player.setAudioTrack(QString::number(audio[1].id));
        QTRY_COMPARE(selected(player, QStringLiteral("audio")).value_or(PlayerTrack{}).lang,
                     QStringLiteral("spa"));
        QVERIFY(!tracks.isEmpty());
        player.setSubtitleTrack(QString::number(subs[0].id));
        QTRY_VERIFY(selected(player, QStringLiteral("sub")));
        player.setSubtitleTrack(QStringLiteral("no"));
        QTRY_VERIFY(!selected(player, QStringLiteral("sub")));

        // Chapter starts are in milliseconds: Intro at 0, Story at 1000, Credits at 3000.
        const QList<Chapter> chapters = readChapters(player);
        QCOMPARE(chapters, (QList<Chapter>{{QStringLiteral("Intro"), 0},
                                           {QStringLiteral("Story"), 1000},
                                           {QStringLiteral("Credits"), 3000}}));
    }

    void hlsPlaysItsVariantsAndPreviewsTakeTheLowest_data() {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("width");
        QTest::newRow("full player: highest") << false << 320;
        QTest::newRow("preview: lowest") << true << 160;
    }
    // The master playlist offers two video variants, 160 and 320 pixels wide; a full player must
    // pick the 320 one and a player with preview settings applied the 160 one, while both remain
    // listed as video tracks.
    void hlsPlaysItsVariantsAndPreviewsTakeTheLowest() {
        QFETCH(bool, preview);
        QFETCH(int, width);
        Player player(testOptions());
        if (preview) applyPreview(player);
        player.open(url(QStringLiteral("/hls/master.m3u8")));
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 300, 10000);
        QVERIFY(player.videoTrack());
        QCOMPARE(player.videoTrack()->width, width);
        QCOMPARE(ofType(player, QStringLiteral("video")).size(), 2);
    }

    void failingServersGiveTheNamedErrors_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("403") << QStringLiteral("/forbidden.ts") << QStringLiteral("HTTP error 403");
        QTest::newRow("dropped connection")
            << QStringLiteral("/dropped.ts") << QStringLiteral("Failed to open");
        QTest::newRow("dropped before any picture")
            << QStringLiteral("/cut.ts") << QStringLiteral("Failed to open");
    }
    // Each row opens one failing route: a 403 reply, a connection dropped outright, and 64 KiB
    // announced as a transport stream but cut after 100 bytes, so nothing decodable arrives.
    void failingServersGiveTheNamedErrors() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        m_server->route(QStringLiteral("/forbidden.ts"), Reply::status(403, "no"));
        m_server->route(QStringLiteral("/dropped.ts"), Reply::dropped());
        m_server->route(QStringLiteral("/cut.ts"),
                        Reply::bytes(QByteArray(64 * 1024, 'x'), "video/mp2t").dropAfterBytes(100));
        Player player(testOptions());
        QSignalSpy errors(&player, &Player::errorOccurred);
        player.open(url(path));
        QVERIFY(errors.wait(10000));
        // The error text must contain the expected phrase, and lastError must hold that same text.
        const QString text = errors.first().first().toString();
        QVERIFY2(text.contains(expected), qPrintable(text));
        QCOMPARE(player.lastError(), text);
        QVERIFY(!player.playing());
        // The viewer's sentence for it: a connection failure, no decoder advice.
        const auto friendly = friendlyPlayerError(text);
        // These are network failures, so the friendly form must not advise changing the decoder.
        QVERIFY(!friendly.suggestDecoder);
    }

    // The reply head is held back 1.2 s: at 600 ms the player must still be buffering at position
    // 0, then play past 300 ms with no error raised by the delay.
    void slowServerStillPlays() {
        m_server->route(QStringLiteral("/slow.ts"), [](const RecordedRequest &) {
            QFile f(MediaClips::shared().liveTs());
            f.open(QIODevice::ReadOnly);
            return Reply::bytes(f.readAll(), "video/mp2t").delayHead(std::chrono::milliseconds(1200));
        });
        Player player(testOptions());
        QSignalSpy errors(&player, &Player::errorOccurred);
        player.open(url(QStringLiteral("/slow.ts")));
        QTest::qWait(600);
        QVERIFY(player.buffering());
        QCOMPARE(player.position(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 300, 10000);
        QVERIFY(errors.isEmpty());
    }

    // Header values with commas, semicolons and spaces must arrive at the server byte for byte,
    // and mpv's http-header-fields list must hold one entry per header, three here.
    void headersGoAsFieldsAndBadOnesAreRefused() {
        Player player(testOptions());
        Headers h;
        h.set(QStringLiteral("Referer"), QStringLiteral("http://portal.example/"));
        h.set(QStringLiteral("X-Token"), QStringLiteral("a, b; c=d"));
        h.set(QStringLiteral("User-Agent"), QStringLiteral("KestrovaneTest/1"));
        m_server->clearRequests();
        player.open(url(QStringLiteral("/live.ts")), h);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(QStringLiteral("/live.ts")) >= 1, 10000);
        const RecordedRequest r = m_server->requests().first();
        QCOMPARE(r.header("Referer"), QByteArray("http://portal.example/"));
        QCOMPARE(r.header("X-Token"), QByteArray("a, b; c=d"));
        QCOMPARE(r.header("User-Agent"), QByteArray("KestrovaneTest/1"));
        QCOMPARE(player.propertyValue(QStringLiteral("http-header-fields")).toStringList().size(), 3);

        // Each bad pair carries a line break, a control character, a space or colon in the name,
        // or an empty name; any of them must make open throw PlayerError synchronously.
        const QList<std::pair<QString, QString>> bad{
            {QStringLiteral("X-A"), QStringLiteral("1\r\nX-Injected: 2")},
            {QStringLiteral("X-A"), QStringLiteral("1\n--ytdl=yes")},
            {QStringLiteral("X-A"), QStringLiteral("bell\a")},
            {QStringLiteral("X-A\r\nX-B"), QStringLiteral("1")},
            {QStringLiteral("X A"), QStringLiteral("1")},
            {QStringLiteral("X-A:"), QStringLiteral("1")},
            {QString(), QStringLiteral("1")},
        };
        for (const auto &[name, value] : bad) {
            Headers evil;
            evil.set(name, value);
            m_server->clearRequests();
            QVERIFY_THROWS_EXCEPTION(PlayerError, player.open(url(QStringLiteral("/film.mkv")), evil));
        }
        // After a short wait the server has recorded no request for the film, so the refused opens
        // never reached the network.
        QTest::qWait(300);
        QCOMPARE(m_server->requestCount(QStringLiteral("/film.mkv")), 0);
    }

    void streamsUseNetworkProtocolsOnly() {
        Player player(testOptions());
        const QString local = QUrl::fromLocalFile(MediaClips::shared().liveTs()).toString();
        // With the default origin only network protocols are accepted: a local file URL, edl,
        // lavfi, fd, data, memory, a bare path and an address with a newline all throw before
        // anything opens.
        for (const QString &address :
             {local, QStringLiteral("edl://%1").arg(MediaClips::shared().liveTs()),
              QStringLiteral("av://lavfi:testsrc"), QStringLiteral("fd://0"),
              QStringLiteral("data:video/mp2t;base64,AAAA"), QStringLiteral("/etc/passwd"),
              QStringLiteral("memory://x"), QStringLiteral("http://host/\nx")})
            QVERIFY_THROWS_EXCEPTION(PlayerError, player.open(address));

        // A playlist from the network cannot lead to a local file either.
        m_server->route(QStringLiteral("/sneaky.m3u8"),
                        Reply::text("#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + local.toUtf8() +
                                        "\n#EXT-X-ENDLIST\n",
                                    "application/vnd.apple.mpegurl"));
        QSignalSpy errors(&player, &Player::errorOccurred);
        // The playlist itself is fetched over HTTP but its only segment is the local clip; after
        // 1.5 s the position must still be 0.
        player.open(url(QStringLiteral("/sneaky.m3u8")));
        QTest::qWait(1500);
        QCOMPARE(player.position(), 0);

        // A file the user picked plays.
        Player own(testOptions());
        // The same local clip opens when its origin is StreamOrigin::userFile.
        own.open(local, {}, {}, StreamOrigin::userFile);
        QTRY_VERIFY_WITH_TIMEOUT(own.position() > 300, 10000);
    }

    // Addresses that would have FFmpeg listen on (or bind) a port: refused before mpv sees them,
    // so the port stays closed.
    void anAddressNeverMakesThePlayerListen_data() {
        // Each address holds %1 for a free port; the datagram flag chooses whether the check
        // afterwards binds a UDP socket or tries a TCP connection.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("datagram");
        QTest::newRow("tcp listen, every interface") << QStringLiteral("tcp://0.0.0.0:%1?listen=1") << false;
        QTest::newRow("tcp listen, loopback") << QStringLiteral("tcp://127.0.0.1:%1?listen") << false;
        QTest::newRow("tcp listen, capitals") << QStringLiteral("TCP://127.0.0.1:%1?listen=1") << false;
        QTest::newRow("tls listen") << QStringLiteral("tls://127.0.0.1:%1?listen=1") << false;
        QTest::newRow("udp, every interface") << QStringLiteral("udp://0.0.0.0:%1") << true;
        QTest::newRow("udp, no host") << QStringLiteral("udp://@:%1") << true;
        QTest::newRow("rtp, unicast") << QStringLiteral("rtp://127.0.0.1:%1") << true;
    }

    // Listening on port 0 lets the system pick a free port, which is closed again so the only
    // thing that could take it is the player.
    void anAddressNeverMakesThePlayerListen() {
        QFETCH(QString, address);
        QFETCH(bool, datagram);
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        Player player(testOptions());
        // QTest fails the test if this warning, starting "stream address refused", is not logged,
        // so the refusal must also be reported in the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^stream address refused")));
        QVERIFY_THROWS_EXCEPTION(PlayerError, player.open(address.arg(port)));
        QTest::qWait(500);
        // Half a second after the refused open, a bind that succeeds shows nothing claimed the UDP
        // port, and a connection that fails within a second shows nothing listens on the TCP one.
        if (datagram) {
            // Nobody holds the port: it can be bound here.
            QUdpSocket udp;
            QVERIFY(udp.bind(QHostAddress::AnyIPv4, port));
        } else {
            QTcpSocket tcp;
            tcp.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(!tcp.waitForConnected(1000));
        }
    }

    // A session description served as an HTTP stream would have FFmpeg bind its RTP and RTCP
    // ports on every interface: nothing an HTTP stream leads to may open a UDP or RTP socket.
    void anHttpStreamCannotBindUdpPorts() {
        // Binding port 0 picks a free UDP port, released again so the session description can name
        // it on its m= line.
        QUdpSocket pick;
        QVERIFY(pick.bind(QHostAddress::AnyIPv4, 0));
        const quint16 port = pick.localPort();
        pick.close();
        m_server->route(QStringLiteral("/session.sdp"),
                        Reply::text("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n"
                                    "m=video " + QByteArray::number(port) + " RTP/AVP 33\r\n",
                                    "application/sdp"));
        Player player(testOptions());
        QSignalSpy errors(&player, &Player::errorOccurred);
        player.open(url(QStringLiteral("/session.sdp")));
        // Opening the description must end in an error, and the port must still be free to bind
        // afterwards.
        QVERIFY(errors.wait(10000));
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress::AnyIPv4, port));
    }

    // An address with its scheme in capitals plays (FFmpeg knows its protocols in lower case).
    void aSchemeInCapitalsPlays() {
        Player player(testOptions());
        QSignalSpy loaded(&player, &Player::fileLoaded);
        QString address = url(QStringLiteral("/live.ts"));
        address.replace(0, 4, QStringLiteral("HTTP"));
        player.open(address);
        QVERIFY(loaded.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 300, 10000);
    }

    void safeDefaultsAndVerifiedTls() {
        Player player(testOptions());
        // A fresh player must have ytdl off, TLS verification on with an existing CA file, unsafe
        // playlists refused and the null video output.
        QCOMPARE(player.rawProperty(QStringLiteral("ytdl")), QStringLiteral("no"));
        QCOMPARE(player.rawProperty(QStringLiteral("tls-verify")), QStringLiteral("yes"));
        QVERIFY(QFile::exists(player.rawProperty(QStringLiteral("tls-ca-file"))));
        QCOMPARE(player.rawProperty(QStringLiteral("load-unsafe-playlists")), QStringLiteral("no"));
        QCOMPARE(player.rawProperty(QStringLiteral("vo")), QStringLiteral("null"));

        // A server whose certificate no trusted authority signed is refused.
        LoopbackServer tls;
        // A second server with TLS enabled serves the same clip; opening it must give an error and
        // never advance the position.
        tls.enableTls();
        tls.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        QSignalSpy errors(&player, &Player::errorOccurred);
        player.open(tls.url(QStringLiteral("/live.ts")).toString());
        QVERIFY(errors.wait(10000));
        QCOMPARE(player.position(), 0);
    }

    void creationOptionsByKindOfPlayer_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qlonglong>("bytes");
        // Demuxer cache sizes: 33,554,432 bytes is 32 MiB, 16,777,216 is 16 MiB, 4,194,304 is 4
        // MiB.
        QTest::newRow("full screen") << 0 << 33'554'432LL;
        QTest::newRow("full screen, TV") << 1 << 16'777'216LL;
        QTest::newRow("mini player") << 2 << 33'554'432LL;
        QTest::newRow("preview") << 3 << 4'194'304LL;
    }
    void creationOptionsByKindOfPlayer() {
        QFETCH(int, kind);
        QFETCH(qlonglong, bytes);
        const PlayerOptions o = kind == 0   ? PlayerOptions::fullScreen(false)
                                : kind == 1 ? PlayerOptions::fullScreen(true)
                                : kind == 2 ? PlayerOptions::miniPlayer(false)
                                            : PlayerOptions::preview();
        Player player(o);
        QCOMPARE(player.propertyValue(QStringLiteral("demuxer-max-bytes")).toLongLong(), bytes);
        // Mini player and preview, kinds 2 and 3, log at error level; both full-screen kinds log
        // at warn.
        QCOMPARE(o.logLevel, kind >= 2 ? QStringLiteral("error") : QStringLiteral("warn"));
    }

    void releaseDuringAPendingOpen() {
        m_server->route(QStringLiteral("/silent.ts"), Reply::silent());
        auto player = std::make_unique<Player>(testOptions());
        // The weak pointer watches the core without owning it, so expired() after release shows no
        // one else still holds it.
        const std::weak_ptr<detail::MpvCore> core = player->core();
        QSignalSpy errors(player.get(), &Player::errorOccurred);
        QSignalSpy positions(player.get(), &Player::positionChanged);
        player->open(url(QStringLiteral("/silent.ts")));
        // Release is called only once the server has the request, so it lands while the open is
        // still pending.
        QTRY_VERIFY(m_server->requestCount(QStringLiteral("/silent.ts")) >= 1);
        player->release();
        QVERIFY(player->isReleased());
        QVERIFY(core.expired());
        // Every call after release is a no-op, and nothing is reported.
        player->play();
        player->seek(1000);
        QVERIFY_THROWS_NO_EXCEPTION(player->open(url(QStringLiteral("/live.ts"))));
        // After release, raw properties read as an empty string instead of reaching mpv.
        QCOMPARE(player->rawProperty(QStringLiteral("pause")), QString());
        QTest::qWait(300);
        QVERIFY(errors.isEmpty());
        // Destroying the released player must still let the stream's connection close on the
        // server within ten seconds.
        player.reset();
        // The stream's connection is let go.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->openConnections(), 0, 10000);
    }

    void releaseWhilePlayingAndTwice() {
        Player player(testOptions());
        QSignalSpy released(&player, &Player::released);
        player.open(url(QStringLiteral("/live.ts")));
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0, 10000);
        player.release();
        // A second release must be harmless, and the released signal is counted only once; the
        // short wait then lets queued events run.
        player.release();
        QCOMPARE(released.size(), 1);
        QTest::qWait(100);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
