// The update dialog's model and the update check of the Settings tab: the release notes as plain
// text, the amount under the progress bar, each phase of an update against a loopback HTTPS
// release server (a real download into a self-contained install laid out in a temporary folder,
// whose script start and quit are recorded), cancelling and closing mid-download, and the check
// against a loopback HTTPS release feed.
#include "release_notes.h"
#include "support/loopback_server.h"
#include "support/release_server.h"
#include "support/test_ca.h"
#include "update_check_model.h"
#include "update_dialog_model.h"
#include "system/app_info.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// Bytes in a mebibyte; the amount text divides by it, so 12.5 * MiB shows as "12.5" and 48 * MiB
// as "48.0".
constexpr qint64 MiB = 1048576;

// Names only, matched by wildcard, with hidden files included; a folder that does not exist gives
// an empty list, so a check for leftover parts also passes when the download folder was never
// made.
QStringList filesIn(const QString &folder, const QString &pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

// What the host was asked to do; shared with its calls, which may come after a test ended (the
// quit follows the install's start on a timer).
struct HostCalls {
    // One entry per start: the program first, then its arguments.
    QList<QStringList> started;
    int quits = 0;
    // What every recorded start returns; false makes the dialog see the installer fail to start.
    bool startWorks = true;
};

// A self-contained install in a temporary folder (bin/kestrovane and the marker), and a host for
// it whose script start and quit are recorded instead of done.
struct Install {
    QTemporaryDir tmp;
    UpdateHost host;
    // Each of the host's callbacks holds its own copy of this pointer, so a quit that fires on its
    // timer after the Install is gone still writes to live memory.
    std::shared_ptr<HostCalls> calls = std::make_shared<HostCalls>();
    // References into *calls so tests can read m_install->quits directly; they are declared after
    // calls because members are set up in declaration order.
    QList<QStringList> &started = calls->started;
    int &quits = calls->quits;
    bool &startWorks = calls->startWorks;

    Install() {
        const QString folder = tmp.filePath(QStringLiteral("kestrovane"));
        writeFile(folder + QStringLiteral("/bin/kestrovane"), "#!/bin/sh\nexit 0\n", true);
        writeFile(folder + u'/' + Installation::markerName(), "Kestrovane self-contained install\nversion=1.0\n");
        // The installation is looked up from the binary inside the folder that holds the marker;
        // init fails the test if none is found.
        host.installation = Installation::of(folder + QStringLiteral("/bin/kestrovane"));
        // Under the temporary folder but not created here; the dialog makes it only when it
        // downloads, which noDownloadForThisDevice checks.
        host.downloadDir = tmp.filePath(QStringLiteral("cache/update"));
        host.pid = 4242;
        // Kept short so that the QTRY on quits sees the quit soon after the install starts.
        host.quitDelay = std::chrono::milliseconds(10);
        // The callbacks capture the shared pointer by value rather than this, so they never touch
        // the Install itself.
        host.start = [calls = calls](const QString &program, const QStringList &arguments) {
            calls->started.append(QStringList{program} + arguments);
            return calls->startWorks;
        };
        host.quit = [calls = calls] { ++calls->quits; };
    }
    // Full path of a file in the download folder, such as the archive or apply-update.sh.
    QString download(const QString &name) const { return host.downloadDir + u'/' + name; }
};

// One progress call as the dialog showed it.
struct Step {
    // The phase, received bytes and total read from the model at the moment progressChanged fired.
    UpdateDialogModel::Phase phase;
    qint64 received;
    qint64 total;
};

// Keys in the order the model lists its buttons, since the tests compare whole lists.
QStringList buttonKeys(const UpdateDialogModel &m) {
    QStringList keys;
    for (const QVariant &b : m.buttons())
        keys << b.toMap().value(QStringLiteral("key")).toString();
    return keys;
}

// Key of the first button marked focused, or an empty string when none is.
QString focusedButton(const UpdateDialogModel &m) {
    for (const QVariant &b : m.buttons())
        if (b.toMap().value(QStringLiteral("focused")).toBool()) return b.toMap().value(QStringLiteral("key")).toString();
    return {};
}

} // namespace

class TestUpdateDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ReleaseServer> m_release;
    // Made anew by init for every test function and data row, so request counts and recorded calls
    // never carry over.
    std::unique_ptr<Install> m_install;
    // The asset the dialog should pick for this Linux install; downloads() counts requests on its
    // path.
    const QString m_name = QStringLiteral("kestrovane-2.0-linux-x64.tar.gz");

    // The release 2.0 with one Linux asset (its bytes published by the release server, trickled
    // in pieces so that progress comes several times) and a macOS one.
    UpdateInfo release(const QByteArray &bytes, Reply reply = Reply::bytes({}).trickle(16 * 1024, std::chrono::milliseconds(5))) {
        UpdateInfo info;
        info.version = QStringLiteral("2.0");
        info.newer = true;
        info.notes = QStringLiteral("**Faster** start.");
        // The macOS asset goes first, so the Linux one is always at index 1, where the tests
        // change its size, digest or address.
        info.assets << m_release->publish(QStringLiteral("kestrovane-2.0-macos.zip"), "mac")
                    << m_release->publish(m_name, bytes, reply);
        return info;
    }

    // Sets the release, host, download options and running version before a test looks at the
    // model; the "You have 1.0" message comes from the last of these.
    std::unique_ptr<UpdateDialogModel> dialog(const UpdateInfo &info) {
        auto m = std::make_unique<UpdateDialogModel>();
        m->setInfo(info);
        m->setHost(m_install->host);
        m->setDownloadOptions(m_release->options());
        m->setVersion(QStringLiteral("1.0"));
        return m;
    }

    // Counts only requests for the Linux archive, not for its signature or any other path.
    int downloads() const { return m_release->server().requestCount(QStringLiteral("/dl/") + m_name); }

