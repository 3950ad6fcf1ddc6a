// The task scope: guarded awaits resume an owner's coroutine only while the owner lives.
#include "util/error.h"
#include "util/task_scope.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QtTest>
#include <chrono>
#include <qcorotimer.h>

using namespace kv;
using namespace std::chrono_literals;

namespace {

// The 30 ms sleep keeps the work pending long enough for a test to destroy or disarm its owner
// first. `fail` turns the result into an `AppError`.
QCoro::Task<int> later(int value, bool fail) {
    QCoro::Task<> sleeping = QCoro::sleepFor(30ms);
    co_await sleeping;
    if (fail) throw AppError(QStringLiteral("the work failed"));
    co_return value;
}

// What the owner's coroutine did, kept outside the owner so that it can be read after the owner went.
struct Probe {
    bool resumed = false;
    bool caught = false;
};

// Every await in its coroutines goes through `m_scope.guard`. The probe lives outside, so a test
// can read what happened after the owner is deleted.
class Owner : public QObject {
public:
    explicit Owner(Probe *probe) : m_probe(probe) {}

    QCoro::Task<int> work(int value, bool fail) {
        try {
            // While the scope stands, the guarded task passes its value or exception through
            // unchanged. Once the scope is gone, the tests expect `TaskScopeGone` and no
            // resumption past this await.
            QCoro::Task<int> waiting = m_scope.guard(later(value, fail));
            const int result = co_await waiting;
            m_probe->resumed = true;
            co_return result * 2;
        } catch (const std::exception &) {
            m_probe->caught = true;
            // Rethrows, so the caller still sees the `AppError` after the probe has recorded the
            // catch.
            throw;
        }
    }

    QCoro::Task<> workVoid() {
        QCoro::Task<> sleeping = m_scope.guard(QCoro::sleepFor(30ms));
        co_await sleeping;
        m_probe->resumed = true;
    }

    // Left public so that a test can disarm it directly.
    TaskScope m_scope;

private:
    Probe *m_probe;
};

// Runs the event loop for the given time, so sleeps and detached work can progress.
void spin(std::chrono::milliseconds ms) {
    QTest::qWait(int(ms.count()));
}

} // namespace

class TestTaskScope : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whileTheOwnerLivesResultsAndFailuresPassThrough() {
        Probe probe;
        Owner owner(&probe);
        QCOMPARE(waitTask(owner.work(21, false)), 42);
        QVERIFY(probe.resumed);

        Probe failed;
        Owner other(&failed);
        QVERIFY_THROWS_EXCEPTION(AppError, waitTask(other.work(1, true)));
        QVERIFY(failed.caught);
        QVERIFY(!failed.resumed);
    }

    void anOwnerThatGoesIsNeverResumed_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("the awaited work succeeds") << false;
        // A failure that arrives after the owner went must not reach the owner's catch either.
        QTest::newRow("the awaited work fails") << true;
    }
    void anOwnerThatGoesIsNeverResumed() {
        QFETCH(bool, fail);
        Probe probe;
        auto owner = std::make_unique<Owner>(&probe);
        QCoro::Task<int> running = owner->work(5, fail);
        // The owner is destroyed while `later` is still sleeping. In the failing row, the
        // `AppError` arrives afterwards and must reach neither the catch nor the code after the
        // await.
        owner.reset();
        QVERIFY_THROWS_EXCEPTION(TaskScopeGone, waitTask(std::move(running)));
        QVERIFY(!probe.resumed);
        QVERIFY(!probe.caught);
    }

    void disarmingStopsTheCoroutinesBeforeTheOwnerGoes() {
        Probe probe;
        Owner owner(&probe);
        QCoro::Task<> running = owner.workVoid();
        // Disarming while the owner still exists ends its pending coroutine in the same way as
        // destroying the owner.
        owner.m_scope.disarm();
        QVERIFY(!owner.m_scope.armed());
        QVERIFY_THROWS_EXCEPTION(TaskScopeGone, waitTask(std::move(running)));
        QVERIFY(!probe.resumed);
        // A guard made after the scope was disarmed ends at once.
        QVERIFY_THROWS_EXCEPTION(TaskScopeGone, waitTask(owner.m_scope.guard(later(1, false))));
    }

    void tokensTellWhetherTheScopeStands() {
        // A default-constructed token counts as gone from the start.
        TaskScope::Token none;
        QVERIFY(none.gone());
        auto scope = std::make_unique<TaskScope>();
        const TaskScope::Token token = scope->token();
        QVERIFY(!token.gone());
        scope.reset();
        QVERIFY(token.gone());
    }

    // Detached work runs without anyone awaiting it, so its exceptions go to the unhandled-error
    // hook.
    void detachedWorkOfAGoneOwnerIsNoFailure() {
        QStringList reported;
        setUnhandledErrorHook([&](const QString &text) { reported.append(text); });
        Probe probe;
        auto owner = std::make_unique<Owner>(&probe);
        startDetached(owner->workVoid());
        owner.reset();
        Probe failing;
        Owner live(&failing);
        startDetached(live.work(1, true));
        // 120 ms covers both 30 ms sleeps. `TaskScopeGone` from the deleted owner must not be
        // reported, while the live owner's `AppError` must be.
        spin(120ms);
        // The hook is cleared before the checks run, so a failed check cannot leave it pointing at
        // the local list.
        setUnhandledErrorHook(nullptr);
        QVERIFY(!probe.resumed);
        // Only the live owner's failure is reported.
        QCOMPARE(reported, QStringList{QStringLiteral("the work failed")});
    }
};

QTEST_GUILESS_MAIN(TestTaskScope)
#include "tst_task_scope.moc"
