// The engine settings written into a real libmpv player and read back, and the shader files in
// their private folder.
#include "playback/shaders.h"
#include "player/engine_settings.h"
#include "player/player.h"
#include "player/stream_policy.h"
#include "player/video_controller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace kv;

namespace {

// Sends audio to mpv's null output so every player in these tests can start without a sound
// device; all other options keep their defaults.
PlayerOptions testOptions() {
    PlayerOptions o;
    o.audioOutput = QStringLiteral("null");
    return o;
}

// A minimal mpv user shader that hooks the main image and returns each pixel unchanged, so any
// test can load it and only the file handling is under test.
const QString kHook =
    QStringLiteral("//!HOOK MAIN\n//!BIND HOOKED\nvec4 hook() { return HOOKED_tex(HOOKED_pos); }\n");

// Gives an empty string when the file cannot be opened, so a missing or unreadable shader file
// compares as empty rather than failing here.
QString readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Uses lstat so a symbolic link reports its own mode instead of its target's; the mask keeps the
// permission, setuid, setgid and sticky bits, and -1 means the path could not be examined.
int modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// Runs each engine call against a real player and checks the result by reading the property back
// from mpv, so the tests show what mpv accepted, not what the code meant to write.
class TestPlayerEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The shader folder for the current test function, reset by init before every test.
    QString m_folder;

private Q_SLOTS:
    // Each test function gets its own run<name> subfolder inside the shared temporary directory,
    // so files from one test never reach the next. Only the parent is created: the shader folder
    // itself must not exist yet, which noShaderMakesNoFolder relies on.
    void init() {
        m_folder =
            m_dir.filePath(QStringLiteral("run%1/kestrovane_shaders").arg(QTest::currentTestFunction()));
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        setShaderFolderForTesting(m_folder);
    }

    // Rewind sizes are given in MiB and stored in bytes: 48 becomes 48 × 1,048,576 = 50,331,648.
    // The second, smaller call shows that a later value replaces an earlier larger one instead of
    // the larger being kept.
    void bufferRewindAndPreview() {
        Player player(testOptions());
        applyBuffer(player, 45);
        QCOMPARE(player.rawProperty(QStringLiteral("cache")), QStringLiteral("yes"));
        QCOMPARE(player.propertyValue(QStringLiteral("cache-secs")).toDouble(), 45.0);

        allowRewind(player, 48);
        QCOMPARE(player.propertyValue(QStringLiteral("demuxer-max-back-bytes")).toLongLong(),
                 48LL * 1'048'576);
        allowRewind(player, 24);
        QCOMPARE(player.propertyValue(QStringLiteral("demuxer-max-back-bytes")).toLongLong(),
                 24LL * 1'048'576);

        // The preview player picks the lowest HLS bitrate and keeps a six-second cache, which is
        // less than the 45 seconds set for the main player above.
        Player preview(PlayerOptions::preview());
        applyPreview(preview);
        QCOMPARE(preview.rawProperty(QStringLiteral("hls-bitrate")), QStringLiteral("min"));
        QCOMPARE(preview.rawProperty(QStringLiteral("cache")), QStringLiteral("yes"));
        QCOMPARE(preview.propertyValue(QStringLiteral("cache-secs")).toDouble(), 6.0);
    }

    // The VideoController constructor itself writes hwdec, so the two controllers must stay in
    // scope while the properties are read.
    void decodingFollowsTheDecoderSetting() {
        Player hardware(testOptions());
        VideoController a(&hardware, true);
        QCOMPARE(hardware.rawProperty(QStringLiteral("hwdec")), QStringLiteral("auto-safe"));
        Player software(testOptions());
        VideoController b(&software, false);
        QCOMPARE(software.rawProperty(QStringLiteral("hwdec")), QStringLiteral("no"));
        // Frames go to the video view, never to a window of mpv's own.
        QCOMPARE(software.rawProperty(QStringLiteral("vo")), QStringLiteral("null"));
    }

