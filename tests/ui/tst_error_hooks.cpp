// The start-up's error hooks write to the application log, with no playback session open.
#include "error_hooks.h"
#include "playback/crash_journal.h"
#include "support/failures.h"
#include "util/app_log.h"
#include "util/error.h"
#include "util/log.h"
#include "util/unhandled.h"

#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

class TestErrorHooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorsReachTheAppLogWithoutAPlaybackSession() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        CrashGuard::initIn(folder);
        AppLog::initIn(folder);
        QVERIFY(!CrashGuard::sessionOpen());
        installToolkitErrorHook([](const QString &entry) { CrashGuard::log(entry); });
        installAsyncErrorHook([](const QString &entry) { CrashGuard::log(entry); });

        QTest::ignoreMessage(QtWarningMsg,
                             "Image failed: http://user:secret@img.example.org:8080/p.png?token=abc");
        qWarning("Image failed: http://user:secret@img.example.org:8080/p.png?token=abc");
        qDebug("a debug line is no error");
        // A failure handled quietly in the core, logged through its category.
        QTest::ignoreMessage(QtWarningMsg,
                             "The saved library could not be read: broken at https://cdn.example/…");
        try {
            throw AppError(QStringLiteral("broken at https://cdn.example/lib.gz?password=x"));
        } catch (...) {
            logFailure(lcStore(), QStringLiteral("The saved library could not be read"));
        }
        startDetached(failLater());
        Failing failing;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QTRY_VERIFY(AppLog::text().contains(QStringLiteral("unhandled refresh failed")));
        QTRY_VERIFY(AppLog::text().contains(QStringLiteral("unhandled handler failed")));

        removeToolkitErrorHook();
        setUnhandledErrorHook(nullptr);

        const QString log = AppLog::text();
        QVERIFY2(
            log.contains(QStringLiteral(" interface error: Image failed: http://img.example.org:8080/…")),
            qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral(" kv.store: The saved library could not be read: broken at "
                                             "https://cdn.example/…")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral(" unhandled refresh failed for https://provider.example/…")));
        QVERIFY(log.contains(QStringLiteral(" unhandled handler failed at http://host.example:81/…")));
        for (const char *leak : {"secret", "password", "token=", "debug line", "u:p@"})
            QVERIFY2(!log.contains(QLatin1String(leak)), leak);
        QCOMPARE(log.count(u'\n'), 4);

        // Nothing opened a playback session or wrote its journal.
        QVERIFY(!CrashGuard::sessionOpen());
        QVERIFY(!QFile::exists(folder + QStringLiteral("/playback.session")));
        QVERIFY(CrashGuard::lastLog().isEmpty());
        AppLog::close();
    }
};

int main(int argc, char **argv) {
    // The application object of the real start-up, so that failing event handlers are caught.
    KvApplication app(argc, argv);
    TestErrorHooks t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_error_hooks.moc"
