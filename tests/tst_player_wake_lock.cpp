// The screen wake lock against a stand-in screensaver service on a private session bus that this
// test starts itself (no activation directories, so no real service can come up behind it).
#include "platform/wake_lock.h"
#include "support/private_bus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QtTest>
#include <memory>

using namespace kv;

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace

// Records the Inhibit and UnInhibit calls and hands out cookies.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    FakeScreenSaver(const QString &address, const QString &connectionName)
        : m_bus(QDBusConnection::connectToBus(address, connectionName)) {
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(kService);
    }
    ~FakeScreenSaver() override {
        m_bus.unregisterObject(kPath);
        m_bus.unregisterService(kService);
        const QString name = m_bus.name();
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
    }
    void releaseReplies() {
        for (const QDBusMessage &m : std::as_const(m_held))
            m_bus.send(m);
        m_held.clear();
    }

    bool registered = false;
    bool holdReplies = false;
    QStringList inhibits; // "application: reason"
    QList<uint> uninhibited;
    QSet<uint> active;

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason) {
        const uint cookie = m_next++;
        inhibits << application + QStringLiteral(": ") + reason;
        active.insert(cookie);
        if (holdReplies) {
            setDelayedReply(true);
            m_held.append(message().createReply(cookie));
        }
        return cookie;
    }
    void UnInhibit(uint cookie) {
        uninhibited << cookie;
        active.remove(cookie);
    }

private:
    QDBusConnection m_bus;
    uint m_next = 7;
    QList<QDBusMessage> m_held;
};

class TestWakeLock : public QObject {
    Q_OBJECT

    test::PrivateBus m_bus;

    std::unique_ptr<FakeScreenSaver> startService() {
        auto fake = std::make_unique<FakeScreenSaver>(m_bus.address(), m_bus.nextName("saver"));
        if (!fake->registered) qFatal("the stand-in screensaver could not take its name");
        return fake;
    }
    std::unique_ptr<ScreenSaverWakeLock> makeLock() {
        return std::make_unique<ScreenSaverWakeLock>(
            QDBusConnection::connectToBus(m_bus.address(), m_bus.nextName("app")));
    }

private Q_SLOTS:
    void initTestCase() {
        const QString failure = m_bus.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void holdsAreCountedByNameUnderOneCookie() {
        auto saver = startService();
        auto lock = makeLock();
        lock->hold(QStringLiteral("player"));
        QTRY_VERIFY(lock->inhibited());
        QCOMPARE(saver->inhibits, QStringList{QStringLiteral("Kestrovane: Playing video")});

        // The mini player takes its own hold: same cookie, no second call; a second hold by the
        // same name counts once.
        lock->hold(QStringLiteral("mini"));
        lock->hold(QStringLiteral("mini"));
        QTest::qWait(100);
        QCOMPARE(saver->inhibits.size(), 1);

        // Closing the mini player releases only its own hold.
        lock->release(QStringLiteral("mini"));
        QTest::qWait(100);
        QVERIFY(saver->uninhibited.isEmpty());
        QVERIFY(lock->inhibited());
        QCOMPARE(lock->holders(), QSet<QString>{QStringLiteral("player")});

        // A name that holds nothing changes nothing.
        lock->release(QStringLiteral("watch"));
        QTest::qWait(50);
        QVERIFY(saver->uninhibited.isEmpty());

        lock->release(QStringLiteral("player"));
        QTRY_COMPARE(saver->uninhibited, QList<uint>{7u});
        QVERIFY(saver->active.isEmpty());
        QVERIFY(!lock->inhibited());

        // Taken again later: a new inhibition.
        lock->hold(QStringLiteral("watch"));
        QTRY_COMPARE(saver->inhibits.size(), 2);
        QTRY_VERIFY(lock->inhibited());
        lock.reset();
        QTRY_VERIFY(saver->active.isEmpty());
    }

    void releaseBeforeTheServiceAnswers() {
        auto saver = startService();
        saver->holdReplies = true;
        auto lock = makeLock();
        lock->hold(QStringLiteral("player"));
        QTRY_COMPARE(saver->inhibits.size(), 1);
        lock->release(QStringLiteral("player"));
        lock->hold(QStringLiteral("mini"));
        lock->release(QStringLiteral("mini"));
        saver->releaseReplies();
        // The late cookie is given back at once, and no second inhibition was asked for.
        QTRY_VERIFY(saver->active.isEmpty());
        QCOMPARE(saver->uninhibited.size(), 1);
        QCOMPARE(saver->inhibits.size(), 1);
        QVERIFY(!lock->inhibited());
    }

    void withoutAServiceHoldsAreStillCounted() {
        auto lock = makeLock();
        lock->hold(QStringLiteral("player"));
        lock->hold(QStringLiteral("mini"));
        QTest::qWait(200);
        QVERIFY(!lock->inhibited());
        QVERIFY(lock->isHeld());
        lock->release(QStringLiteral("player"));
        lock->release(QStringLiteral("mini"));
        QVERIFY(!lock->isHeld());

        // When the service appears, the next first hold asks it.
        auto saver = startService();
        lock->hold(QStringLiteral("player"));
        QTRY_VERIFY(lock->inhibited());
    }
};

QTEST_GUILESS_MAIN(TestWakeLock)
#include "tst_player_wake_lock.moc"
