// The self-update: choosing the asset, the download into the private folder (progress, cancel,
// inactivity, size, checksum and signature), the install folder and its marker, and the install
// script run for real by sh over a small install folder whose program records that it started.
#include "support/release_server.h"
#include "update/self_update.h"
#include "util/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

UpdateAsset asset(const QString &name) {
    UpdateAsset a;
    a.name = name;
    a.downloadUrl = QStringLiteral("https://dl.test/") + name;
    return a;
}

QString pickedName(const QList<UpdateAsset> &assets, UpdateTarget target, const QStringList &abis = {}) {
    const std::optional<UpdateAsset> a = pickAsset(assets, target, abis);
    return a ? a->name : QStringLiteral("(none)");
}

struct Download {
    QString file;
    QString error;
    bool cancelled = false;
    QList<std::pair<qint64, qint64>> progress;
};

// Runs downloadUpdate to the end through waitTask and turns its outcome into a Download instead of
// an exception. UpdateCancelled is caught before std::exception, so a cancel is not counted as an
// error. The progress callback records each report first and then forwards it to `also`, which
// lets a test react to a report (for example by cancelling) after it has been logged.
Download download(const UpdateAsset &a, const QString &folder, const DownloadOptions &options,
                  UpdateCancel cancel = {}, std::function<void(qint64, qint64)> also = {}) {
    Download d;
    try {
        // The lambda holds d by reference. This only works because waitTask blocks until the task
        // has ended, and that happens before d is returned.
        d.file = waitTask(downloadUpdate(a, cancel, folder, [&d, also](qint64 r, qint64 t) {
            d.progress.append({r, t});
            if (also) also(r, t);
        }, options));
    } catch (const UpdateCancelled &) {
        d.cancelled = true;
    } catch (const std::exception &e) {
        d.error = errorText(e);
    }
    return d;
}

// Hidden files are listed too, so a leftover partial download whose name starts with a dot is
// still found.
QStringList partFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
}

// lstat is used rather than stat, so a link reports its own mode and not its target's. Only the
// permission bits (07777) are kept, so a result compares directly with 0700 or 0600. A failed
// lstat leaves st zeroed and gives 0.
mode_t modeOf(const QString &path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A program for a small install folder: it appends its version to a log when it starts, then
// stays up for a while (or exits at once with the given code).
QByteArray program(const QString &version, const QString &log, int exitCode = -1) {
    // The log path is wrapped in single quotes so spaces in it survive; the version is echoed
    // unquoted. With the default -1 the program then sleeps 30 s, so it is still running while the
    // script checks that it started. A code such as 3 makes it log and exit at once.
    QByteArray s = "#!/bin/sh\necho " + version.toUtf8() + " >> '" + log.toUtf8() + "'\n";
    if (exitCode >= 0) s += "exit " + QByteArray::number(exitCode) + "\n";
    else s += "sleep 30\n";
    return s;
}

// Lays out an install tree under `root/top`: bin/kestrovane and the marker.
void layOut(const QString &root, const QString &top, const QString &version, const QString &log, int exitCode = -1) {
    // The program goes under bin/ inside the top folder. The installationOf rows show this is the
    // only layout Installation::of accepts: a program beside the marker but outside bin is not
    // found.
    writeFile(root + u'/' + top + QStringLiteral("/bin/kestrovane"), program(version, log, exitCode), true);
    // The marker's name comes from Installation::markerName, so this tree stays in step with what
    // Installation::of looks for. Its version= line is what Installation::of reads back.
    writeFile(root + u'/' + top + u'/' + Installation::markerName(),
              "Kestrovane self-contained install\nversion=" + version.toUtf8() + "\n");
    // The bare version in share/version.txt lets the script test tell which release occupies the
    // folder after the script has run.
    writeFile(root + u'/' + top + QStringLiteral("/share/version.txt"), version.toUtf8());
}

// Packs `dir` (its contents, names as given) into a .tar.gz with the system's tar.
bool pack(const QString &dir, const QStringList &members, const QString &archive) {
    // tar runs inside `dir`, so members are stored under relative names such as
    // kestrovane/bin/kestrovane. Success means finishing within 30 s, a normal exit and code 0; a
    // timeout or a crash gives false.
    QProcess tar;
    tar.setWorkingDirectory(dir);
    tar.start(QStringLiteral("tar"), QStringList{QStringLiteral("-czf"), archive} + members);
    return tar.waitForFinished(30000) && tar.exitStatus() == QProcess::NormalExit && tar.exitCode() == 0;
}

QString sha256Of(const QString &path) {
    // Gives the hex SHA-256 of the file's bytes as they are now: 64 hex characters. This is the
    // form set as an asset digest and written into the script.
    return QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex());
}

