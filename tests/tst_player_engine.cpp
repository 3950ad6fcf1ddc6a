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

PlayerOptions testOptions() {
    PlayerOptions o;
    o.audioOutput = QStringLiteral("null");
    return o;
}

const QString kHook =
    QStringLiteral("//!HOOK MAIN\n//!BIND HOOKED\nvec4 hook() { return HOOKED_tex(HOOKED_pos); }\n");

QString readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

int modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class TestPlayerEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;

private Q_SLOTS:
    void init() {
        m_folder =
            m_dir.filePath(QStringLiteral("run%1/kestrovane_shaders").arg(QTest::currentTestFunction()));
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        setShaderFolderForTesting(m_folder);
    }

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

        Player preview(PlayerOptions::preview());
        applyPreview(preview);
        QCOMPARE(preview.rawProperty(QStringLiteral("hls-bitrate")), QStringLiteral("min"));
        QCOMPARE(preview.rawProperty(QStringLiteral("cache")), QStringLiteral("yes"));
        QCOMPARE(preview.propertyValue(QStringLiteral("cache-secs")).toDouble(), 6.0);
    }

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

    void refusedWritesReachTheCaller() {
        Player player(testOptions());
        QVERIFY_THROWS_EXCEPTION(PlayerError, applyBuffer(player, -5));
        QVERIFY_THROWS_EXCEPTION(
            PlayerError, player.setRawProperty(QStringLiteral("no-such-property"), QStringLiteral("1")));
        // A released player writes nothing and raises nothing.
        player.release();
        QVERIFY_THROWS_NO_EXCEPTION(applyBuffer(player, -5));
        QVERIFY(readChapters(player).isEmpty());
    }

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
        const QString defaultAgent = Player(testOptions()).rawProperty(QStringLiteral("user-agent"));
        QTest::newRow("nothing set writes nothing")
            << QString() << QString() << true << QString()
            << QStringList{QString(), QString(), QStringLiteral("auto"), defaultAgent};
        QTest::newRow("everything") << QStringLiteral("spa") << QStringLiteral("eng") << true
                                    << QStringLiteral("Box/2")
                                    << QStringList{QStringLiteral("spa"), QStringLiteral("eng"),
                                                   QStringLiteral("auto"), QStringLiteral("Box/2")};
        QTest::newRow("a user agent that would add a header line is skipped")
            << QStringLiteral("eng") << QString() << true << QStringLiteral("Box/2\r\nX-Evil: 1")
            << QStringList{QStringLiteral("eng"), QString(), QStringLiteral("auto"), defaultAgent};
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

    void noShaderMakesNoFolder() {
        Player player(testOptions());
        player.setRawPropertyList(QStringLiteral("glsl-shaders"), {QStringLiteral("/x/old.glsl")});
        applyShaders(player, {});
        QVERIFY(!QFileInfo::exists(m_folder));
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(), QStringList{});
    }

    void shadersAreWrittenPrivatelyInOrder() {
        Player player(testOptions());
        const QString odd = QStringLiteral("my shader/../../evil");
        applyShaders(player,
                     {{QStringLiteral("sharpen"), kHook}, {odd, kHook + QStringLiteral("// second\n")}});
        const QStringList paths = player.propertyValue(QStringLiteral("glsl-shaders")).toStringList();
        QCOMPARE(paths, (QStringList{QDir(m_folder).filePath(shaderFileName(QStringLiteral("sharpen"))),
                                     QDir(m_folder).filePath(shaderFileName(odd))}));
        QCOMPARE(readAll(paths[0]), kHook);
        QCOMPARE(readAll(paths[1]), kHook + QStringLiteral("// second\n"));
        QCOMPARE(modeOf(m_folder), 0700);
        QCOMPARE(modeOf(paths[0]) & 077, 0);
        // Nothing else is left in the folder (no temporary files).
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // Written again: replaced in place.
        applyShaders(player, {{QStringLiteral("sharpen"),
                               QStringLiteral("//!HOOK MAIN\nvec4 hook() { return vec4(1); }\n")}});
        QVERIFY(readAll(paths[0]).contains(QStringLiteral("vec4(1)")));
    }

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
        QVERIFY(QFile::link(elsewhere, linked));
        setShaderFolderForTesting(linked);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shader folder")));
        applyShaders(player, {{QStringLiteral("a"), kHook}});
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(), QStringList{});
        QVERIFY(QDir(elsewhere).isEmpty());
    }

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
        QCOMPARE(readAll(target), QStringLiteral("keep me"));
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(readAll(name), kHook);
    }

    void aShaderThatCannotBeWrittenIsSkipped() {
        Player player(testOptions());
        QVERIFY(QDir().mkpath(m_folder));
        // A folder sits where the first shader's file should go: it cannot be replaced.
        QVERIFY(QDir(m_folder).mkpath(shaderFileName(QStringLiteral("a")) + QStringLiteral("/x")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shader skipped")));
        applyShaders(player, {{QStringLiteral("a"), kHook}, {QStringLiteral("b"), kHook}});
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(),
                 QStringList{QDir(m_folder).filePath(shaderFileName(QStringLiteral("b")))});
    }

    void headerFieldsAndSchemes() {
        Headers h;
        h.set(QStringLiteral("Referer"), QStringLiteral("http://a/"));
        h.set(QStringLiteral("Cookie"), QStringLiteral("x=1, y=2"));
        QCOMPARE(headerFields(h),
                 (QStringList{QStringLiteral("Referer: http://a/"), QStringLiteral("Cookie: x=1, y=2")}));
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
};

QTEST_GUILESS_MAIN(TestPlayerEngine)
#include "tst_player_engine.moc"
