// The playback crash journal on real files: sessions, the report of a session that never ended,
// the cap on log entries, the tail of a report, and nothing written outside a session.
#include "playback/crash_journal.h"
#include "util/clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kv;

namespace {

// A missing file reads as an empty string.
QString readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString &path, const QString &text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Empty lines are dropped, so the final line feed adds no line.
QStringList linesOf(const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

} // namespace

// init runs before every test function. It wipes the "j" folder and sets the journal up again, so
// each test starts with no session, no last log and no pending report.
class TstCrashJournal : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // session() is the journal of the running playback; last() is where an ended or recovered
    // session is moved.
    QString session() const { return m_dir.filePath(QStringLiteral("j/playback.session")); }
    QString last() const { return m_dir.filePath(QStringLiteral("j/last_playback.log")); }

private Q_SLOTS:
    void init() {
        QDir(m_dir.filePath(QStringLiteral("j"))).removeRecursively();
        CrashGuard::initIn(m_dir.filePath(QStringLiteral("j")));
        QVERIFY(CrashGuard::isOn());
    }

    // The last step is the word after "step" on the last line that begins with a bracketed time
    // and then "step". A "step" inside a log entry, or on a line without brackets, does not count,
    // and with no such line the step is "unknown". begin, props, open and opened count as startup;
    // playing and unknown do not.
    void lastStep_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("duringStartup");
        QTest::newRow("opened") << "[10:00:00.000] step begin live example.com\n[10:00:00.100] step props\n"
                                   "[10:00:00.200] step open\n[10:00:01.000] step opened\n"
                                << "opened" << true;
        QTest::newRow("playing") << "[10:00:00.000] step begin x\n[10:00:02.000] step playing\n"
                                    "[10:00:03.000] log buffering\n"
                                 << "playing" << false;
        QTest::newRow("only the begin line") << "[10:00:00.000] step begin vod host auto\n" << "begin" << true;
        QTest::newRow("no step line") << "[10:00:00.000] log hello\nstep open\n" << "unknown" << false;
        QTest::newRow("a step word inside a log entry does not count")
            << "[1] step props\n[2] log step open\n" << "props" << true;
        QTest::newRow("no brackets") << "step opened\n" << "unknown" << false;
        QTest::newRow("empty") << "" << "unknown" << false;
    }
    void lastStep() {
        QFETCH(QString, text);
        QFETCH(QString, step);
        QFETCH(bool, duringStartup);
        const CrashReport r{text};
        QCOMPARE(r.lastStep(), step);
        QCOMPARE(r.duringStartup(), duringStartup);
    }

    void tail() {
        QStringList lines;
        for (int i = 1; i <= 20; ++i) lines << QStringLiteral("[t] log %1").arg(i);
        const CrashReport many{lines.join(QLatin1Char('\n')) + QStringLiteral("\n \n\t")};
        QCOMPARE(many.tail(), lines.mid(6).join(QLatin1Char('\n')));
        const CrashReport few{QStringLiteral("a\nb\n\n")};
        QCOMPARE(few.tail(), QStringLiteral("a\nb"));
    }

    // The manual clock fixes every stamp to 12:34:56.789. begin writes "step begin" plus its
    // label, mark writes "step" plus its word, and log writes "log" plus its text, each visible in
    // the file at once.
    void aSessionThatEndsBecomesTheLastLog() {
        ManualClock c(QDateTime(QDate(2024, 3, 1), QTime(12, 34, 56, 789), Qt::UTC).toMSecsSinceEpoch());
        ScopedClock scoped(c);
        CrashGuard::begin(QStringLiteral("live example.com:8080 hw gpu"));
        CrashGuard::mark(QStringLiteral("props"));
        CrashGuard::log(QStringLiteral("demuxer: opened"));
        QCOMPARE(readFile(session()), QStringLiteral("[12:34:56.789] step begin live example.com:8080 hw gpu\n"
                                                     "[12:34:56.789] step props\n"
                                                     "[12:34:56.789] log demuxer: opened\n"));
        // While the session runs, the running session is what support gets.
        QCOMPARE(CrashGuard::lastLog(), readFile(session()));
        const QString text = readFile(session());
        // end moves the session file to the last log.
        CrashGuard::end();
        QVERIFY(!QFile::exists(session()));
        QCOMPARE(readFile(last()), text);
        QCOMPARE(CrashGuard::lastLog(), text);
    }

    // The journal names what was played: its folder and files are the user's alone.
    void theJournalIsPrivate() {
        // The lambda returns only the permission bits, or 0 when stat fails.
        const auto mode = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
        };
        QCOMPARE(mode(m_dir.filePath(QStringLiteral("j"))), mode_t(0700));
        CrashGuard::begin(QStringLiteral("live example.com"));
        QCOMPARE(mode(session()), mode_t(0600));
        CrashGuard::end();
        QCOMPARE(mode(last()), mode_t(0600));
    }

    // mark and log before begin or after end create no session file and do not touch the last log,
    // so a late report cannot turn a clean exit into a crash.
    void nothingIsWrittenOutsideASession() {
        CrashGuard::mark(QStringLiteral("playing"));
        CrashGuard::log(QStringLiteral("unhandled error"));
        QVERIFY(!QFile::exists(session()));
        CrashGuard::begin(QStringLiteral("a"));
        CrashGuard::end();
        const QString ended = readFile(last());
        // A late entry after the session closed (a player that reports while quitting).
        CrashGuard::mark(QStringLiteral("closing"));
        CrashGuard::log(QStringLiteral("late"));
        QVERIFY(!QFile::exists(session()));
        QCOMPARE(readFile(last()), ended);
        // So the next start finds no crash.
        CrashGuard::initIn(m_dir.filePath(QStringLiteral("j")));
        QVERIFY(!CrashGuard::pendingReport);
    }

    // A session file found by initIn is taken as a crash: its text becomes the pending report and
    // the file is moved to the last log.
    void aSessionLeftBehindBecomesTheReport() {
        CrashGuard::begin(QStringLiteral("live host"));
        CrashGuard::mark(QStringLiteral("open"));
        const QString text = readFile(session());
        // The process dies here; the next run starts.
        CrashGuard::initIn(m_dir.filePath(QStringLiteral("j")));
        QVERIFY(CrashGuard::pendingReport);
        QCOMPARE(CrashGuard::pendingReport->text, text);
        QCOMPARE(CrashGuard::pendingReport->lastStep(), QStringLiteral("open"));
        QVERIFY(!QFile::exists(session()));
        QCOMPARE(readFile(last()), text);
        QCOMPARE(CrashGuard::lastLog(), text);
        // The crash notice takes it once.
        QVERIFY(CrashGuard::takePendingReport());
        QVERIFY(!CrashGuard::takePendingReport());
    }

    // A leftover of blanks alone is still moved to the last log but yields no report.
    void aBlankLeftOverIsMovedButGivesNoReport() {
        writeFile(session(), QStringLiteral(" \n\t\n"));
        CrashGuard::initIn(m_dir.filePath(QStringLiteral("j")));
        QVERIFY(!CrashGuard::pendingReport);
        QVERIFY(!QFile::exists(session()));
        QCOMPARE(readFile(last()), QStringLiteral(" \n\t\n"));
    }

    void logEntriesAreCappedStepsAreNot() {
        CrashGuard::begin(QStringLiteral("x"));  // "[hh:mm:ss.zzz] step begin x\n": 28 characters
        const QString filler(980, QLatin1Char('a'));  // with "[...] log " and the line feed: 1,000
        for (int i = 0; i < 49; ++i) CrashGuard::log(filler);
        CrashGuard::log(QString(104, QLatin1Char('b')));  // 28 + 49,000 + 124 = exactly 49,152
        QCOMPARE(readFile(session()).size(), 49152);
        // The cap test lets a log line through while the file is at 49,152, so this 28-character
        // line (8 letters plus 20 characters of stamp, "log " and line feed) is written. Past
        // 49,152 every further log line is dropped, but step lines are still written.
        CrashGuard::log(QString(8, QLatin1Char('c')));  // still written at 49,152
        const int before = readFile(session()).size();
        QCOMPARE(before, 49152 + 28);
        CrashGuard::log(QStringLiteral("dropped"));
        QCOMPARE(readFile(session()).size(), before);
        CrashGuard::mark(QStringLiteral("playing"));
        QVERIFY(readFile(session()).endsWith(QStringLiteral("] step playing\n")));

        // A new session starts a file with a single line and lifts the cap.
        CrashGuard::begin(QStringLiteral("y"));
        QCOMPARE(linesOf(readFile(session())).size(), 1);
        CrashGuard::log(QStringLiteral("kept"));
        QCOMPARE(linesOf(readFile(session())).size(), 2);
    }

    // A fresh session file holds just the begin line, with a zero-padded time to the millisecond.
    void lineFormat() {
        CrashGuard::begin(QStringLiteral("lbl"));
        const QString text = readFile(session());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] step begin lbl\\n$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    }

    // A plain file stands where a folder is needed, so the journal cannot be made. It stays off,
    // and begin, mark and end leave no log and no report.
    void aFolderThatCannotBeMadeTurnsTheJournalOff() {
        writeFile(m_dir.filePath(QStringLiteral("blocker")), QStringLiteral("x"));
        CrashGuard::initIn(m_dir.filePath(QStringLiteral("blocker/journal")));
        QVERIFY(!CrashGuard::isOn());
        CrashGuard::begin(QStringLiteral("a"));
        CrashGuard::mark(QStringLiteral("b"));
        CrashGuard::end();
        QCOMPARE(CrashGuard::lastLog(), QString());
        QVERIFY(!CrashGuard::pendingReport);
    }
};

QTEST_GUILESS_MAIN(TstCrashJournal)
#include "tst_crash_journal.moc"