private Q_SLOTS:
    // A fresh release server and install for each test; if no installation were found the dialog
    // would open in Unsupported instead of Ready.
    void init() {
        m_release = std::make_unique<ReleaseServer>();
        m_install = std::make_unique<Install>();
        QVERIFY(m_install->host.installation);
    }
    void cleanup() {
        m_install.reset();
        m_release.reset();
    }

    // --- Plain notes ---

    void plainNotes_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown");
        const QString ellipsis(QChar(0x2026));
        const QString a899(899, u'a');
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only markers and white space") << "  ## \r\n**__``**\n\n # \t" << "";
        QTest::newRow("link and bold")
            << "See the [change log](https://kestrovane.example/changes?v=2) for **everything**."
            << "See the change log for everything.";
        QTest::newRow("markers inside a link's text") << "[**v2** notes](https://x.test/a_b)" << "v2 notes";
        QTest::newRow("brackets without an address stay") << "[not a link] (x)" << "[not a link] (x)";
        QTest::newRow("markers wherever they stand") << "snake_case and C# and `code`" << "snakecase and C and code";
        // "\r\n" becomes one line feed and a lone "\r" is dropped, so "two\r\rthree" joins into
        // "twothree"; the trailing line feed is trimmed.
        QTest::newRow("carriage returns") << "one\r\ntwo\r\rthree\r\n" << "one\ntwothree";
        // Any run of three or more line feeds is cut to two, that is one blank line.
        QTest::newRow("three line feeds and more become two") << "a\n\n\nb\n\n\n\n\n\nc\n\nd" << "a\n\nb\n\nc\n\nd";
        QTest::newRow("blank lines left by removed markers") << "a\n\n##\n\nb" << "a\n\nb";
        QTest::newRow("carriage returns between line feeds") << "a\r\n\r\n\r\nb" << "a\n\nb";
        // The limit is 900 characters, counted after trimming and after markers are removed, as
        // the next two rows show.
        QTest::newRow("exactly 900") << QString(900, u'x') << QString(900, u'x');
        QTest::newRow("900 after trimming") << "  " + QString(900, u'x') + "\n\n" << QString(900, u'x');
        QTest::newRow("900 after removing markers") << "**" + QString(900, u'x') + "**" << QString(900, u'x');
        QTest::newRow("901") << QString(901, u'x') << QString(900, u'x') + ellipsis;
        // a899 plus " b" is 901 characters; the first 900 end in the blank, which is dropped
        // before the ellipsis, leaving 899 a's.
        QTest::newRow("901 with a blank at 900") << a899 + " b" << a899 + ellipsis;
        // 898 a's, two line feeds and b make 901; the first 900 end in the two line feeds, which
        // are dropped as well.
        QTest::newRow("901 with blank lines at the cut") << QString(898, u'a') + "\n\nb" << QString(898, u'a') + ellipsis;
        // The emoji takes UTF-16 units 899 and 900, so the cut at 900 would split it; it is
        // dropped whole instead.
        QTest::newRow("a character of two units at the cut")
            << a899 + QStringLiteral("\U0001F600") + "b" << a899 + ellipsis;
        // With 898 a's the emoji ends exactly at unit 900, so it stays and only the b goes.
        QTest::newRow("a character of two units before the cut")
            << QString(898, u'a') + QStringLiteral("\U0001F600") + "b" << QString(898, u'a') + QStringLiteral("\U0001F600") + ellipsis;
    }
    void plainNotes() {
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        // Qualified because this test slot has the same name as the free function.
        QCOMPARE(kv::plainNotes(notes), shown);
    }

    // --- The amount under the bar ---

    void amount_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet, size unknown") << qint64(0) << qint64(0) << "0.0 MB";
        // A total of 0 means the size is unknown, so only the received part is shown, with no
        // "of".
        QTest::newRow("size unknown") << qint64(1.2 * MiB) << qint64(0) << "1.2 MB";
        // 1048575 bytes is 0.999999 MB, which rounds to 1.0 at one decimal.
        QTest::newRow("just under a megabyte rounds up") << MiB - 1 << qint64(0) << "1.0 MB";
        QTest::newRow("with the size") << qint64(12.5 * MiB) << 48 * MiB << "12.5 of 48.0 MB";
        QTest::newRow("nothing yet of a known size") << qint64(0) << 48 * MiB << "0.0 of 48.0 MB";
        // Any total above zero chooses the "of" form, even when it rounds to 0.0.
        QTest::newRow("a size of one byte counts as known") << qint64(0) << qint64(1) << "0.0 of 0.0 MB";
        // There is no switch to gigabytes; 3000 MiB still reads 3000.0.
        QTest::newRow("gigabytes stay megabytes") << 3000 * MiB << 3072 * MiB << "3000.0 of 3072.0 MB";
    }
    void amount() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(downloadAmount(received, total), text);
    }

    // --- The phases ---

    // "Update now": the download with its progress, then the install script is started and the
    // application quits.
    void updateNowDownloadsAndInstalls() {
        const QByteArray bytes(200 * 1024, 'k');
        auto m = dialog(release(bytes));
        QCOMPARE(m->phase(), UpdateDialogModel::Ready);
        QCOMPARE(m->title(), QStringLiteral("Version 2.0 is available"));
        QCOMPARE(m->message(), QStringLiteral("You have 1.0. The update is downloaded and installed here, without "
                                              "opening a browser."));
        QCOMPARE(m->notes(), QStringLiteral("Faster start."));
        // Later comes before Update, and Update is the one focused.
        QCOMPARE(buttonKeys(*m), (QStringList{QStringLiteral("later"), QStringLiteral("update")}));
        QCOMPARE(focusedButton(*m), QStringLiteral("update"));

        QList<Step> steps;
        // Records every progress signal with the state it had then, for the checks after the
        // install.
        connect(m.get(), &UpdateDialogModel::progressChanged, this,
                [&] { steps.append({m->phase(), m->received(), m->total()}); });
        // The download begins at once, so the phase is Downloading before the event loop runs.
        m->act(QStringLiteral("update"));
        QCOMPARE(m->phase(), UpdateDialogModel::Downloading);
        QCOMPARE(m->message(), QStringLiteral("Downloading 2.0"));
        QCOMPARE(buttonKeys(*m), QStringList{QStringLiteral("cancel")});
        // Nothing reports a size yet, so the amount has no "of" part and the bar is indeterminate.
        QCOMPARE(m->amount(), QStringLiteral("0.0 MB"));
        QVERIFY(m->indeterminate());

        // 200 KiB trickled 16 KiB every 5 ms is 13 pieces, so the download takes time; the long
        // timeout leaves room on slow machines.
        QTRY_COMPARE_WITH_TIMEOUT(m->phase(), UpdateDialogModel::Installing, 15000);
        QCOMPARE(m->message(), QStringLiteral("Installing. Kestrovane closes and opens again by itself."));
        QVERIFY(m->buttons().isEmpty());
        // The quit follows the start on the host's quitDelay timer, hence the QTRY.
        QTRY_COMPARE(m_install->quits, 1);
        // The install is a shell script in the download folder, run through sh, and it is started
        // exactly once.
        QCOMPARE(m_install->started,
                 QList<QStringList>{(QStringList{QStringLiteral("sh"), m_install->download(QStringLiteral("apply-update.sh"))})});
        // The whole archive is kept under its own name in the download folder.
        QCOMPARE(QFile(m_install->download(m_name)).size(), bytes.size());
        QCOMPARE(m->phase(), UpdateDialogModel::Installing);
        QVERIFY(!m->isClosed());

        // The progress went up in steps while downloading, against the size, to the whole file.
        QVERIFY(steps.size() > 2);
        // Step 0 serves only as the base for the first increase; from step 1 each step is in
        // Downloading, carries the full size and receives strictly more.
        bool between = false;
        for (qsizetype i = 1; i < steps.size(); ++i) {
            QCOMPARE(steps[i].phase, UpdateDialogModel::Downloading);
            QCOMPARE(steps[i].total, qint64(bytes.size()));
            QVERIFY(steps[i].received > steps[i - 1].received);
            // At least one step must fall strictly between nothing and everything, or the progress
            // would have come in a single jump.
            between = between || (steps[i].received > 0 && steps[i].received < bytes.size());
        }
        QVERIFY(between);
        QCOMPARE(steps.last().received, qint64(bytes.size()));
        QCOMPARE(m->fraction(), 1.0);
        QVERIFY(!m->indeterminate());
        // 204800 bytes over 1048576 is about 0.195, shown as 0.2 on both sides.
        QCOMPARE(m->amount(), QStringLiteral("0.2 of 0.2 MB"));
        // The archive is requested as raw bytes through the Accept header.
        QCOMPARE(m_release->server().lastRequest().header("Accept"), QByteArray("application/octet-stream"));
    }

    // A server that gives no length, for an asset of no published size: the bar only shows
    // activity and the amount is the received part alone.
    void downloadOfUnknownSize() {
        const QByteArray bytes(100 * 1024, 'u');
        // closeDelimited sends no length, so the body ends only when the server closes the
        // connection.
        UpdateInfo info = release(bytes, Reply::bytes({}).closeDelimited().trickle(16 * 1024, std::chrono::milliseconds(5)));
        // The published size of the Linux asset is cleared as well, so neither side gives a total.
        info.assets[1].size = 0;
        auto m = dialog(info);
        QList<Step> steps;
        connect(m.get(), &UpdateDialogModel::progressChanged, this,
                [&] { steps.append({m->phase(), m->received(), m->total()}); });
        // start() begins the download the same way act("update") does in the test above.
        m->start();
        QTRY_COMPARE_WITH_TIMEOUT(m->phase(), UpdateDialogModel::Installing, 15000);
        QTRY_COMPARE(m_install->quits, 1);
        QVERIFY(steps.size() > 2);
        for (const Step &s : steps)
            QCOMPARE(s.total, qint64(0));
        QVERIFY(m->indeterminate());
        // With no total the fraction stays 0, and only the bar's activity shows progress.
        QCOMPARE(m->fraction(), 0.0);
        // 102400 bytes is about 0.098 MB, shown as 0.1.
        QCOMPARE(m->amount(), QStringLiteral("0.1 MB"));
    }

    // A release without a download this install may use fails at once and asks for nothing.
    void noDownloadForThisDevice_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("only a macOS asset") << "macos";
        QTest::newRow("no digest") << "digest";
        QTest::newRow("an empty digest") << "emptyDigest";
        QTest::newRow("not signed") << "unsigned";
        QTest::newRow("over plain http") << "http";
        QTest::newRow("no assets") << "none";
    }
    void noDownloadForThisDevice() {
        QFETCH(QString, fault);
        UpdateInfo info = release("archive");
        UpdateAsset &linux = info.assets[1];
        // Dropping index 1 removes the Linux asset and leaves only the macOS one.
        if (fault == u"macos") info.assets.removeAt(1);
        if (fault == u"digest") linux.digest.reset();
        if (fault == u"emptyDigest") linux.digest = QString();
        if (fault == u"unsigned") linux.signatureUrl.reset();
        // Only the scheme of the download address changes; the server and path stay the same.
        if (fault == u"http") linux.downloadUrl.replace(QStringLiteral("https://"), QStringLiteral("http://"));
        if (fault == u"none") info.assets.clear();
        auto m = dialog(info);
        // Forgets the requests made while publishing, so the count below sees only what the dialog
        // asked for.
        m_release->server().clearRequests();
        m->start();
        QCOMPARE(m->phase(), UpdateDialogModel::Failed);
        QCOMPARE(m->error(), QStringLiteral("This release has no download for this device yet."));
        QCOMPARE(m->message(), QStringLiteral("The update did not install.\nThis release has no download for this device yet."));
        QCOMPARE(buttonKeys(*m), (QStringList{QStringLiteral("close"), QStringLiteral("retry")}));
        QCOMPARE(focusedButton(*m), QStringLiteral("close"));
        // Lets queued events run, so a request the dialog had posted for later would still be
        // counted.
        QTest::qWait(0);
        QCOMPARE(m_release->server().requestCount(), 0);
        QVERIFY(!QFile::exists(m_install->host.downloadDir));
        QVERIFY(m_install->started.isEmpty());
    }

    // A failed download says why; "Try again" downloads afresh and goes on to the install.
    void failedDownloadThenTryAgain() {
        const QByteArray bytes(64 * 1024, 'f');
        const UpdateInfo info = release(bytes);
        // Routes the archive's path to a 404 after it was published, so the first attempt fails on
        // the server side.
        m_release->server().route(QStringLiteral("/dl/") + m_name, Reply::status(404));
        auto m = dialog(info);
        m->start();
        QTRY_COMPARE_WITH_TIMEOUT(m->phase(), UpdateDialogModel::Failed, 15000);
        QCOMPARE(m->error(), QStringLiteral("The download failed (404)."));
        QCOMPARE(m->message(), QStringLiteral("The update did not install.\nThe download failed (404)."));
        // One request only: a failed download is not retried without the user asking.
        QCOMPARE(downloads(), 1);
        QVERIFY(filesIn(m_install->host.downloadDir, QStringLiteral("*.part")).isEmpty());
        QVERIFY(m_install->started.isEmpty());

        // The second route serves the whole file at once, without trickling.
        m_release->server().route(QStringLiteral("/dl/") + m_name, Reply::bytes(bytes));
        m->act(QStringLiteral("retry"));
        QCOMPARE(m->phase(), UpdateDialogModel::Downloading);
        // Retry clears the previous error and the received count before downloading again.
        QVERIFY(m->error().isEmpty());
        QCOMPARE(m->received(), qint64(0));
        QTRY_COMPARE_WITH_TIMEOUT(m->phase(), UpdateDialogModel::Installing, 15000);
        // The retry makes a new request instead of reusing anything from the failed one.
        QCOMPARE(downloads(), 2);
        QTRY_COMPARE(m_install->quits, 1);
        QCOMPARE(m_install->started.size(), 1);
    }

    // A download that does not match its published digest is not installed.
    void checksumMismatchFails() {
        UpdateInfo info = release(QByteArray(32 * 1024, 'c'));
        // Replaces the published digest, so the downloaded bytes no longer match it.
        info.assets[1].digest = QString(64, u'0');
        auto m = dialog(info);
        m->start();
        QTRY_COMPARE_WITH_TIMEOUT(m->phase(), UpdateDialogModel::Failed, 15000);
        QCOMPARE(m->error(), QStringLiteral("The download did not match its checksum, so it was not installed."));
        QVERIFY(m_install->started.isEmpty());
        // The archive that failed its check is removed from the download folder.
        QVERIFY(!QFile::exists(m_install->download(m_name)));
    }

    // The install script could not be started: the dialog says so and nothing quits.
    void installFailureIsShown() {
        // Every start the host records now returns false.
        m_install->startWorks = false;
        auto m = dialog(release(QByteArray(16 * 1024, 'i')));
        m->start();
        QTRY_COMPARE_WITH_TIMEOUT(m->phase(), UpdateDialogModel::Failed, 15000);
        QCOMPARE(m->error(), QStringLiteral("Could not start the installer."));
        // The start was tried once, and it failed.
        QCOMPARE(m_install->started.size(), 1);
        // Waits well past the 10 ms quitDelay, so a quit would have been counted by now.
        QTest::qWait(50);
        QCOMPARE(m_install->quits, 0);
    }

    // "Cancel" (or Back) while downloading closes at once, without an error, and the partial file
    // goes.
    void cancelClosesWithoutError_data() {
        QTest::addColumn<bool>("byBack");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Back") << true;
    }
    void cancelClosesWithoutError() {
        QFETCH(bool, byBack);
        // The server sends 40 KiB and then holds the rest, so the download is still running when
        // it is cancelled.
        auto m = dialog(release(QByteArray(400 * 1024, 'c'), Reply::bytes({}).stallAfterBytes(40 * 1024)));
        QSignalSpy closed(m.get(), &UpdateDialogModel::closed);
        m->start();
        // Waits for the first bytes, so a partial file exists to be removed.
        QTRY_VERIFY_WITH_TIMEOUT(m->received() > 0, 15000);
        QVERIFY(!filesIn(m_install->host.downloadDir, QStringLiteral("*.part")).isEmpty());
        if (byBack) m->back();
        else m->act(QStringLiteral("cancel"));
        // The closed signal comes synchronously from the cancel.
        QCOMPARE(closed.size(), 1);
        QVERIFY(m->isClosed());
        // Removing the partial file may come after the cancel returns, hence the QTRY.
        QTRY_VERIFY(filesIn(m_install->host.downloadDir, QStringLiteral("*.part")).isEmpty());
        QTest::qWait(50);
        // No second closed signal arrives once the cancelled download has wound down.
        QCOMPARE(closed.size(), 1);
        QVERIFY(m->error().isEmpty());
        // Cancelling closes the dialog but leaves the phase as it was.
        QCOMPARE(m->phase(), UpdateDialogModel::Downloading);
        QVERIFY(m_install->started.isEmpty());
        QVERIFY(!QFile::exists(m_install->download(m_name)));
    }

    // Closed while downloading (or gone with its dialog): the download runs to its end and stays
    // in the download folder, and nothing changes any more: no progress, no install.
    void closedMidDownload_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("gone") << true;
    }
    void closedMidDownload() {
        QFETCH(bool, destroyed);
        const QByteArray bytes(300 * 1024, 'd');
        // 300 KiB in 16 KiB pieces every 20 ms takes about 19 pieces, so the close or destruction
        // comes partway through.
        auto m = dialog(release(bytes, Reply::bytes({}).trickle(16 * 1024, std::chrono::milliseconds(20))));
        QSignalSpy progress(m.get(), &UpdateDialogModel::progressChanged);
        QSignalSpy phases(m.get(), &UpdateDialogModel::phaseChanged);
        m->start();
        QTRY_VERIFY_WITH_TIMEOUT(m->received() > 0, 15000);
        const qint64 receivedAtClose = m->received();
        if (destroyed) {
            // Destroys the model while its download is running.
            m.reset();
        } else {
            m->close();
            // Clears whatever the close itself emitted, so only later signals are counted.
            progress.clear();
            phases.clear();
        }
        // The download finishes on its own and the archive appears under its final name.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_install->download(m_name)), 15000);
        QCOMPARE(QFile(m_install->download(m_name)).size(), bytes.size());
        // Waits past the quit delay, so a late install or quit would have been recorded.
        QTest::qWait(50);
        QVERIFY(m_install->started.isEmpty());
        QCOMPARE(m_install->quits, 0);
        if (!destroyed) {
            QCOMPARE(progress.size(), 0);
            QCOMPARE(phases.size(), 0);
            QCOMPARE(m->phase(), UpdateDialogModel::Downloading);
            QCOMPARE(m->received(), receivedAtClose);
            // Closed is closed: nothing starts again.
            m->start();
            QCOMPARE(m->phase(), UpdateDialogModel::Downloading);
            QCOMPARE(downloads(), 1);
        }
    }

    // An install that does not update itself opens in Unsupported and downloads nothing.
    void withoutTargetUnsupported() {
        const UpdateInfo info = release("archive");
        // A copy of the host with no installation, which makes the model choose Unsupported.
        UpdateHost host = m_install->host;
        host.installation.reset();
        auto m = std::make_unique<UpdateDialogModel>();
        m->setInfo(info);
        m->setHost(host);
        // Unsupported is chosen as soon as the host is set, before any download options are given.
        QCOMPARE(m->phase(), UpdateDialogModel::Unsupported);
        QCOMPARE(m->message(), QStringLiteral("This version of Kestrovane is updated by whatever installed it (the web "
                                              "page itself, or the App Store / TestFlight on Apple devices), not from "
                                              "inside the app."));
        QCOMPARE(buttonKeys(*m), QStringList{QStringLiteral("close")});
        m_release->server().clearRequests();
        // Start does nothing in Unsupported: the phase stays and no request reaches the server.
        m->start();
        QCOMPARE(m->phase(), UpdateDialogModel::Unsupported);
        QTest::qWait(0);
        QCOMPARE(m_release->server().requestCount(), 0);
        // This test program is no self-contained install: by default it is not updated from inside.
        UpdateDialogModel plain;
        QCOMPARE(plain.phase(), UpdateDialogModel::Unsupported);
    }

    // Back leaves every phase but the install's by its way out.
    void back_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("closes");
        QTest::newRow("ready: Later") << int(UpdateDialogModel::Ready) << true;
        QTest::newRow("failed: Close") << int(UpdateDialogModel::Failed) << true;
        QTest::newRow("unsupported: Close") << int(UpdateDialogModel::Unsupported) << true;
        QTest::newRow("installing: nothing") << int(UpdateDialogModel::Installing) << false;
    }
    void back() {
        QFETCH(int, phase);
        QFETCH(bool, closes);
        auto m = dialog(release("archive"));
        // Forces the phase without any download, so each way out can be checked on its own.
        m->showPhase(UpdateDialogModel::Phase(phase));
        QSignalSpy closed(m.get(), &UpdateDialogModel::closed);
        m->back();
        QCOMPARE(closed.size(), closes ? 1 : 0);
        QCOMPARE(m->isClosed(), closes);
        // A second Back after the close emits nothing more: the dialog closes only once.
        m->back();
        QCOMPARE(closed.size(), closes ? 1 : 0);
    }

    // --- The check ---

    void check_data() {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("version"); // of the release handed to the dialog; "" when none
        QTest::addColumn<QString>("message");
        // The version this test program reports, used to build a feed tag equal to it.
        const QByteArray running = appVersion().toUtf8();
        // The tag's leading v is dropped, so the dialog receives release 99.0.0, and no message is
        // sent.
        QTest::newRow("newer") << QByteArray(R"([{"tag_name":"v99.0.0","body":"**New**","assets":[]}])") << 200
                               << "99.0.0" << "";
        // A tag equal to the running version counts as up to date, just as an older one does.
        QTest::newRow("up to date") << QByteArray(R"([{"tag_name":"v)" + running + R"("}])") << 200 << ""
                                    << "You are up to date (" + appVersion() + ")";
        QTest::newRow("older") << QByteArray(R"([{"tag_name":"v0.0.1"}])") << 200 << ""
                               << "You are up to date (" + appVersion() + ")";
        // A 404 from the feed is read as no releases at all, not as a server error.
        QTest::newRow("nothing published") << QByteArray() << 404 << ""
                                           << "Could not check: No releases have been published yet.";
        QTest::newRow("server error") << QByteArray("oops") << 503 << ""
                                      << "Could not check: The update server answered 503.";
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << ""
                                  << "Could not check: The update feed is not valid JSON.";
    }
    void check() {
        QFETCH(QByteArray, feed);
        QFETCH(int, status);
        QFETCH(QString, version);
        QFETCH(QString, message);
        LoopbackServer server;
        // Serves over HTTPS with a certificate from the test authority, which the client below is
        // told to trust.
        server.enableTls();
        server.route(QStringLiteral("/releases.json"), Reply::json(feed, status));
        auto client = std::make_shared<HttpClient>();
        client->addTrustedCaFile(TestCa::shared().caFile());
        ReleaseFeed f;
        f.address = server.base();
        f.client = client;

        UpdateCheck check;
        check.setFeed(f);
        QSignalSpy available(&check, &UpdateCheck::available);
        QSignalSpy messages(&check, &UpdateCheck::message);
        QSignalSpy checking(&check, &UpdateCheck::checkingChanged);
        check.check();
        // checking turns true synchronously when the check begins.
        QVERIFY(check.checking());
        // A second check while the first is running starts no request, so the server sees one
        // request and checkingChanged fires twice, on and off.
        check.check(); // one at a time
        QTRY_VERIFY_WITH_TIMEOUT(!check.checking(), 15000);
        QCOMPARE(checking.size(), 2);
        QCOMPARE(server.requestCount(QStringLiteral("/releases.json")), 1);
        if (version.isEmpty()) {
            QCOMPARE(available.size(), 0);
            QCOMPARE(messages.size(), 1);
            // The message signal carries its text as the first argument.
            QCOMPARE(messages.first().first().toString(), message);
        } else {
            QCOMPARE(messages.size(), 0);
            QCOMPARE(available.size(), 1);
            // What the dialog is handed is the release itself.
            UpdateDialogModel m;
            // The release arrives as the first argument of available and is handed to the dialog
            // unchanged.
            m.setInfo(available.first().first());
            QCOMPARE(m.updateInfo().version, version);
            QCOMPARE(m.title(), "Version " + version + " is available");
            QCOMPARE(m.notes(), QStringLiteral("New"));
        }
        // Again, once the first ended.
        check.check();
        QTRY_VERIFY_WITH_TIMEOUT(!check.checking(), 15000);
        QCOMPARE(server.requestCount(QStringLiteral("/releases.json")), 2);
    }

    // The check's page went meanwhile: nothing is told.
    void checkOutlivedByNothing() {
        LoopbackServer server;
        server.enableTls();
        server.route(QStringLiteral("/releases.json"),
                     Reply::json(R"([{"tag_name":"v99.0.0"}])").delayHead(std::chrono::milliseconds(200)));
        auto client = std::make_shared<HttpClient>();
        client->addTrustedCaFile(TestCa::shared().caFile());
        ReleaseFeed f;
        f.address = server.base();
        f.client = client;
        auto check = std::make_unique<UpdateCheck>();
        check->setFeed(f);
        int told = 0;
        connect(check.get(), &UpdateCheck::available, this, [&] { ++told; });
        connect(check.get(), &UpdateCheck::message, this, [&] { ++told; });
        check->check();
        // Waits until the request has reached the server before the check is destroyed.
        QTRY_COMPARE(server.requestCount(QStringLiteral("/releases.json")), 1);
        check.reset();
        // Waits until the server has finished its connection, then a little longer, so a late
        // signal would have been counted.
        QTRY_COMPARE(server.inFlight(), 0);
        QTest::qWait(50);
        QCOMPARE(told, 0);
    }
};

// Runs without a GUI, on an event loop that the network replies and the host's quit timer need.
QTEST_GUILESS_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
