// The application log: one line per entry, capped and rotated, private to the user.
#include "util/app_log.h"
#include "util/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

class TestAppLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { AppLog::close(); }

    void entriesAreTimedLinesInAPrivateFile() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("kv"));
        ManualClock manual(
            QDateTime(QDate(2026, 3, 1), QTime(8, 30, 5, 250), QTimeZone::utc()).toMSecsSinceEpoch());
        {
            ScopedClock scoped(manual);
            AppLog::initIn(folder);
            AppLog::append(QStringLiteral("first"));
            AppLog::append(QStringLiteral("two\nlines\r\nhere"));
        }

        QCOMPARE(AppLog::path(), folder + QStringLiteral("/app.log"));
        QCOMPARE(AppLog::text(), QStringLiteral("2026-03-01T08:30:05.250Z first\n"
                                                "2026-03-01T08:30:05.250Z two | lines | here\n"));
        QCOMPARE(QFileInfo(folder).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFile::permissions(AppLog::path()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void theFileIsCappedAndOnePreviousFileKept() {
        QTemporaryDir dir;
        const qint64 cap = 1000;
        AppLog::initIn(dir.path(), cap);
        const QString file = AppLog::path();
        for (int i = 0; i < 100; ++i)
            AppLog::append(QStringLiteral("entry %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(40, u'x'));
        QVERIFY(QFileInfo(file).size() <= cap);
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".1")));
        QVERIFY(QFileInfo(file + QStringLiteral(".1")).size() <= cap);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        const QString text = AppLog::text();
        QVERIFY(text.contains(QStringLiteral("entry 099 ")));
        QVERIFY(!text.contains(QStringLiteral("entry 000 ")));
        // What is kept is the latest entries, whole and in order.
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY(lines[i - 1].section(u' ', 2, 2) < lines[i].section(u' ', 2, 2));
        QVERIFY(lines.size() > 10);
        // A long entry is cut to its limit.
        AppLog::append(QString(AppLog::kMaxEntryChars * 2, u'y'));
        QVERIFY(!AppLog::text().contains(QString(AppLog::kMaxEntryChars + 1, u'y')));
    }

    void aFolderThatCannotBeMadeSwitchesTheLogOff() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppLog::initIn(blocker.fileName() + QStringLiteral("/kv"));
        QVERIFY(AppLog::path().isEmpty());
        AppLog::append(QStringLiteral("dropped"));
        QVERIFY(AppLog::text().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppLog)
#include "tst_app_log.moc"
