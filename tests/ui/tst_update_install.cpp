// A self-contained install updating itself, end to end on loopback: the project's tarball is made
// from this build (scripts/make-dist) and unpacked in an empty home folder, and that installed
// application runs with a playlist. A release feed and a download server (HTTPS, with the
// releases signed) offer a newer tarball; it is checked, downloaded and verified, the real install
// script is started, the application quits, and the new version starts from the swapped folder
// and says that it was updated. A second release whose archive is damaged is rolled back: the
// previous version starts again and says why the update did not install.
#include "support/app_under_test.h"
#include "support/loopback_server.h"
#include "support/release_server.h"
#include "update/self_update.h"
#include "util/wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

QString run(const QString &program, const QStringList &arguments, const QString &cwd = {}) {
    QProcess p;
    if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(240000)) return QStringLiteral("timed out: ") + program;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAll());
    return {};
}

QString markerVersion(const QString &folder) {
    for (const QByteArray &line : readFile(folder + u'/' + Installation::markerName()).split('\n'))
        if (line.startsWith("version=")) return QString::fromUtf8(line.mid(8));
    return {};
}

// A feed with one release of `version` offering `asset` and its signature.
QByteArray feed(const QString &version, const UpdateAsset &asset) {
    QJsonObject file{{QStringLiteral("name"), asset.name},
                     {QStringLiteral("browser_download_url"), asset.downloadUrl},
                     {QStringLiteral("size"), double(asset.size)},
                     {QStringLiteral("digest"), QString(QStringLiteral("sha256:") + *asset.digest)}};
    QJsonObject sig{{QStringLiteral("name"), QString(asset.name + QStringLiteral(".sig"))}, {QStringLiteral("browser_download_url"), *asset.signatureUrl}};
    QJsonObject release{{QStringLiteral("tag_name"), QString(u'v' + version)},
                        {QStringLiteral("body"), QStringLiteral("**Faster** guides.")},
                        {QStringLiteral("assets"), QJsonArray{file, sig}}};
    return QJsonDocument(QJsonArray{release}).toJson();
}

} // namespace

class TstUpdateInstall : public QObject {
    Q_OBJECT

    ReleaseServer m_release;