    // Bad values and unknown properties reach the caller as PlayerError rather than being dropped.
    void refusedWritesReachTheCaller() {
        Player player(testOptions());
        QVERIFY_THROWS_EXCEPTION(PlayerError, applyBuffer(player, -5));
        QVERIFY_THROWS_EXCEPTION(
            PlayerError, player.setRawProperty(QStringLiteral("no-such-property"), QStringLiteral("1")));
        // A released player writes nothing and raises nothing.
        player.release();
        // The same negative buffer that threw above is now ignored, and reading chapters gives an
        // empty list instead of an error.
        QVERIFY_THROWS_NO_EXCEPTION(applyBuffer(player, -5));
        QVERIFY(readChapters(player).isEmpty());
    }

    // The fast row uses one tenth of the safe probe size and a one-second analyze duration, and it
    // does not wait for the cache before starting; the safe row pauses first.
    void fastOrSafeStart_data() {
        QTest::addColumn<bool>("fast");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<double>("analyze");
        QTest::addColumn<QString>("pauseInitial");
        QTest::newRow("fast") << true << QStringLiteral("500000") << 1.0 << QStringLiteral("no");
        QTest::newRow("safe") << false << QStringLiteral("5000000") << 0.0 << QStringLiteral("yes");
    }
    void fastOrSafeStart() {
        QFETCH(bool, fast);
        QFETCH(QString, probe);
        QFETCH(double, analyze);
        QFETCH(QString, pauseInitial);
        Player player(testOptions());
        // Writing the opposite mode first means each compared value had to be written by the
        // second call and cannot match just because it was already there.
        applyFastStart(player, !fast); // the other way first: every value is really written
        applyFastStart(player, fast);
        QCOMPARE(player.rawProperty(QStringLiteral("demuxer-lavf-probesize")), probe);
        QCOMPARE(player.propertyValue(QStringLiteral("demuxer-lavf-analyzeduration")).toDouble(), analyze);
        QCOMPARE(player.rawProperty(QStringLiteral("cache-pause-initial")), pauseInitial);
    }

    void playbackPreferences_data() {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("subsOn");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QStringList>("expected"); // alang, slang, sid, user-agent
        // The expected user agent is read from a fresh player, so rows that must leave the agent
        // alone follow whatever mpv reports by default.
        const QString defaultAgent = Player(testOptions()).rawProperty(QStringLiteral("user-agent"));
        // Empty languages are not written at all, so mpv's lists stay empty, and with subtitles on
        // the subtitle track stays "auto".
        QTest::newRow("nothing set writes nothing")
            << QString() << QString() << true << QString()
            << QStringList{QString(), QString(), QStringLiteral("auto"), defaultAgent};
        QTest::newRow("everything") << QStringLiteral("spa") << QStringLiteral("eng") << true
                                    << QStringLiteral("Box/2")
                                    << QStringList{QStringLiteral("spa"), QStringLiteral("eng"),
                                                   QStringLiteral("auto"), QStringLiteral("Box/2")};
        // A value holding CR LF would break the request into a further header line, so only the
        // agent is skipped; the audio language in the same call is still applied.
        QTest::newRow("a user agent that would add a header line is skipped")
            << QStringLiteral("eng") << QString() << true << QStringLiteral("Box/2\r\nX-Evil: 1")
            << QStringList{QStringLiteral("eng"), QString(), QStringLiteral("auto"), defaultAgent};
        // With subtitles off the track is set to "no" while the preferred subtitle language "ita"
        // is still written, so turning them back on finds the language in place.
        QTest::newRow("subtitles off keeps the language")
            << QString() << QStringLiteral("ita") << false << QString()
            << QStringList{QString(), QStringLiteral("ita"), QStringLiteral("no"), defaultAgent};
    }
    void playbackPreferences() {
        QFETCH(QString, audio);
        QFETCH(QString, sub);
        QFETCH(bool, subsOn);
        QFETCH(QString, agent);
        QFETCH(QStringList, expected);
        Player player(testOptions());
        applyPlaybackPrefs(player, audio, sub, subsOn, agent);
        QCOMPARE(player.rawProperty(QStringLiteral("alang")), expected[0]);
        QCOMPARE(player.rawProperty(QStringLiteral("slang")), expected[1]);
        QCOMPARE(player.rawProperty(QStringLiteral("sid")), expected[2]);
        QCOMPARE(player.rawProperty(QStringLiteral("user-agent")), expected[3]);
    }

