#include "wake_lock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace kv {

namespace {
Q_LOGGING_CATEGORY(lcWake, "kv.wakelock")
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace

ScreenSaverWakeLock::ScreenSaverWakeLock(QDBusConnection bus, QObject *parent)
    : WakeLock(parent), m_bus(std::move(bus)) {}

ScreenSaverWakeLock::~ScreenSaverWakeLock() {
    if (m_cookie != 0 && m_bus.isConnected()) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        m.setArguments({m_cookie});
        m_bus.send(m);
    }
}

void ScreenSaverWakeLock::hold(const QString &holder) {
    m_holders.insert(holder);
    // A hold taken while a request is out asks again should that request fail.
    if (m_pending) m_askAgain = true;
    sync();
}

void ScreenSaverWakeLock::release(const QString &holder) {
    m_holders.remove(holder);
    sync();
}

// Brings the service in line with the holds: one inhibition while any hold is left.
void ScreenSaverWakeLock::sync() {
    if (m_pending || !m_bus.isConnected()) return;
    if (!m_holders.isEmpty() && m_cookie == 0) {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
        m.setArguments({QStringLiteral("Kestrovane"), QStringLiteral("Playing video")});
        // Nothing is started on demand: a desktop without the service answers at once.
        m.setAutoStartService(false);
        m_pending = true;
        m_askAgain = false;
        auto *w = new QDBusPendingCallWatcher(m_bus.asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            m_pending = false;
            QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                qCWarning(lcWake) << "the screensaver service refused to stay off:"
                                  << reply.error().message();
                if (m_askAgain) sync();
                return;
            }
            m_cookie = reply.value();
            Q_EMIT inhibitedChanged(true);
            sync(); // every hold may have gone while the call was out
        });
    } else if (m_holders.isEmpty() && m_cookie != 0) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        m.setArguments({m_cookie});
        m_cookie = 0;
        auto *w = new QDBusPendingCallWatcher(m_bus.asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            if (w->isError()) qCWarning(lcWake) << "the screensaver service did not take back its inhibition";
        });
        Q_EMIT inhibitedChanged(false);
    }
}

} // namespace kv
