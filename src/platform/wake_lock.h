#pragma once
// The screen wake lock: keeps the screen on and the screensaver away while video plays. Views hold
// it by name ("player", "watch", "mini", ...); the lock is on while at least one name holds it, and
// each view releases only its own hold.
#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

namespace kv {

class WakeLock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Adds a hold under `holder` (a second hold by the same name changes nothing).
    virtual void hold(const QString &holder) = 0;
    // Drops the hold of `holder` only; the lock goes off when no hold is left.
    virtual void release(const QString &holder) = 0;
    virtual bool isHeld() const = 0;
    virtual QSet<QString> holders() const = 0;
};

// The lock kept in memory only (tests, and machines without a session bus).
class MemoryWakeLock final : public WakeLock {
    Q_OBJECT
public:
    using WakeLock::WakeLock;
    void hold(const QString &holder) override { m_holders.insert(holder); }
    void release(const QString &holder) override { m_holders.remove(holder); }
    bool isHeld() const override { return !m_holders.isEmpty(); }
    QSet<QString> holders() const override { return m_holders; }

private:
    QSet<QString> m_holders;
};

// The lock through the freedesktop screensaver service (org.freedesktop.ScreenSaver on the session
// bus): one Inhibit call when the first hold is taken, its cookie given back with UnInhibit when
// the last hold goes. Calls are asynchronous; a failing call is logged and otherwise ignored (the
// holds are still counted, and the next first hold asks again).
class ScreenSaverWakeLock final : public WakeLock {
    Q_OBJECT

public:
    explicit ScreenSaverWakeLock(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject *parent = nullptr);
    ~ScreenSaverWakeLock() override;

    void hold(const QString &holder) override;
    void release(const QString &holder) override;
    bool isHeld() const override { return !m_holders.isEmpty(); }
    QSet<QString> holders() const override { return m_holders; }
    // True while the service has granted the inhibition (a cookie is held).
    bool inhibited() const { return m_cookie != 0; }

Q_SIGNALS:
    // The service's answer changed `inhibited`.
    void inhibitedChanged(bool inhibited);

private:
    void sync();

    QDBusConnection m_bus;
    QSet<QString> m_holders;
    uint m_cookie = 0;
    bool m_pending = false;  // an Inhibit call is waiting for its answer
    bool m_askAgain = false; // a hold was taken while it waited
};

} // namespace kv
