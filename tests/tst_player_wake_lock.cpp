// The screen wake lock against a stand-in screensaver service on a private session bus that this
// test starts itself (no activation directories, so no real service can come up behind it).
#include "platform/wake_lock.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    int m_serial = 0;

    QString nextName(const char *what) { return QString::fromLatin1(what) + QString::number(++m_serial); }
    std::unique_ptr<FakeScreenSaver> startService() {
        auto fake = std::make_unique<FakeScreenSaver>(m_address, nextName("saver"));
        if (!fake->registered) qFatal("the stand-in screensaver could not take its name");
        return fake;
    }
    std::unique_ptr<ScreenSaverWakeLock> makeLock() {
        return std::make_unique<ScreenSaverWakeLock>(
            QDBusConnection::connectToBus(m_address, nextName("app")));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!daemon.isEmpty(), "dbus-daemon is missing (scripts/install-deps installs it)");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                    "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                    "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                    "<auth>EXTERNAL</auth><policy context=\"default\">"
                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                    "<allow own=\"*\"/></policy></busconfig>\n")
                    .arg(m_dir.filePath(QStringLiteral("bus")))
                    .toUtf8());
        f.close();
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon did not start");
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY2(!m_address.isEmpty(), "dbus-daemon printed no address");
    }

    void cleanupTestCase() {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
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
