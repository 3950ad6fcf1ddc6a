// The in-memory performance log.
#include "system/perf_log.h"
#include "util/wait.h"

#include <QtTest>
#include <qcorotimer.h>
#include <stdexcept>

using namespace kv;

namespace {
// Waits on a 20 ms single-shot timer before yielding 42. A timed job therefore takes measurable
// time, and it only finishes while an event loop runs, which waitTask provides.
QCoro::Task<int> slowAnswer() {
    QTimer t;
    t.setSingleShot(true);
    t.start(20);
    co_await t;
    co_return 42;
}
QStringList logged; // "category|message" of each line written while a test listens
// Message handler that records each line's category and text joined by '|'. It sees only the lines
// written while it is installed.
void listen(QtMsgType, const QMessageLogContext &context, const QString &message) {
    logged << QString::fromLatin1(context.category) + u'|' + message;
}

// Throws only after the awaited delay has elapsed, so the timing wrapped around it has real time
// to record when the job fails.
QCoro::Task<int> failing() {
    co_await slowAnswer();
    throw std::runtime_error("boom");
}
} // namespace

class TestPerfLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs private slots in declaration order, so this mark is made before any start().
    // The next test checks that it is gone after start().
    void marksBeforeStartAreZero() { QCOMPARE(PerfLog::mark(QStringLiteral("early")), 0); }

    void marksKeepFirstTimeAndReportInOrder() {
        PerfLog::start();
        QVERIFY(!PerfLog::report().join(u'\n').contains(u"early"));
        QTest::qWait(15);
        const qint64 later = PerfLog::mark(QStringLiteral("settings ready"));
        // The 15 ms wait is checked against only 10 ms, which leaves slack for coarse timers.
        QVERIFY(later >= 10);
        QTest::qWait(15);
        // A repeated mark returns the time first recorded, not a new one.
        QCOMPARE(PerfLog::mark(QStringLiteral("settings ready")), later);
        PerfLog::fact(QStringLiteral("library from"), QStringLiteral("network"));
        PerfLog::fact(QStringLiteral("library download"), QStringLiteral("1 MB"));
        // The second value for the same fact replaces the first but keeps its place, so the report
        // lists it before the download fact.
        PerfLog::fact(QStringLiteral("library from"), QStringLiteral("cache"));
        const QStringList r = PerfLog::report();
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0], QStringLiteral("settings ready: %1 ms after start").arg(later));
        QCOMPARE(r[1], QStringLiteral("library from: cache"));
        QCOMPARE(r[2], QStringLiteral("library download: 1 MB"));
    }

    void timedJobsRecordAlsoOnFailure() {
        PerfLog::start();
        // waitTask runs the task to its end, then returns its value or rethrows its exception.
        QCOMPARE(waitTask(PerfLog::time<int>(QStringLiteral("sign in"), slowAnswer)), 42);
        bool threw = false;
        try {
            waitTask(PerfLog::time<int>(QStringLiteral("fetch library"), failing));
        } catch (const std::runtime_error &) {
            threw = true;
        }
        QVERIFY(threw);
        const QStringList r = PerfLog::report();
        // Both jobs are reported in the order they ran, the failed one included.
        QCOMPARE(r.size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^sign in: \\d+ ms$")).match(r[0]).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^fetch library: \\d+ ms$")).match(r[1]).hasMatch());
    }

    // Marks, facts and timings are written through kv.perf as they are recorded, and only when a
    // rule turns the category on.
    void recordsAreLoggedWhenTheCategoryIsOn() {
        PerfLog::start();
        logged.clear();
        // The previous handler is kept so it can be put back below; until then every message goes
        // into logged.
        const QtMessageHandler previous = qInstallMessageHandler(listen);
        // Written before the rule turns kv.perf on, so the test expects it not to be logged.
        PerfLog::mark(QStringLiteral("quiet mark"));
        QLoggingCategory::setFilterRules(QStringLiteral("kv.perf=true"));
        const qint64 ms = PerfLog::mark(QStringLiteral("library on screen"));
        PerfLog::mark(QStringLiteral("library on screen")); // kept, not recorded again
        PerfLog::fact(QStringLiteral("library shown from"), QStringLiteral("saved copy (3 min old)"));
        waitTask(PerfLog::time<int>(QStringLiteral("parse saved library"), slowAnswer));
        // An empty rule set drops the rule that turned kv.perf on, so the next mark is expected
        // not to be logged.
        QLoggingCategory::setFilterRules(QString());
        PerfLog::mark(QStringLiteral("quiet again"));
        qInstallMessageHandler(previous);
        // The three lines are the first mark, the fact and the timing; the repeated mark and both
        // quiet marks add none.
        QCOMPARE(logged.size(), 3);
        QCOMPARE(logged[0], QStringLiteral("kv.perf|library on screen: %1 ms after start").arg(ms));
        QCOMPARE(logged[1], QStringLiteral("kv.perf|library shown from: saved copy (3 min old)"));
        QVERIFY(QRegularExpression(QStringLiteral("^kv\\.perf\\|parse saved library: \\d+ ms$"))
                    .match(logged[2])
                    .hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestPerfLog)
#include "tst_perf_log.moc"