    // The watch page's stage draws the subtitles at 0.6 of the set size, kept between 14 and 40.
    void stageSubtitleSizes_data() {
        // Worked values at 0.6: 20 gives 12, raised to the minimum 14; 36 gives 21.6; 80 gives 48,
        // lowered to the maximum 40.
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("stage");
        QTest::newRow("small") << 20.0 << 14.0;
        QTest::newRow("usual") << 36.0 << 21.6;
        QTest::newRow("large") << 80.0 << 40.0;
    }
    void stageSubtitleSizes() {
        QFETCH(double, size);
        SubtitleStyle style;
        style.size = size;
        style.color = 0xFF76FF03u;
        const SubtitleStyle stage = stageSubtitles(style);
        // QTEST compares the size directly with the "stage" column of the current row; side
        // margin, bottom margin and color are not taken from the row.
        QTEST(stage.size, "stage");
        QCOMPARE(stage.side, 16);
        QCOMPARE(stage.bottom, 44.0);
        QCOMPARE(stage.color, style.color);
    }

    // An empty shader list clears a list set earlier and does not create the shader folder.
    void noShaderMakesNoFolder() {
        Player player(testOptions());
        player.setRawPropertyList(QStringLiteral("glsl-shaders"), {QStringLiteral("/x/old.glsl")});
        applyShaders(player, {});
        QVERIFY(!QFileInfo::exists(m_folder));
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(), QStringList{});
    }

    // The second id holds a space, slashes and parent references; its file must still be named by
    // shaderFileName and sit directly in the shader folder.
    void shadersAreWrittenPrivatelyInOrder() {
        Player player(testOptions());
        const QString odd = QStringLiteral("my shader/../../evil");
        applyShaders(player,
                     {{QStringLiteral("sharpen"), kHook}, {odd, kHook + QStringLiteral("// second\n")}});
        const QStringList paths = player.propertyValue(QStringLiteral("glsl-shaders")).toStringList();
        // Paths come back in the order the shaders were given, which is the order mpv applies
        // them.
        QCOMPARE(paths, (QStringList{QDir(m_folder).filePath(shaderFileName(QStringLiteral("sharpen"))),
                                     QDir(m_folder).filePath(shaderFileName(odd))}));
        QCOMPARE(readAll(paths[0]), kHook);
        QCOMPARE(readAll(paths[1]), kHook + QStringLiteral("// second\n"));
        // The folder is owner-only (0700), and the file has no group or other bits set.
        QCOMPARE(modeOf(m_folder), 0700);
        QCOMPARE(modeOf(paths[0]) & 077, 0);
        // Nothing else is left in the folder (no temporary files).
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // Written again: replaced in place.
        applyShaders(player, {{QStringLiteral("sharpen"),
                               QStringLiteral("//!HOOK MAIN\nvec4 hook() { return vec4(1); }\n")}});
        // The path is unchanged while its content is replaced, so mpv's list entry stays valid.
        QVERIFY(readAll(paths[0]).contains(QStringLiteral("vec4(1)")));
    }

    // 0x7777 in Qt permission flags grants read, write and execute to owner, user, group and
    // others; applyShaders must narrow the folder back to 0700 and still load the shader.
    void aFolderOpenToOthersIsClosedALinkIsRefused() {
        Player player(testOptions());
        QVERIFY(QDir().mkpath(m_folder));
        QFile::setPermissions(m_folder, QFileDevice::Permissions(0x7777));
        applyShaders(player, {{QStringLiteral("a"), kHook}});
        QCOMPARE(modeOf(m_folder), 0700);
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList().size(), 1);

        // The folder is a link to somewhere else: nothing is written, and playback goes on.
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString linked = m_dir.filePath(QStringLiteral("linked/kestrovane_shaders"));
        QDir().mkpath(QFileInfo(linked).absolutePath());
        // The shader folder path is now a symbolic link to another directory; nothing may be
        // written through it.
        QVERIFY(QFile::link(elsewhere, linked));
        setShaderFolderForTesting(linked);
        // The test fails unless a warning mentioning the shader folder is printed; the call itself
        // must not throw.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shader folder")));
        applyShaders(player, {{QStringLiteral("a"), kHook}});
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(), QStringList{});
        // Playback goes on with no shaders, and the link's target directory stays empty.
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    // A symbolic link left where a shader file belongs must be replaced by a regular file, not
    // written through to its target.
    void aLinkInPlaceOfAFileIsReplacedNotFollowed() {
        Player player(testOptions());
        QVERIFY(QDir().mkpath(m_folder));
        const QString target = m_dir.filePath(QStringLiteral("precious.txt"));
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("keep me");
        t.close();
        const QString name = QDir(m_folder).filePath(shaderFileName(QStringLiteral("a")));
        QVERIFY(QFile::link(target, name));
        applyShaders(player, {{QStringLiteral("a"), kHook}});
        // The linked file keeps its content, while the shader path becomes a regular file holding
        // the new source.
        QCOMPARE(readAll(target), QStringLiteral("keep me"));
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(readAll(name), kHook);
    }

    // Ids that differ only in characters a file name cannot hold ("a b", "a_b", "a/b", "a.b")
    // never share a file: each shader keeps its own source.
    void idsThatCleanAlikeKeepTheirOwnFiles() {
        // "A_B" differs from "a_b" only in case, so names that ignored case would also clash.
        Player player(testOptions());
        const QStringList ids{QStringLiteral("a b"), QStringLiteral("a_b"), QStringLiteral("a/b"),
                              QStringLiteral("a.b"), QStringLiteral("A_B")};
        QList<std::pair<QString, QString>> shaders;
        for (const QString &id : ids)
            shaders.append({id, kHook + QStringLiteral("// ") + id + u'\n'});
        applyShaders(player, shaders);
        const QStringList paths = player.propertyValue(QStringLiteral("glsl-shaders")).toStringList();
        QCOMPARE(paths.size(), ids.size());
        // Putting the paths in a set drops duplicates, so an equal count shows five distinct
        // files.
        QCOMPARE(QSet<QString>(paths.cbegin(), paths.cend()).size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            // Every file sits directly in the shader folder, whatever characters its id held.
            QCOMPARE(QFileInfo(paths[i]).absolutePath(), QFileInfo(m_folder).absoluteFilePath());
            QCOMPARE(readAll(paths[i]), shaders[i].second);
        }
    }

    void aShaderThatCannotBeWrittenIsSkipped() {
        Player player(testOptions());
        QVERIFY(QDir().mkpath(m_folder));
        // A folder sits where the first shader's file should go: it cannot be replaced.
        QVERIFY(QDir(m_folder).mkpath(shaderFileName(QStringLiteral("a")) + QStringLiteral("/x")));
        // The test fails unless a warning mentioning a skipped shader is printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shader skipped")));
        // A shader that cannot be written is dropped on its own; the shaders after it are still
        // written and loaded.
        applyShaders(player, {{QStringLiteral("a"), kHook}, {QStringLiteral("b"), kHook}});
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(),
                 QStringList{QDir(m_folder).filePath(shaderFileName(QStringLiteral("b")))});
    }

    // Header fields keep insertion order in "Name: value" form, and a comma inside the cookie
    // value stays part of that one field.
    void headerFieldsAndSchemes() {
        Headers h;
        h.set(QStringLiteral("Referer"), QStringLiteral("http://a/"));
        h.set(QStringLiteral("Cookie"), QStringLiteral("x=1, y=2"));
        QCOMPARE(headerFields(h),
                 (QStringList{QStringLiteral("Referer: http://a/"), QStringLiteral("Cookie: x=1, y=2")}));
        // Network streams may open the crypto protocol but neither local files nor data addresses;
        // only the user's own files are allowed the file protocol.
        QVERIFY(protocolWhitelist(StreamOrigin::network).split(u',').contains(QStringLiteral("crypto")));
        QVERIFY(!protocolWhitelist(StreamOrigin::network).split(u',').contains(QStringLiteral("file")));
        QVERIFY(!protocolWhitelist(StreamOrigin::network).split(u',').contains(QStringLiteral("data")));
        QVERIFY(protocolWhitelist(StreamOrigin::userFile).split(u',').contains(QStringLiteral("file")));
        QVERIFY_THROWS_NO_EXCEPTION(
            checkStreamAddress(QStringLiteral("udp://239.0.0.1:1234"), StreamOrigin::network));
        QVERIFY_THROWS_EXCEPTION(
            PlayerError, checkStreamAddress(QStringLiteral("file:///tmp/a.ts"), StreamOrigin::network));
        QVERIFY_THROWS_NO_EXCEPTION(
            checkStreamAddress(QStringLiteral("file:///tmp/a.ts"), StreamOrigin::userFile));
        // The user's own files are files: a network address never borrows their wider rights.
        QVERIFY_THROWS_EXCEPTION(
            PlayerError, checkStreamAddress(QStringLiteral("http://a/x.m3u8"), StreamOrigin::userFile));
        QVERIFY(!pipAvailable());
    }

    // A playlist entry never makes the player listen or bind: the addresses FFmpeg would open a
    // listening or bound socket for are refused, the rest are given back (scheme in lower case,
    // as FFmpeg names its protocols). An empty `expected` means refused.
    void streamAddresses_data() {
        // An empty "expected" marks a refused address; otherwise it holds the address as it should
        // come back.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // Adds a row whose address must come back unchanged.
        auto same = [](const char *tag, const char *address) {
            QTest::newRow(tag) << QString::fromLatin1(address) << QString::fromLatin1(address);
        };
        // Adds a row whose address must be refused.
        auto refused = [](const char *tag, const char *address) {
            QTest::newRow(tag) << QString::fromLatin1(address) << QString();
        };
        same("http", "http://a.example/x.m3u8");
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTP://a.example/x.m3u8")
                                            << QStringLiteral("http://a.example/x.m3u8");
        QTest::newRow("scheme in mixed case") << QStringLiteral("Https://a.example:8443/live/u/p/1.ts")
                                              << QStringLiteral("https://a.example:8443/live/u/p/1.ts");
        same("server on this machine", "http://127.0.0.1:9981/stream/channel/1");
        // Query parameters on an HTTP address belong to the remote server and are not read as
        // socket options, so even listen and localport pass.
        same("http query is the server's", "http://a.example/x.ts?listen=1&localport=5");
        same("multicast group", "udp://239.0.0.1:1234");
        same("multicast, playlist form", "udp://@239.1.1.1:5000");
        QTest::newRow("multicast, receive options")
            << QStringLiteral("UDP://239.0.0.1:1234?pkt_size=1316&fifo_size=100000&overrun_nonfatal=1")
            << QStringLiteral("udp://239.0.0.1:1234?pkt_size=1316&fifo_size=100000&overrun_nonfatal=1");
        same("multicast, source filter", "rtp://232.1.1.1:5004?sources=10.0.0.1");
        same("IPv6 multicast", "udp://[ff0e::1]:1234");
        same("tcp client", "tcp://stream.example:9000");
        same("tcp client, timeout", "tcp://10.0.0.5:9000?timeout=5000000");
        same("tls client", "tls://stream.example:9000");

        refused("tcp listen on every interface", "tcp://0.0.0.0:1234?listen=1");
        refused("tcp listen, scheme in capitals", "TCP://0.0.0.0:1234?listen=1");
        refused("tcp listen, bare", "tcp://stream.example:1234?listen");
        refused("tcp listen, other value", "tcp://stream.example:1234?listen=2");
        refused("tcp listen after the path", "tcp://stream.example:1234/x?timeout=1&listen=1");
        // A listen option is refused even when it follows a fragment mark.
        refused("tcp listen after a fragment", "tcp://stream.example:1234#x?listen");
        refused("tcp listen timeout", "tcp://stream.example:1234?listen_timeout=1000");
        refused("tcp local address", "tcp://stream.example:1234?local_addr=192.168.1.2");
        refused("tcp local port", "tcp://stream.example:1234?local_port=4000");
        refused("tcp unspecified host", "tcp://0.0.0.0:1234");
        refused("tcp unspecified host, short form", "tcp://0:1234");
        refused("tcp unspecified host, hex form", "tcp://0x0:1234");
        refused("tcp IPv6 unspecified", "tcp://[::]:1234?listen=1");
        refused("tcp IPv4-mapped unspecified", "tcp://[::ffff:0.0.0.0]:1234");
        refused("tcp without host", "tcp://:1234?listen");
        refused("tcp without port", "tcp://stream.example");
        refused("tls listen", "tls://stream.example:443?listen=1");
        refused("udp on every interface", "udp://0.0.0.0:1234");
        refused("udp without host", "udp://:1234");
        refused("udp without host, playlist form", "udp://@:1234");
        refused("udp unicast", "udp://192.168.1.10:1234");
        refused("udp to this machine", "udp://127.0.0.1:1234");
        refused("udp IPv6 unspecified", "udp://[::]:1234");
        refused("udp IPv4-mapped group", "udp://[::ffff:239.0.0.1]:1234");
        // Text before the @ is user information, so the real host here is the unspecified address
        // and the address is refused.
        refused("udp group behind user information", "udp://239.0.0.1@0.0.0.0:1234");
        refused("udp named group", "udp://mcast.example:1234");
        refused("udp group without port", "udp://239.0.0.1");
        refused("udp group, local address", "udp://239.0.0.1:1234?localaddr=192.168.1.2");
        refused("udp group, local port", "udp://239.0.0.1:1234?reuse=1&localport=4000");
        refused("udp group, connect", "udp://239.0.0.1:1234?connect=1");
        refused("rtp on every interface", "rtp://0.0.0.0:5004");
        refused("rtp unicast", "rtp://10.0.0.1:5004");
        refused("rtp group, local port", "rtp://239.0.0.1:5004?localrtpport=5004");
        refused("rtp group, local address", "rtp://239.0.0.1:5004?localaddr=10.0.0.2");
        refused("http unspecified host", "http://0.0.0.0:8080/x.ts");
        refused("http without host", "http:///x.ts");
        refused("srt listener", "srt://stream.example:9000?mode=listener");
        refused("rtmp listen", "rtmp://0.0.0.0/live?listen=1");
        refused("rtsp", "rtsp://stream.example/x");
        // An address wrapped in mpv's lavf scheme is refused as a whole, so the inner address is
        // never reached.
        refused("mpv's own protocol", "lavf://tcp://0.0.0.0:1234?listen=1");
    }

    // Refused rows must print a warning starting "stream address refused" and throw PlayerError;
    // accepted rows must return the address with its scheme in lower case.
    void streamAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        if (expected.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^stream address refused")));
            QVERIFY_THROWS_EXCEPTION(PlayerError, checkStreamAddress(address, StreamOrigin::network));
            return;
        }
        QString opened;
        QVERIFY_THROWS_NO_EXCEPTION(opened = checkStreamAddress(address, StreamOrigin::network));
        QCOMPARE(opened, expected);
        // What the stream opens in turn: an HTTP stream no UDP or RTP socket, a group those alone.
        const QStringList protocols = protocolWhitelist(StreamOrigin::network, opened).split(u',');
        const bool datagram = opened.startsWith(QLatin1String("udp:")) || opened.startsWith(QLatin1String("rtp:"));
        QCOMPARE(protocols.contains(QStringLiteral("udp")), datagram);
        QVERIFY(!protocols.contains(QStringLiteral("tcp")) || !datagram);
    }
};

// Runs the tests with a QCoreApplication and no GUI; the moc include below is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestPlayerEngine)
#include "tst_player_engine.moc"
