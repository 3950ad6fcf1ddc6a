// The window's size and place between runs: fitted to the screens available at the next start,
// kept in a real preferences file, saved from a window and put back on another.
#include "store/prefs_store.h"
#include "window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace kv;

// Checks three layers against a real JSON file in a temporary directory: the pure fitting of a
// saved rectangle to a list of screen areas, reading and writing the place through PrefsStore, and
// saving from and restoring onto a live QWindow.
class TstWindowPlace : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        // init runs before every test function, so deleting the file here makes each test start
        // with nothing saved.
        QFile::remove(path());
    }

    void fit_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        // The two screens sit side by side: the right one begins at x 1920 and is 1280 wide.
        const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
        QTest::newRow("fits as it is") << QRect(100, 80, 1280, 720) << QList<QRect>{left} << QRect(100, 80, 1280, 720);
        QTest::newRow("on the second screen")
            << QRect(2000, 100, 1000, 700) << QList<QRect>{left, right} << QRect(2000, 100, 1000, 700);
        // Only the left screen (0 to 1920) remains, so the 1000-wide window keeps its y and moves
        // left until its right edge meets 1920: 1920 - 1000 = 920.
        QTest::newRow("second screen unplugged: moved onto the first")
            << QRect(2000, 100, 1000, 700) << QList<QRect>{left} << QRect(920, 100, 1000, 700);
        QTest::newRow("larger than the screen: shrunk")
            << QRect(-50, -40, 2500, 1400) << QList<QRect>{left} << QRect(0, 0, 1920, 1080);
        // The rectangle spans x 1700 to 2700, covering 220 pixels of the left screen and 780 of
        // the right, so it lands on the right one and moves to x 1920 to fit there.
        QTest::newRow("across two screens: on the one it covers most")
            << QRect(1700, 50, 1000, 600) << QList<QRect>{left, right} << QRect(1920, 50, 1000, 600);
        // Here the right screen is listed first, so the window goes to that screen's corner,
        // 1920,0, with its size kept.
        QTest::newRow("off every screen: the first")
            << QRect(-5000, -5000, 800, 600) << QList<QRect>{right, left} << QRect(1920, 0, 800, 600);
        QTest::newRow("tiny: grown to the smallest size")
            << QRect(10, 10, 20, 20) << QList<QRect>{left} << QRect(10, 10, 480, 320);
        // The screen's usable area starts at y 32, so a window saved at y 0 is pushed down below
        // the panel.
        QTest::newRow("a panel at the top") << QRect(100, 0, 800, 600) << QList<QRect>{QRect(0, 32, 1920, 1048)}
                                            << QRect(100, 32, 800, 600);
    }
    void fit() {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(windowplace::fit(saved, screens), expected);
    }

    void keptInThePreferencesFile() {
        {
            PrefsStore store(path());
            QVERIFY(!windowplace::read(store));
            windowplace::write(store, {QRect(30, 40, 900, 640), true});
            QVERIFY(store.flushNow());
        }
        PrefsStore again(path());
        const auto place = windowplace::read(again);
        QVERIFY(place);
        QCOMPARE(place->rect, QRect(30, 40, 900, 640));
        QVERIFY(place->maximized);
    }

    void unusableValuesAreNoPlace_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("value");
        QTest::newRow("no width") << "windowWidth" << qint64(0);
        QTest::newRow("negative height") << "windowHeight" << qint64(-5);
        // 1 << 40 is far beyond any screen coordinate, and read rejects it like the zero width and
        // negative height.
        QTest::newRow("far away") << "windowX" << (qint64(1) << 40);
    }
    void unusableValuesAreNoPlace() {
        QFETCH(QString, key);
        QFETCH(qint64, value);
        PrefsStore store(path());
        // A valid place is written first, so the single bad key set afterwards is the only reason
        // read fails.
        windowplace::write(store, {QRect(30, 40, 900, 640), false});
        QVERIFY(windowplace::read(store));
        store.setInt(key, value);
        QVERIFY(!windowplace::read(store));
        // A value of another type is no value.
        windowplace::write(store, {QRect(30, 40, 900, 640), false});
        store.setString(QStringLiteral("windowY"), QStringLiteral("top"));
        QVERIFY(!windowplace::read(store));
    }

    // Saved from one window, put back on the next, fitted to this run's screens.
    void savedFromOneWindowRestoredOnTheNext() {
        // The place is built inside the real primary screen, inset and capped, so fitting leaves
        // it unchanged and the comparison can be exact.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect place(screen.x() + 20, screen.y() + 30, std::min(600, screen.width() - 40),
                          std::min(400, screen.height() - 40));
        {
            PrefsStore store(path());
            QWindow first;
            first.setGeometry(place);
            windowplace::save(&first, store);
            QVERIFY(store.flushNow());
        }
        PrefsStore store(path());
        QWindow next;
        // A size different from the saved one proves that restore applied the stored geometry.
        next.resize(1280, 720);
        QVERIFY(windowplace::restore(&next, store));
        QCOMPARE(next.geometry(), place);
        // Nothing saved: the window keeps its own size.
        PrefsStore empty(m_dir.filePath(QStringLiteral("other.json")));
        QWindow fresh;
        fresh.resize(1000, 700);
        QVERIFY(!windowplace::restore(&fresh, empty));
        QCOMPARE(fresh.size(), QSize(1000, 700));
        // A place beyond the screens of now comes back on them.
        windowplace::write(store, {QRect(screen.right() + 4000, screen.y(), 500, 350), false});
        QVERIFY(windowplace::restore(&next, store));
        // The window saved 4000 pixels past the screen's right edge must come back fully inside
        // the available area.
        QVERIFY(screen.contains(next.geometry()));
    }
};

// QTEST_MAIN supplies main and creates the application object before the tests run, which the
// primaryScreen query needs.
QTEST_MAIN(TstWindowPlace)
#include "tst_window_place.moc"