// Waits until `log` holds `lines` lines (the programs the script started).
QStringList logLines(const QString &log) {
    // Reads the log once and splits it into non-empty lines, one per program start. It does not
    // wait; the caller's QTRY_COMPARE calls it again until the lines match or the timeout passes.
    return QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Every test function shares one ReleaseServer. Each publishes under its own asset name, so the
// routes one test sets do not land on another test's paths.
class TestSelfUpdate : public QObject {
    Q_OBJECT

    ReleaseServer m_release;

private Q_SLOTS:
    // --- Choosing the asset ---

    void pickAsset_data() {
        // Each row gives asset names in feed order, the target as an int (the enum is stored
        // through an int column), the device's preferred ABIs, and the expected name or "(none)".
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("abis");
        QTest::addColumn<QString>("picked");
        // Holds one asset per desktop target, so each of the next three rows checks that a target
        // picks only its own suffix.
        const QStringList desktop{"x-macos.zip", "x-linux-x64.tar.gz", "x-windows-x64.zip"};
        QTest::newRow("macos") << desktop << int(UpdateTarget::Macos) << QStringList{} << "x-macos.zip";
        QTest::newRow("linux") << desktop << int(UpdateTarget::Linux) << QStringList{} << "x-linux-x64.tar.gz";
        QTest::newRow("windows") << desktop << int(UpdateTarget::Windows) << QStringList{} << "x-windows-x64.zip";
        // Matching is expected to ignore case.
        QTest::newRow("names in capitals") << QStringList{"X-MACOS.ZIP"} << int(UpdateTarget::Macos) << QStringList{}
                                           << "X-MACOS.ZIP";
        // When two assets match, the earlier one in the feed wins.
        QTest::newRow("first of two in feed order")
            << QStringList{"a-linux-x64.tar.gz", "b-linux-x64.tar.gz"} << int(UpdateTarget::Linux) << QStringList{}
            << "a-linux-x64.tar.gz";
        // An arm64 Linux archive does not satisfy the Linux target, which looks for the x64 one,
        // so nothing is picked.
        QTest::newRow("linux without its asset") << QStringList{"x-macos.zip", "x-linux-arm64.tar.gz"}
                                                 << int(UpdateTarget::Linux) << QStringList{} << "(none)";
        // ABIs are tried in the device's order. arm64-v8a comes first, so its apk wins even though
        // the armeabi-v7a apk is earlier in the feed.
        QTest::newRow("android by preferred abi")
            << QStringList{"app-armeabi-v7a.apk", "app-arm64-v8a.apk"} << int(UpdateTarget::Android)
            << QStringList{"arm64-v8a", "armeabi-v7a"} << "app-arm64-v8a.apk";
        // With no apk for the device's ABI, the universal apk is taken over the unrelated ones.
        QTest::newRow("android universal") << QStringList{"app-x86.apk", "app-universal.apk", "app-mips.apk"}
                                           << int(UpdateTarget::Android) << QStringList{"arm64-v8a"}
                                           << "app-universal.apk";
        // A single apk is taken whatever its name; the .txt asset is not considered.
        QTest::newRow("android single apk") << QStringList{"notes.txt", "whatever.apk"} << int(UpdateTarget::Android)
                                            << QStringList{"arm64-v8a"} << "whatever.apk";
        // Two apks with neither a matching ABI nor "universal" in the name: nothing is picked
        // rather than a guess.
        QTest::newRow("android two unmatched") << QStringList{"a-x86.apk", "b-mips.apk"} << int(UpdateTarget::Android)
                                               << QStringList{"arm64-v8a"} << "(none)";
    }
    // Builds the assets from names alone through the asset helper. URLs are derived from the names
    // and all other fields stay at their defaults, so only the names can decide the choice.
    void pickAsset() {
        QFETCH(QStringList, names);
        QFETCH(int, target);
        QFETCH(QStringList, abis);
        QFETCH(QString, picked);
        QList<UpdateAsset> assets;
        for (const QString &n : names) assets.append(asset(n));
        QCOMPARE(pickedName(assets, UpdateTarget(target), abis), picked);
    }

    // --- Downloading ---

    void downloadsIntoAPrivateFolder() {
        QTemporaryDir tmp;
        // The folder sits two levels below the temporary folder. It is created here only to plant
        // a stale file, and the test then checks that it ends up at 0700 whatever mode mkpath gave
        // it.
        const QString folder = tmp.filePath(QStringLiteral("cache/update"));
        // 300 KiB is 307200 bytes, the total the last progress pair must show.
        const QByteArray bytes(300 * 1024, 'k');
        const UpdateAsset a = m_release.publish(QStringLiteral("k-1.0-linux-x64.tar.gz"), bytes);
        // An earlier download of the same name is replaced.
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/k-1.0-linux-x64.tar.gz"), "old");

        const Download d = download(a, folder, m_release.options());
        QCOMPARE(d.error, QString());
        QCOMPARE(d.file, folder + QStringLiteral("/k-1.0-linux-x64.tar.gz"));
        QCOMPARE(readFile(d.file), bytes);
        // Both the folder and the file must be owner-only.
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(d.file), mode_t(0600));
        // No partial file may remain once the download has succeeded.
        QVERIFY(partFiles(folder).isEmpty());
        QVERIFY(!d.progress.isEmpty());
        // The last report is (307200, 307200): received has reached a total that comes from the
        // published size.
        QCOMPARE(d.progress.last(), (std::pair<qint64, qint64>{bytes.size(), bytes.size()}));
        // Received must rise strictly from report to report, so a repeated report with no new
        // bytes fails.
        for (qsizetype i = 1; i < d.progress.size(); ++i) QVERIFY(d.progress[i].first > d.progress[i - 1].first);
        // The request must ask for the raw file bytes.
        QCOMPARE(m_release.server().lastRequest().header("Accept"), QByteArray("application/octet-stream"));
    }

    // Each row names one fault. error is the exact text expected, or empty where only failure is
    // checked. requested says whether the archive itself should have been fetched, which separates
    // checks made before downloading from checks made after.
    void refusedDownloads_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("requested"); // the file itself was asked for
        QTest::newRow("status") << "status" << "The download failed (404)." << true;
        // The published size is 1000 and the server sends 999.
        QTest::newRow("fewer bytes than published") << "short" << "The download was cut short (999 of 1000 bytes). Try again."
                                                    << true;
        // One byte too many is also reported as cut short, with the same wording.
        QTest::newRow("more bytes than published") << "long" << "The download was cut short (1001 of 1000 bytes). Try again."
                                                   << true;
        // An empty expected text accepts any error; only failure, the request count and the empty
        // folder are checked.
        QTest::newRow("connection closed early") << "dropped" << "" << true;
        // The archive is fetched in full (requested is true) before the digest comparison rejects
        // it.
        QTest::newRow("checksum") << "digest"
                                  << "The download did not match its checksum, so it was not installed." << true;
        QTest::newRow("signed by another key")
            << "key" << "The download is not signed by Kestrovane, so it was not installed." << true;
        // Without a digest or a signature URL the asset is refused before any request, with the
        // same message as when no asset exists.
        QTest::newRow("no digest") << "nodigest" << "This release has no download for this device yet." << false;
        QTest::newRow("no signature") << "nosig" << "This release has no download for this device yet." << false;
        // requested is false here: when fetching the signature fails, the archive path is never
        // fetched.
        QTest::newRow("signature missing on the server") << "sig404" << "The download failed (404)." << false;
        // A name of ".." cannot become a file inside the folder, so it is refused before anything
        // is requested.
        QTest::newRow("name that is only a folder") << "dotdot" << "This release has no download for this device yet."
                                                    << false;
    }
    void refusedDownloads() {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(bool, requested);
        QTemporaryDir tmp;
        // Putting the fault in the name gives each row its own path on the shared server.
        const QString name = QStringLiteral("r-") + fault + QStringLiteral("-linux-x64.tar.gz");
        const QByteArray bytes(1000, 'r');
        UpdateAsset a = m_release.publish(name, bytes);
        DownloadOptions options = m_release.options();
        const QString path = QStringLiteral("/dl/") + name;
        // Routing the archive's path again after publish is how a row swaps in a faulty reply.
        if (fault == u"status") m_release.server().route(path, Reply::status(404));
        if (fault == u"short") m_release.server().route(path, Reply::bytes(bytes.left(999)));
        if (fault == u"long") m_release.server().route(path, Reply::bytes(bytes + "x"));
        if (fault == u"dropped") m_release.server().route(path, Reply::bytes(bytes).dropAfterBytes(500));
        // The digest is well formed (64 characters) but cannot match the bytes.
        if (fault == u"digest") a.digest = QString(64, u'0');
        // The options now hold a freshly made key, so the server's signature will not verify
        // against it.
        if (fault == u"key") options.key = ReleaseKeyPair::make().key();
        if (fault == u"nodigest") a.digest.reset();
        if (fault == u"nosig") a.signatureUrl.reset();
        if (fault == u"sig404") m_release.server().route(path + QStringLiteral(".sig"), Reply::status(404));
        if (fault == u"dotdot") a.name = QStringLiteral("..");
        // Clearing the log means requestCount counts only this download's requests, not publish's
        // or an earlier test's.
        m_release.server().clearRequests();

        const Download d = download(a, tmp.path(), options);
        QVERIFY(d.file.isEmpty());
        QVERIFY2(!d.error.isEmpty(), "the download must fail");
        if (!error.isEmpty()) QCOMPARE(d.error, error);
        QCOMPARE(m_release.server().requestCount(path) > 0, requested);
        // No file, hidden or partial, may remain in the folder after any failure.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void progressWithoutAnyTotal() {
        QTemporaryDir tmp;
        const QByteArray bytes(64 * 1024, 'c');
        // The reply is sent chunked, so no Content-Length reaches the client.
        UpdateAsset a = m_release.publish(QStringLiteral("chunked-linux-x64.tar.gz"), bytes, Reply::bytes({}).asChunked());
        // With neither the feed nor the reply giving a size, every report must carry a total of 0,
        // while received still climbs to 65536.
        a.size = 0; // the feed gave none, and the answer has no Content-Length
        const Download d = download(a, tmp.path(), m_release.options());
        QCOMPARE(d.error, QString());
        QVERIFY(!d.progress.isEmpty());
        for (const auto &[received, total] : d.progress) QCOMPARE(total, qint64(0));
        QCOMPARE(d.progress.last().first, qint64(bytes.size()));
    }

    // Cancel ends a download at once, even while the server is stalling, and leaves nothing.
    void cancelEndsAtOnce() {
        QTemporaryDir tmp;
        const QByteArray bytes(200 * 1024, 's');
        // The server sends the first 40960 bytes of the 204800 and then sends nothing more.
        const UpdateAsset a =
            m_release.publish(QStringLiteral("stall-linux-x64.tar.gz"), bytes, Reply::bytes({}).stallAfterBytes(40 * 1024));
        DownloadOptions options = m_release.options();
        // A five-minute inactivity limit means that within the 60 s bound checked below, only the
        // cancel can end this download.
        options.idleLimit = std::chrono::minutes(5);
        UpdateCancel cancel;
        QElapsedTimer clock;
        // Once 40960 bytes have arrived, the clock starts and a cancel is scheduled 50 ms later on
        // the event loop. The cancel therefore lands while the download is waiting on a stalled
        // server, not from inside its own progress callback.
        const Download d = download(a, tmp.path(), options, cancel, [&](qint64 received, qint64) {
            if (received >= 40 * 1024 && !cancel.cancelled()) {
                clock.start();
                // The token is captured by copy. The test's expectation that the download sees the
                // cancel relies on copies of UpdateCancel sharing one state.
                QTimer::singleShot(50, [cancel]() mutable { cancel.cancel(); });
            }
        });
        QVERIFY(d.cancelled);
        QVERIFY(d.file.isEmpty());
        // Measured from the moment the stall began, so it covers the 50 ms delay plus the time the
        // download takes to stop.
        QVERIFY(clock.elapsed() < 60000); // long before the inactivity limit
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void inactivityLimit() {
        QTemporaryDir tmp;
        // 10 KiB arrive, then the server stalls; with a 300 ms limit the download must end by
        // itself with an error, and not as a cancel.
        const UpdateAsset a = m_release.publish(QStringLiteral("idle-linux-x64.tar.gz"), QByteArray(100 * 1024, 'i'),
                                                Reply::bytes({}).stallAfterBytes(10 * 1024));
        DownloadOptions options = m_release.options();
        options.idleLimit = std::chrono::milliseconds(300);
        const Download d = download(a, tmp.path(), options);
        QVERIFY(!d.cancelled);
        QVERIFY2(!d.error.isEmpty(), "a stalled download must end");
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // --- Private folder and files ---

    void privateFolder() {
        QTemporaryDir tmp;
        // A link in the folder's place is refused, not followed.
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        const QString linked = tmp.filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(outside, linked));
        // A link standing where the folder should be makes prepareUpdateFolder throw rather than
        // use the folder it points to.
        QVERIFY_THROWS_EXCEPTION(UpdateError, prepareUpdateFolder(linked));
        // A file in its place too.
        const QString file = tmp.filePath(QStringLiteral("file"));
        writeFile(file, "x");
        QVERIFY_THROWS_EXCEPTION(UpdateError, prepareUpdateFolder(file));
        // An open folder of the user's is closed to others.
        const QString open = tmp.filePath(QStringLiteral("open"));
        QDir().mkpath(open);
        ::chmod(QFile::encodeName(open).constData(), 0777);
        prepareUpdateFolder(open);
        QCOMPARE(modeOf(open), mode_t(0700));

        // A file is written afresh: a link in its place is replaced, and what it pointed to is
        // left alone.
        const QString target = tmp.filePath(QStringLiteral("target"));
        writeFile(target, "keep");
        const QString path = open + QStringLiteral("/apply-update.sh");
        QVERIFY(QFile::link(target, path));
        // The link already sits at this path when the private file is written.
        writePrivateFile(path, "new");
        QCOMPARE(readFile(target), QByteArray("keep"));
        QCOMPARE(readFile(path), QByteArray("new"));
        // modeOf uses lstat, so this is the mode of the path itself. A 0600 regular file there,
        // with the target unchanged, shows the link was replaced rather than written through.
        QCOMPARE(modeOf(path), mode_t(0600));
    }

    // --- The install folder ---

    void installationOf_data() {
        // Each layout builds one variant of the install folder; found says whether
        // Installation::of should accept it.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("found");
        QTest::newRow("marked") << "marked" << true;
        QTest::newRow("no marker") << "bare" << false;
        // A marker that is a link to a file elsewhere, holding a different version, must be
        // refused rather than read.
        QTest::newRow("marker is a link") << "linkmarker" << false;
        QTest::newRow("marker is a folder") << "dirmarker" << false;
        QTest::newRow("program not in bin") << "flat" << false;
        // The program is reached through a link placed outside the folder; the result must name
        // the real folder and the real program.
        QTest::newRow("reached through a link") << "linkexe" << true;
    }
    void installationOf() {
        QFETCH(QString, layout);
        QFETCH(bool, found);
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("kestrovane"));
        QString exe = folder + QStringLiteral("/bin/kestrovane");
        // The program is always written under bin; the layouts below only change the marker or
        // where exe points.
        writeFile(exe, "#!/bin/sh\n", true);
        const QString marker = folder + u'/' + Installation::markerName();
        // For "flat" the marker is present, but exe is then pointed at a second program outside
        // bin, so the marker alone does not make an install.
        if (layout == u"marked" || layout == u"linkexe" || layout == u"flat")
            writeFile(marker, "Kestrovane self-contained install\nversion=1.2.3\n");
        if (layout == u"linkmarker") {
            writeFile(tmp.filePath(QStringLiteral("elsewhere")), "version=9\n");
            QFile::link(tmp.filePath(QStringLiteral("elsewhere")), marker);
        }
        if (layout == u"dirmarker") QDir().mkpath(marker);
        if (layout == u"flat") {
            exe = folder + QStringLiteral("/kestrovane");
            writeFile(exe, "#!/bin/sh\n", true);
        }
        if (layout == u"linkexe") {
            const QString link = tmp.filePath(QStringLiteral("kestrovane-link"));
            QFile::link(exe, link);
            exe = link;
        }
        const std::optional<Installation> in = Installation::of(exe);
        QCOMPARE(in.has_value(), found);
        if (found) {
            // Canonical paths are compared because the temporary folder may itself lie behind a
            // link, and because the linkexe row must resolve to the real folder.
            QCOMPARE(in->folder, QFileInfo(folder).canonicalFilePath());
            QCOMPARE(in->executable, QFileInfo(folder + QStringLiteral("/bin/kestrovane")).canonicalFilePath());
            // The version is the one read from the marker's version= line.
            QCOMPARE(in->version, QStringLiteral("1.2.3"));
        }
    }

    void shellQuoting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        // Text is wrapped in single quotes.
        QTest::newRow("plain") << "/home/o/kestrovane" << "'/home/o/kestrovane'";
        // An embedded quote becomes '\'' (close the quote, an escaped quote, reopen the quote).
        QTest::newRow("single quote") << "/Users/o'neil/Kestrovane.app" << "'/Users/o'\\''neil/Kestrovane.app'";
        // $, backticks and blanks stay as they are, because single quotes stop the shell from
        // expanding them.
        QTest::newRow("dollar and blanks") << "/home/a b/$HOME `x`" << "'/home/a b/$HOME `x`'";
    }
    void shellQuoting() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(shq(text), quoted);
        // The shell gives the text back unchanged.
        QProcess sh;
        // printf %s prints its argument without interpreting escapes or adding a newline, so the
        // output must equal the text exactly.
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + shq(text)});
        QVERIFY(sh.waitForFinished());
        QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), text);
    }

    // --- The install script, run for real ---

    void script_data() {
        // The fault names what is wrong with this run. reason is the word the script writes to the
        // status file, started lists the versions that logged a start in order, and installed is
        // the version left in the folder.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("updated");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("started"); // versions that started, in order
        QTest::addColumn<QString>("installed");   // the version in the folder afterwards
        QTest::newRow("update") << "" << true << "" << QStringList{"2.0"} << "2.0";
        QTest::newRow("checksum changed on disk") << "checksum" << false << "checksum" << QStringList{"1.0"} << "1.0";
        QTest::newRow("not an archive") << "garbage" << false << "archive" << QStringList{"1.0"} << "1.0";
        QTest::newRow("member climbing out") << "dotdot" << false << "members" << QStringList{"1.0"} << "1.0";
        QTest::newRow("absolute member") << "absolute" << false << "members" << QStringList{"1.0"} << "1.0";
        QTest::newRow("no program inside") << "noprogram" << false << "layout" << QStringList{"1.0"} << "1.0";
        QTest::newRow("two top folders") << "twotops" << false << "layout" << QStringList{"1.0"} << "1.0";
        // Version 2.0 starts and exits with 3. The script then restores 1.0 and starts it, so both
        // versions appear in the log in that order.
        QTest::newRow("new version fails to start") << "crash" << false << "start" << QStringList{"2.0", "1.0"} << "1.0";
        // The running application outlasts the one-second wait, so the script gives up before
        // touching the folder and nothing is started.
        QTest::newRow("old version never closes") << "wait" << false << "wait" << QStringList{} << "1.0";
        // The application has ended but stays unreaped because no event loop runs; the script must
        // still treat it as gone and update.
        QTest::newRow("ended, not yet collected by its parent") << "zombie" << true << "" << QStringList{"2.0"} << "2.0";
    }
    void script() {
        QFETCH(QString, fault);
        QFETCH(bool, updated);
        QFETCH(QString, reason);
        QFETCH(QStringList, started);
        QFETCH(QString, installed);

        QTemporaryDir tmp;
        // The home path holds a space and a single quote, so every path the script uses has to be
        // quoted correctly.
        const QString home = tmp.filePath(QStringLiteral("home o'neil"));
        const QString folder = home + QStringLiteral("/kestrovane");
        const QString log = tmp.filePath(QStringLiteral("started.log"));
        // Both trees log to the same file, so the order in which versions start is recorded across
        // the old and new release.
        layOut(home, QStringLiteral("kestrovane"), QStringLiteral("1.0"), log);

        // The new release, packed as the project's tarball is: one top folder.
        const QString build = tmp.filePath(QStringLiteral("build"));
        // For the "crash" row the new program exits with 3 instead of staying up.
        layOut(build, QStringLiteral("kestrovane"), QStringLiteral("2.0"), log, fault == u"crash" ? 3 : -1);
        QStringList members{QStringLiteral("kestrovane")};
        if (fault == u"noprogram") QFile::remove(build + QStringLiteral("/kestrovane/bin/kestrovane"));
        if (fault == u"twotops") {
            writeFile(build + QStringLiteral("/extra/readme"), "x");
            members.append(QStringLiteral("extra"));
        }
        const QString archive = tmp.filePath(QStringLiteral("update/k-2.0-linux-x64.tar.gz"));
        QDir().mkpath(QFileInfo(archive).absolutePath());
        if (fault == u"garbage") {
            writeFile(archive, "this is not a tar.gz");
        } else if (fault == u"dotdot" || fault == u"absolute") {
            QProcess tar;
            tar.setWorkingDirectory(build);
            // --transform rewrites kestrovane/share either through ".." out of the top folder or
            // to an absolute path. -P keeps the leading slash that tar would otherwise strip, so
            // the archive really holds a member that climbs out of the folder or an absolute one.
            const QString trick = fault == u"dotdot" ? QStringLiteral("s,^kestrovane/share,kestrovane/../escaped,")
                                                     : QStringLiteral("s,^kestrovane/share,/tmp/escaped,");
            tar.start(QStringLiteral("tar"), {QStringLiteral("-czf"), archive, QStringLiteral("-P"),
                                              QStringLiteral("--transform"), trick, QStringLiteral("kestrovane")});
            QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);
        } else {
            QVERIFY(pack(build, members, archive));
        }
        // The digest is taken before tampering, so the script holds the good archive's digest
        // while the file on disk no longer matches it.
        const QString digest = sha256Of(archive);
        if (fault == u"checksum") writeFile(archive, readFile(archive) + "tampered");

        // The application being replaced: a process that ends soon (or, for "wait", not in time).
        QProcess app;
        // sleep stands in for the application being replaced: 0.5 s ends soon, and 30 s outlasts
        // the one-second wait used for the "wait" row.
        app.start(QStringLiteral("sleep"), {fault == u"wait" ? QStringLiteral("30") : QStringLiteral("0.5")});
        QVERIFY(app.waitForStarted());

        LinuxUpdateScript s;
        s.archive = archive;
        s.digest = digest;
        s.folder = folder;
        s.executable = folder + QStringLiteral("/bin/kestrovane");
        s.statusFile = tmp.filePath(QStringLiteral("update/status"));
        s.version = QStringLiteral("2.0");
        // The script watches this pid and replaces the folder only once the process has gone.
        s.pid = app.processId();
        s.waitSeconds = fault == u"wait" ? 1 : 60;
        const QString path = tmp.filePath(QStringLiteral("update/apply-update.sh"));
        // The script is written owner-only (0600) and run as `sh path`, so it needs no execute
        // bit.
        writePrivateFile(path, s.text().toUtf8());

        // The event loop runs while the script works, so that the finished "application" is
        // reaped and the script sees it gone.
        QProcess sh;
        sh.start(QStringLiteral("sh"), {path});
        // waitForFinished blocks without running the event loop, so the ended sleep is not reaped
        // and stays a zombie while the script runs.
        if (fault == u"zombie")
            QVERIFY(sh.waitForFinished(30000)); // no event loop: the ended "application" stays uncollected
        else
            QTRY_VERIFY_WITH_TIMEOUT(sh.state() == QProcess::NotRunning, 60000);
        // The script exits with 0 when it updated and 1 when it kept the old version.
        QCOMPARE(sh.exitCode(), updated ? 0 : 1);
        // Ends the 30 s sleep left by the "wait" row; for the other rows the process has already
        // exited.
        app.kill();
        app.waitForFinished();

        UpdateHost host;
        host.downloadDir = tmp.filePath(QStringLiteral("update"));
        // takeOutcome reads the status file from downloadDir and removes it, so a second call
        // finds nothing.
        const std::optional<UpdateOutcome> outcome = SelfUpdate::takeOutcome(host);
        QVERIFY(outcome);
        QCOMPARE(outcome->updated, updated);
        QCOMPARE(outcome->reason, reason);
        QCOMPARE(outcome->version, QStringLiteral("2.0"));
        QVERIFY(!QFile::exists(host.statusFile())); // told once
        QVERIFY(!SelfUpdate::takeOutcome(host));

        // The started programs write the log in the background, so the comparison is retried until
        // it matches.
        QTRY_COMPARE(logLines(log), started);
        QCOMPARE(readFile(folder + QStringLiteral("/share/version.txt")), installed.toUtf8());
        QVERIFY(QFile::exists(folder + u'/' + Installation::markerName()));
        // After an update the old tree is kept beside the new one as kestrovane.previous, and it
        // still holds 1.0.
        if (updated) QCOMPARE(readFile(folder + QStringLiteral(".previous/share/version.txt")), QByteArray("1.0"));
        // No unpacked leftovers beside the install, and nothing written outside it.
        const QStringList beside = QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Only the install, plus its .previous sibling after an update, may exist in home: no
        // unpacked temporary folders.
        QCOMPARE(beside, updated ? QStringList({"kestrovane", "kestrovane.previous"}) : QStringList({"kestrovane"}));
        QVERIFY(!QFile::exists(home + QStringLiteral("/escaped")));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped/version.txt")));
        // Ends the started programs that are still sleeping. Their command lines begin with
        // /bin/sh followed by a path under home.
        QProcess::execute(QStringLiteral("pkill"), {QStringLiteral("-f"), QStringLiteral("^/bin/sh ") + home});
    }

    void outcomeTexts_data() {
        // The status file is key=value lines; result, version and reason decide the text shown to
        // the user.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("updated") << QByteArray("result=updated\nversion=2.0\nreason=\n")
                                 << "Kestrovane was updated to 2.0.";
        QTest::newRow("start") << QByteArray("result=failed\nversion=2.0\nreason=start\n")
                               << "The update to 2.0 did not install, so the previous version was kept. The new "
                                  "version did not start.";
        QTest::newRow("wait") << QByteArray("result=failed\nversion=2.0\nreason=wait\n")
                              << "The update to 2.0 did not install, so the previous version was kept. Kestrovane "
                                 "did not close in time.";
        // The reason "members" is shown as a damaged archive.
        QTest::newRow("damaged") << QByteArray("result=failed\nversion=2.0\nreason=members\n")
                                 << "The update to 2.0 did not install, so the previous version was kept. The "
                                    "downloaded archive is damaged.";
        // Content with no key=value lines gives no outcome at all, so the expected text is empty.
        QTest::newRow("unreadable") << QByteArray("garbage") << QString();
    }
    void outcomeTexts() {
        QFETCH(QByteArray, status);
        QFETCH(QString, text);
        QTemporaryDir tmp;
        UpdateHost host;
        host.downloadDir = tmp.path();
        writeFile(host.statusFile(), status);
        const std::optional<UpdateOutcome> o = SelfUpdate::takeOutcome(host);
        // A missing outcome compares as an empty text, which is how the unreadable row passes.
        QCOMPARE(o ? o->text() : QString(), text);
    }

    // --- Installing ---

    void installStartsTheScriptAndQuits() {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("kestrovane"));
        layOut(tmp.path(), QStringLiteral("kestrovane"), QStringLiteral("1.0"), tmp.filePath(QStringLiteral("log")));
        UpdateHost host;
        host.installation = Installation::of(folder + QStringLiteral("/bin/kestrovane"));
        QVERIFY(host.installation);
        // The target is Linux here because a self-contained install was found; without one the
        // target is empty, as checked at the end.
        QCOMPARE(host.target(), std::optional<UpdateTarget>(UpdateTarget::Linux));
        host.downloadDir = tmp.filePath(QStringLiteral("cache/update"));
        // A made-up pid; it is only checked as text inside the script.
        host.pid = 4242;
        host.quitDelay = std::chrono::milliseconds(10);
        QStringList startedWith;
        int quits = 0;
        // Records the command and reports success without running anything; quit only counts its
        // calls.
        host.start = [&](const QString &program, const QStringList &arguments) {
            startedWith = QStringList{program} + arguments;
            return true;
        };
        host.quit = [&] { ++quits; };
        // A stale status file must be removed by install, so a later takeOutcome cannot report an
        // old result.
        writeFile(host.statusFile(), "result=updated\nversion=old\n"); // a stale outcome goes
        const QString file = host.downloadDir + QStringLiteral("/k-2.0-linux-x64.tar.gz");
        writeFile(file, "archive");
        UpdateAsset a = asset(QStringLiteral("k-2.0-linux-x64.tar.gz"));
        a.digest = sha256Of(file);

        waitTask(SelfUpdate::install(file, a, QStringLiteral("2.0"), host));
        const QString script = host.downloadDir + QStringLiteral("/apply-update.sh");
        // The script is started as `sh script`, from the download folder.
        QCOMPARE(startedWith, (QStringList{QStringLiteral("sh"), script}));
        QCOMPARE(modeOf(script), mode_t(0600));
        const QString text = QString::fromUtf8(readFile(script));
        QVERIFY(text.contains(QStringLiteral("pid=4242\n")));
        // The digest is written single-quoted into the script.
        QVERIFY(text.contains(QStringLiteral("digest='") + *a.digest + u'\''));
        QVERIFY(!QFile::exists(host.statusFile()));
        // Retried because quit comes only after quitDelay; it must happen exactly once.
        QTRY_COMPARE(quits, 1);
        // Any write test made beside the install folder must leave no file behind.
        QVERIFY(QDir(tmp.path()).entryList({QStringLiteral(".kestrovane-write-test")}, QDir::Hidden).isEmpty());

        // Without a self-contained install there is nothing to install over.
        host.installation.reset();
        // With no installation there is no target, and install must throw instead of starting a
        // script.
        QVERIFY(!host.target());
        QVERIFY_THROWS_EXCEPTION(UpdateError, waitTask(SelfUpdate::install(file, a, QStringLiteral("2.0"), host)));
    }

    // A folder the program cannot change is told, and nothing is started.
    void installIntoAnUnwritableFolder() {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("kestrovane"));
        layOut(tmp.path(), QStringLiteral("kestrovane"), QStringLiteral("1.0"), tmp.filePath(QStringLiteral("log")));
        // Immutable even for the super-user, where the file system supports it.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0) {
            if (::getuid() == 0) QSKIP("the folder cannot be made read-only for the super-user here");
            ::chmod(QFile::encodeName(folder).constData(), 0555);
        }
        UpdateHost host;
        host.installation = Installation::of(folder + QStringLiteral("/bin/kestrovane"));
        host.downloadDir = tmp.filePath(QStringLiteral("cache/update"));
        bool started = false;
        // Records whether start was called; the assignment also yields true as the return value.
        host.start = [&](const QString &, const QStringList &) { return started = true; };
        const QString file = host.downloadDir + QStringLiteral("/k.tar.gz");
        writeFile(file, "a");
        UpdateAsset a = asset(QStringLiteral("k-linux-x64.tar.gz"));
        a.digest = sha256Of(file);
        QString error;
        try {
            waitTask(SelfUpdate::install(file, a, QStringLiteral("2.0"), host));
        } catch (const std::exception &e) {
            error = errorText(e);
        }
        // The folder is made writable again before the checks, so QTemporaryDir can still remove
        // it if a comparison fails.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // The message names the installation's folder, the canonical path that Installation::of
        // returned.
        QCOMPARE(error, QStringLiteral("Kestrovane cannot change the files in ") + host.installation->folder +
                            QStringLiteral(". Move it to a folder you own, or run it as an administrator."));
        QVERIFY(!started);
    }
};

// Runs the tests with a QCoreApplication and no GUI. Its event loop is what QTRY,
// QTimer::singleShot and the timed quit need.
QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "tst_self_update.moc"
