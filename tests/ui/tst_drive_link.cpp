// The drive link of the end-to-end tests connects only to an absolute path in a folder that is the
// user's alone: a bare name (looked up in the shared temporary folder) or a folder another user
// could write to is refused with a log line, so nobody else can drive the application.
#include "shots/drive_link.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;

class TstDriveLink : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A folder in the test's own temporary folder with this mode (and owner, when given).
    QString folder(const QString &name, mode_t mode, int owner = -1) {
        const QString path = m_dir.filePath(name);
        if (!QDir().mkpath(path)) return {};
        if (::chmod(QFile::encodeName(path).constData(), mode) != 0) return {};
        if (owner >= 0 && ::chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(owner)) != 0)
            return {};
        return path;
    }

private Q_SLOTS:
    void onlyAPathInAPrivateFolderIsUsed_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("used");
        const QString own = folder(QStringLiteral("own"), 0700);
        QVERIFY(!own.isEmpty());
        QTest::newRow("in a private folder") << own + QStringLiteral("/link") << true;
        QTest::newRow("a bare name") << QStringLiteral("kv-e2e-1234") << false;
        QTest::newRow("a relative path") << QStringLiteral("own/link") << false;
        QTest::newRow("in the shared temporary folder") << QDir::tempPath() + QStringLiteral("/kv-e2e") << false;
        QTest::newRow("in a folder others can read")
            << folder(QStringLiteral("readable"), 0755) + QStringLiteral("/link") << false;
        QTest::newRow("in a folder others can write")
            << folder(QStringLiteral("open"), 0777) + QStringLiteral("/link") << false;
        QTest::newRow("out of the private folder by ..")
            << own + QStringLiteral("/../../link") << false;
        QTest::newRow("in a missing folder") << own + QStringLiteral("/missing/link") << false;
        const QString linked = m_dir.filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(own, linked));
        QTest::newRow("in a link to a private folder") << linked + QStringLiteral("/link") << false;
        if (::geteuid() == 0)
            QTest::newRow("in another user's folder")
                << folder(QStringLiteral("theirs"), 0700, 65534) + QStringLiteral("/link") << false;
    }

    void onlyAPathInAPrivateFolderIsUsed() {
        QFETCH(QString, value);
        QFETCH(bool, used);
        if (used) {
            QCOMPARE(driveLinkPath(value), value);
            return;
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^drive link refused")));
        QCOMPARE(driveLinkPath(value), QString());
    }

    void noValueNoLink() { QCOMPARE(driveLinkPath(QString()), QString()); }
};

QTEST_MAIN(TstDriveLink)
#include "tst_drive_link.moc"