    // Checks the feed, downloads the release for this platform and starts its install over
    // `host`; the application is asked to quit through `host.quit`. Gives the failed step.
    QString update(const QString &version, UpdateHost host) {
        ReleaseFeed f;
        f.address = m_release.server().base();
        f.client = m_release.client();
        try {
            const UpdateInfo info = waitTask(checkForUpdate(QStringLiteral("1.0"), f));
            if (!info.newer || info.version != version) return QStringLiteral("no newer release: ") + info.version;
            const std::optional<UpdateAsset> asset = pickAsset(info.offeredAssets(), *host.target());
            if (!asset) return QStringLiteral("no asset");
            const QString file =
                waitTask(downloadUpdate(*asset, UpdateCancel(), host.downloadDir, {}, m_release.options()));
            waitTask(SelfUpdate::install(file, *asset, info.version, host));
        } catch (const std::exception &e) {
            return errorText(e);
        }
        return {};
    }

private Q_SLOTS:
    void installedApplicationUpdatesItselfAndRollsBackADamagedRelease() {
        QTemporaryDir work;
        // The project's tarball of this build, unpacked in the home folder as a user does.
        const QString dist = work.filePath(QStringLiteral("dist"));
        QString failure = run(QStringLiteral(KV_SOURCE_DIR "/scripts/make-dist"), {QStringLiteral(KV_BUILD_DIR), dist});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList tarballs = QDir(dist).entryList({QStringLiteral("kestrovane-*-linux-x64.tar.gz")});
        QCOMPARE(tarballs.size(), 1);
        QTemporaryDir home;
        failure = run(QStringLiteral("tar"), {QStringLiteral("-xzf"), dist + u'/' + tarballs[0], QStringLiteral("-C"), home.path()});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString folder = home.filePath(QStringLiteral("kestrovane"));
        const QString program = folder + QStringLiteral("/bin/kestrovane");
        QVERIFY(QFileInfo(program).isExecutable());
        const QString firstVersion = markerVersion(folder);
        QVERIFY(!firstVersion.isEmpty());

        // Release 2.0: the same program, its marker saying 2.0. Release 3.0: a damaged archive
        // (cut off half-way), published with its own checksum and signature.
        const QString stage = work.filePath(QStringLiteral("stage"));
        QDir().mkpath(stage);
        failure = run(QStringLiteral("cp"), {QStringLiteral("-a"), folder, stage});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(writeFile(stage + QStringLiteral("/kestrovane/") + Installation::markerName(),
                          "Kestrovane self-contained install\nversion=2.0\n"));
        const QString two = work.filePath(QStringLiteral("kestrovane-2.0-linux-x64.tar.gz"));
        failure = run(QStringLiteral("tar"), {QStringLiteral("-czf"), two, QStringLiteral("kestrovane")}, stage);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QByteArray twoBytes = readFile(two);

        // The installed application, with a playlist, on its shell.
        LoopbackServer web;
        web.route(QStringLiteral("/list.m3u"),
                  Reply::text("#EXTM3U\n#EXTINF:-1,News 1\nhttp://127.0.0.1:9/1.ts\n", "audio/x-mpegurl"));
        QTemporaryDir profile;
        AppUnderTest app(program, profile);
        QVERIFY2(app.connected(), "the installed application did not start");
        QVERIFY(app.waitForScreen(QStringLiteral("onboarding")));
        QVERIFY(app.press(QStringLiteral("skipButton")));
        QVERIFY(app.waitForScreen(QStringLiteral("setup")));
        QVERIFY(app.press(QStringLiteral("type_m3u")));
        QVERIFY(app.typeInto(QStringLiteral("addressField"), web.url(QStringLiteral("/list.m3u")).toString()));
        QVERIFY(app.press(QStringLiteral("connectButton")));
        QVERIFY2(app.waitForScreen(QStringLiteral("shell")), qPrintable(app.ask(QStringLiteral("error"))));

        // The running application's side of the update, with its own folders.
        UpdateHost host;
        host.installation = Installation::of(program);
        QVERIFY(host.installation);
        QCOMPARE(host.target(), std::optional<UpdateTarget>(UpdateTarget::Linux));
        host.downloadDir = profile.filePath(QStringLiteral("cache/Kestrovane/Kestrovane/update"));
        host.pid = app.processId();
        host.quit = [&app] { app.closeLink(); };
        const QProcessEnvironment env = app.environment();
        host.start = [env](const QString &shell, const QStringList &arguments) {
            QProcess p;
            p.setProgram(shell);
            p.setArguments(arguments);
            p.setProcessEnvironment(env);
            return p.startDetached();
        };

        m_release.server().route(QStringLiteral("/releases.json"),
                                 Reply::json(feed(QStringLiteral("2.0"),
                                                  m_release.publish(QStringLiteral("kestrovane-2.0-linux-x64.tar.gz"), twoBytes))));
        failure = update(QStringLiteral("2.0"), host);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The application quits, the script swaps the folders and starts the new version, which
        // comes back on its shell and says so.
        // What the script left, for a failure's message.
        const auto left = [&]() -> QString {
            return QStringLiteral("status: ") + QString::fromUtf8(readFile(host.statusFile())) +
                   QStringLiteral(" home: ") +
                   QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ') +
                   QStringLiteral(" update folder: ") + QDir(host.downloadDir).entryList(QDir::Files | QDir::Hidden).join(u' ');
        };
        QVERIFY2(app.connected(120000), qPrintable(QStringLiteral("the new version did not start; ") + left()));
        QVERIFY(app.waitForScreen(QStringLiteral("shell")));
        QVERIFY(app.waitFor(QStringLiteral("toast"), QStringLiteral("Kestrovane was updated to 2.0.")));
        QCOMPARE(markerVersion(folder), QStringLiteral("2.0"));
        QCOMPARE(markerVersion(folder + QStringLiteral(".previous")), firstVersion);
        QVERIFY(QFileInfo(folder + QStringLiteral(".previous/bin/kestrovane")).isExecutable());
        QVERIFY(!QFile::exists(host.statusFile()));

        // Release 3.0 is damaged: the install is rolled back and the previous version (2.0) starts
        // again and tells why.
        const QByteArray damaged = twoBytes.left(twoBytes.size() / 2);
        m_release.server().route(QStringLiteral("/releases.json"),
                                 Reply::json(feed(QStringLiteral("3.0"),
                                                  m_release.publish(QStringLiteral("kestrovane-3.0-linux-x64.tar.gz"), damaged))));
        // The running copy is the one the script started: it is waited for by the link's
        // process id, read from the process table.
        host.pid = 0;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (pid.toLongLong() <= 0) continue;
            if (QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget() ==
                host.installation->executable)
                host.pid = pid.toLongLong();
        }
        QVERIFY(host.pid > 0);
        failure = update(QStringLiteral("3.0"), host);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(app.connected(120000), qPrintable(QStringLiteral("the previous version did not start again; ") + left()));
        QVERIFY(app.waitForScreen(QStringLiteral("shell")));
        QVERIFY(app.waitFor(QStringLiteral("toast"),
                            QStringLiteral("The update to 3.0 did not install, so the previous version was kept. The "
                                           "downloaded archive is damaged.")));
        QCOMPARE(markerVersion(folder), QStringLiteral("2.0"));
        QVERIFY(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                QStringList({QStringLiteral("kestrovane"), QStringLiteral("kestrovane.previous")}));
        app.closeLink();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(host.pid)) ||
                                     QFileInfo(QStringLiteral("/proc/%1/exe").arg(host.pid)).symLinkTarget().isEmpty(),
                                 20000);
    }
};

QTEST_MAIN(TstUpdateInstall)
#include "tst_update_install.moc"
