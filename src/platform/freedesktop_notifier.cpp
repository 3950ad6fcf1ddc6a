/*
 * Schedules reminders in this process and shows them through the freedesktop notification service
 * over D-Bus. init connects the service's signals and a watcher for its owner; until init
 * succeeds, the other calls do nothing. schedule gives each reminder in m_pending its own
 * single-shot timer, and onTimer either re-arms that timer or passes the reminder to show. show
 * sends Notify tagged with a ticket held in m_sending. When the reply arrives, the notification id
 * is recorded in m_shown, or the notification is closed if the ticket went stale. Clicks on
 * recorded ids emit opened; failures set m_lastError and emit failed.
 */
#include "platform/freedesktop_notifier.h"

#include "util/clock.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>

namespace kv {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Kestrovane");
const QString kDefaultAction = QStringLiteral("default");
// Long enough for the bus to start a notification service on demand.
constexpr int kCallTimeoutMs = 10'000;

// True for the bus errors meaning that nothing owns the service name, whether they are reported by
// error type or only by error name.
bool noService(const QDBusError &e) {
    return e.type() == QDBusError::ServiceUnknown ||
           e.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// The three error types under which a call that got no reply in time can be reported.
bool noAnswer(const QDBusError &e) {
    return e.type() == QDBusError::NoReply || e.type() == QDBusError::Timeout ||
           e.type() == QDBusError::TimedOut;
}

// Sentences for a failed permission check: no answer, no bus connection, and everything else,
// which is read as no service running.
QString unavailableText(const QDBusError &e) {
    if (noAnswer(e))
        return QStringLiteral("Desktop notifications are not available: the notification service did not "
                              "answer.");
    if (e.type() == QDBusError::Disconnected)
        return QStringLiteral("Desktop notifications are not available: Kestrovane could not reach the "
                              "desktop session.");
    return QStringLiteral("Desktop notifications are not available: no notification service is running.");
}

// Builds the reason a reminder could not be shown; a bus error that matches none of the checks is
// read as a refusal by the service.
QString notShownText(const QString &title, const QDBusError &e) {
    const QString head =
        QStringLiteral("The reminder for \"") + title + QStringLiteral("\" could not be shown: ");
    if (noService(e)) return head + QStringLiteral("no notification service is running.");
    if (noAnswer(e)) return head + QStringLiteral("the notification service did not answer.");
    if (e.type() == QDBusError::Disconnected)
        return head + QStringLiteral("Kestrovane could not reach the desktop session.");
    return head + QStringLiteral("the notification service refused it.");
}

} // namespace

LocalReminderNotifier::LocalReminderNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)) {}

LocalReminderNotifier::~LocalReminderNotifier() = default;

QCoro::Task<std::optional<QString>> LocalReminderNotifier::init() {
    // init never yields a payload: every path ends with nullopt, and a second call after success
    // does nothing.
    if (m_ready) co_return std::nullopt;
    if (!m_bus.isConnected()) {
        fail(QStringLiteral("Desktop notifications are not available: Kestrovane could not reach the "
                            "desktop session."));
        co_return std::nullopt;
    }
    // Signals are matched on the service's name, so they keep arriving from a service that starts
    // (or restarts) later.
    const bool clicks = m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                      SLOT(onActionInvoked(uint, QString)));
    const bool closes = m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                      SLOT(onNotificationClosed(uint, uint)));
    // When either connection fails, both are undone so that no half-connected state remains, and
    // m_ready stays false.
    if (!clicks || !closes) {
        m_bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
        m_bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
        fail(QStringLiteral("Desktop notifications are not available: Kestrovane could not reach the "
                            "desktop session."));
        co_return std::nullopt;
    }
    // Notification ids belong to one run of the service: once it is gone they name nothing of
    // ours, and a restarted service hands the same numbers to other applications' notifications.
    m_watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &) {
                // An empty old owner means the service has just appeared. Otherwise the previous
                // run has ended, and all of its ids are forgotten.
                if (!oldOwner.isEmpty()) m_shown.clear();
            });
    m_ready = true;
    co_return std::nullopt;
}

