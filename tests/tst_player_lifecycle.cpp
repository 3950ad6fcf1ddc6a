// The application lifecycle from Qt's application state and a window's visibility.
#include "platform/app_lifecycle.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

using namespace kv;

// Checks both the plain mapping from Qt's states to a Lifecycle value and an AppLifecycle object
// that follows a real window and also takes states set directly.
class TestLifecycle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show which input wins: a Minimized or Hidden window gives hidden even when the
    // application is Inactive or Active. A shown window gives resumed when the application is
    // Active and inactive when it is Inactive. ApplicationHidden gives hidden and Suspended gives
    // paused, whatever the window.
    void fromQtStates_data() {
        QTest::addColumn<Qt::ApplicationState>("app");
        QTest::addColumn<QWindow::Visibility>("window");
        QTest::addColumn<Lifecycle>("expected");
        QTest::newRow("active, shown") << Qt::ApplicationActive << QWindow::Windowed << Lifecycle::resumed;
        QTest::newRow("active, full screen")
            << Qt::ApplicationActive << QWindow::FullScreen << Lifecycle::resumed;
        QTest::newRow("inactive, shown")
            << Qt::ApplicationInactive << QWindow::Maximized << Lifecycle::inactive;
        QTest::newRow("inactive, minimised")
            << Qt::ApplicationInactive << QWindow::Minimized << Lifecycle::hidden;
        QTest::newRow("active, hidden window")
            << Qt::ApplicationActive << QWindow::Hidden << Lifecycle::hidden;
        QTest::newRow("application hidden")
            << Qt::ApplicationHidden << QWindow::Windowed << Lifecycle::hidden;
        QTest::newRow("suspended") << Qt::ApplicationSuspended << QWindow::Windowed << Lifecycle::paused;
    }
    void fromQtStates() {
        QFETCH(Qt::ApplicationState, app);
        QFETCH(QWindow::Visibility, window);
        QFETCH(Lifecycle, expected);
        QCOMPARE(lifecycleFrom(app, window), expected);
    }

    void followsTheWindowAndTakesInjectedStates() {
        AppLifecycle lifecycle;
        QSignalSpy changes(&lifecycle, &AppLifecycle::stateChanged);
        QWindow window;
        window.resize(100, 100);
        lifecycle.watch(&window);
        QCOMPARE(lifecycle.state(), Lifecycle::hidden); // not shown yet
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The check only asks that the state leave hidden, because a shown window maps to resumed
        // or inactive depending on whether the application is active at that moment.
        QTRY_VERIFY(lifecycle.state() != Lifecycle::hidden);
        window.hide();
        QTRY_COMPARE(lifecycle.state(), Lifecycle::hidden);
        QVERIFY(!lifecycle.inForeground());

        // The signals from the show and hide steps are counted out. The two expected ones are
        // hidden to resumed and resumed to inactive; setting resumed a second time emits nothing.
        const qsizetype before = changes.size();
        lifecycle.setState(Lifecycle::resumed);
        QVERIFY(lifecycle.inForeground());
        lifecycle.setState(Lifecycle::resumed); // no change, no signal
        lifecycle.setState(Lifecycle::inactive);
        QCOMPARE(changes.size(), before + 2);
        QCOMPARE(changes.last().first().value<Lifecycle>(), Lifecycle::inactive);
    }
};

// QWindow needs a QGuiApplication, so this test uses QTEST_MAIN where the window-free tests use
// QTEST_GUILESS_MAIN.
QTEST_MAIN(TestLifecycle)
#include "tst_player_lifecycle.moc"