QCoro::Task<bool> LocalReminderNotifier::ensurePermission() {
    if (!m_ready) co_return false;
    // There is nothing to grant on this desktop: notifications may be shown whenever a
    // notification service answers.
    QPointer<LocalReminderNotifier> self(this);
    // GetServerInformation serves as a ping: any reply message means a service answered.
    const QDBusPendingCall call = m_bus.asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation")),
        kCallTimeoutMs);
    const QDBusMessage reply = co_await call;
    if (reply.type() == QDBusMessage::ReplyMessage) co_return true;
    if (self) fail(unavailableText(QDBusError(reply)));
    co_return false;
}

QCoro::Task<> LocalReminderNotifier::schedule(Reminder reminder, QDateTime when, QString body) {
    if (!m_ready) co_return;
    if (!when.isValid()) {
        fail(QStringLiteral("The reminder for \"") + reminder.title +
             QStringLiteral("\" could not be set: it has no valid time."));
        co_return;
    }
    const int id = reminder.id();
    // Stops and forgets any earlier schedule for the same reminder id, so only the new timer
    // remains.
    dropWaiting(id);
    // The timer is parented to the notifier, so it is deleted with the notifier even if it is
    // never dropped.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // The handler captures only the id and onTimer looks the entry up again, so a timer whose
    // entry was dropped finds nothing and returns.
    connect(timer, &QTimer::timeout, this, [this, id] { onTimer(id); });
    auto it =
        m_pending.insert(id, Waiting{std::move(reminder), std::move(body), when.toMSecsSinceEpoch(), timer});
    arm(*it);
    co_return;
}

QCoro::Task<> LocalReminderNotifier::cancel(int id) {
    if (!m_ready) co_return;
    dropWaiting(id);
    // A notification still on its way is closed as soon as the service names it.
    m_sending.remove(id);
    // shownIdOf answers 0 when no notification of this reminder is recorded, and then there is
    // nothing to close.
    const uint shown = shownIdOf(id);
    if (shown == 0) co_return;
    // Forgotten before the call is sent, so a click that arrives meanwhile no longer opens the
    // channel.
    m_shown.remove(shown);
    const QDBusPendingCall call = m_bus.asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"))
            << shown,
        kCallTimeoutMs);
    // A failure needs no answer: a notification that cannot be closed is already gone.
    co_await call;
}

QCoro::Task<> LocalReminderNotifier::cancelAll() {
    if (!m_ready) co_return;
    // The keys are copied first because dropWaiting erases entries from m_pending.
    const QList<int> waiting = m_pending.keys();
    for (int id : waiting)
        dropWaiting(id);
    // Clearing every ticket makes each in-flight Notify reply stale, so each of them closes its
    // notification when it arrives.
    m_sending.clear();
    const QList<uint> shown = m_shown.keys();
    m_shown.clear();
    QList<QDBusPendingCall> calls;
    for (uint n : shown)
        calls.append(m_bus.asyncCall(
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"))
                << n,
            kCallTimeoutMs));
    // Every CloseNotification is sent before any is awaited, so the calls travel together; their
    // failures are ignored.
    for (const QDBusPendingCall &call : calls)
        co_await call;
}

void LocalReminderNotifier::setRecheckInterval(int ms) {
    // Re-arms every waiting timer so the new interval applies at once; any value below 1 becomes
    // 1.
    m_recheckMs = std::max(1, ms);
    for (Waiting &w : m_pending)
        arm(w);
}

void LocalReminderNotifier::arm(Waiting &w) {
    // The sleep is the time left, clamped to 0..m_recheckMs, which also keeps it within int. With
    // a 60000 ms interval, a reminder due in 150000 ms sleeps 60000 ms, one due in 20000 ms sleeps
    // 20000 ms, and one already past fires at once with 0.
    const qint64 left = w.dueMs - clock().nowMs();
    w.timer->start(int(std::clamp<qint64>(left, 0, m_recheckMs)));
}

void LocalReminderNotifier::onTimer(int reminderId) {
    auto it = m_pending.find(reminderId);
    if (it == m_pending.end()) return;
    // The wall clock decides; the timer only says when to look again.
    if (clock().nowMs() < it->dueMs) {
        arm(*it);
        return;
    }
    // Copied because dropWaiting erases the entry that the iterator points to.
    const Waiting due = *it;
    dropWaiting(reminderId);
    show(due);
}

void LocalReminderNotifier::show(const Waiting &w) {
    const int id = w.reminder.id();
    // Each Notify gets a fresh ticket. A later show of the same reminder overwrites the ticket,
    // and cancel removes it, so only the newest call's reply counts as current.
    const quint64 ticket = ++m_nextTicket;
    m_sending.insert(id, ticket);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The id currently shown for this reminder (0 if none) asks the service to replace that
    // notification in place. The arguments are no icon, a default action labelled "Open channel",
    // no hints, and -1 for the service's default timeout.
    call << kAppName << shownIdOf(id) << QString() << w.reminder.title << w.body
         << QStringList{kDefaultAction, QStringLiteral("Open channel")} << QVariantMap() << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, id, ticket, title = w.reminder.title,
             payload = w.reminder.channelKey](QDBusPendingCallWatcher *done) {
                // deleteLater is used because the watcher is still emitting finished.
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                const bool current = m_sending.value(id) == ticket;
                if (current) m_sending.remove(id);
                if (reply.isError()) {
                    // Only the current call reports a failure; a stale call has nothing on screen
                    // to clean up.
                    if (current) fail(notShownText(title, reply.error()));
                    return;
                }
                const uint shown = reply.value();
                // Cancelled, or shown again, while this call was on its way.
                if (!current) {
                    close(shown);
                    return;
                }
                // Removes older ids of the same reminder, for instance when the service gave a new
                // id instead of replacing the old one, so shownIdOf finds only the newest.
                for (auto it = m_shown.begin(); it != m_shown.end();)
                    it = (it->reminderId == id && it.key() != shown) ? m_shown.erase(it) : std::next(it);
                m_shown.insert(shown, Shown{id, payload});
            });
}

void LocalReminderNotifier::dropWaiting(int reminderId) {
    auto it = m_pending.find(reminderId);
    if (it == m_pending.end()) return;
    it->timer->stop();
    it->timer->deleteLater();
    m_pending.erase(it);
}

uint LocalReminderNotifier::shownIdOf(int reminderId) const {
    // A linear scan of the shown notifications; the first one belonging to the reminder wins.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        if (it->reminderId == reminderId) return it.key();
    return 0;
}

void LocalReminderNotifier::close(uint notificationId) {
    m_shown.remove(notificationId);
    // The reply is not watched; the entry is already forgotten whatever the service answers.
    m_bus.asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"))
            << notificationId,
        kCallTimeoutMs);
}

void LocalReminderNotifier::fail(const QString &message) {
    m_lastError = message;
    Q_EMIT failed(message);
}

void LocalReminderNotifier::onActionInvoked(uint notificationId, const QString &actionKey) {
    // Only the default action, the one show registers, opens a channel.
    if (actionKey != kDefaultAction) return;
    const auto it = m_shown.constFind(notificationId);
    // Other applications' notifications come through the same signal.
    if (it == m_shown.cend() || it->payload.isEmpty()) return;
    Q_EMIT opened(it->payload);
}

// A closed notification is forgotten whatever the reason, so a later click or cancel no longer
// refers to it.
void LocalReminderNotifier::onNotificationClosed(uint notificationId, uint) {
    m_shown.remove(notificationId);
}

} // namespace kv
