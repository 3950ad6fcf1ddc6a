#pragma once
// Reminder notifications on Linux desktops, through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus).
//
// The notification service shows a notification when asked and cannot hold one back until a later
// moment, so the schedule lives in this process: one timer per waiting reminder, aimed at the
// reminder's moment on the wall clock (kv::clock()). A timer never sleeps longer than the recheck
// interval, and whenever it wakes it reads the wall clock again: after the clock was set back the
// timer is armed again for the rest of the wait; after it jumped forward (a time change, a resume
// from suspend) the notification is shown at the next wake-up. Reminders therefore fire only while
// the application runs.
//
// A click on a shown notification (its "default" action) hands the notification's payload, the
// channel key, to the `opened` signal. Start-up connects it to `AppState::openFromNotification`,
// which keeps the payload in `pendingOpen` as the channel waiting to be opened.
#include "guide/reminders.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

class QDBusServiceWatcher;
class QTimer;

namespace kv {

class LocalReminderNotifier final : public QObject, public ReminderNotifier {
    Q_OBJECT

public:
    // Talks to the notification service on `bus` (the session bus unless a test passes another).
    explicit LocalReminderNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   QObject *parent = nullptr);
    ~LocalReminderNotifier() override;

    // Connects to the notification service's signals; `supported` is true afterwards when the
    // session bus is reachable. Asks for nothing and does not need the service to be running yet.
    //
    // Gives the payload of a notification click that arrived before init finished, to be kept as
    // the channel to open. On Linux that is always nothing: the notification service reports a
    // click only to the running process that showed the notification (a click after the process
    // has ended reaches nobody and never launches the application), and nothing is shown before
    // init. Every click is handed over through `opened` while the application runs.
    QCoro::Task<std::optional<QString>> init();

    bool supported() const override { return m_ready; }
    // The desktop's notification service shows what a running application sends; nothing keeps
    // the schedule once Kestrovane has quit.
    bool arrivesWhenClosed() const override { return false; }
    // True when a notification service answers on the bus (it may be started on demand by the
    // bus); false, with `lastError` saying why, when there is none.
    QCoro::Task<bool> ensurePermission() override;
    // Keeps the reminder until `when` and then shows it with the reminder's title, `body` and the
    // channel key as payload. Scheduling a reminder again replaces the earlier schedule, and the
    // new notification takes the place of one of the same reminder still on screen. A moment
    // already past shows the notification at once. Nothing happens before a successful init.
    QCoro::Task<> schedule(Reminder reminder, QDateTime when, QString body) override;
    // Forgets the waiting reminder with this id, or closes its notification when it is showing.
    QCoro::Task<> cancel(int id) override;
    // Forgets every waiting reminder and closes every notification this notifier shows.
    QCoro::Task<> cancelAll() override;

    // The last failure in plain words; empty while nothing failed.
    QString lastError() const { return m_lastError; }
    // Reminders waiting for their moment.
    int pendingCount() const { return int(m_pending.size()); }
    // The longest time a waiting timer sleeps before it reads the wall clock again (60 s unless
    // changed; at least 1 ms).
    void setRecheckInterval(int ms);

Q_SIGNALS:
    // A shown reminder was clicked; the payload is its channel key (never empty). Emitted on the
    // event loop while the application runs; meant for `AppState::openFromNotification`.
    void opened(const QString &payload);
    // Something failed; the message is the same plain sentence as `lastError`.
    void failed(const QString &message);

private Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString &actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    struct Waiting {
        Reminder reminder;
        QString body;
        qint64 dueMs = 0;
        QTimer *timer = nullptr;
    };
    struct Shown {
        int reminderId = 0;
        QString payload;
    };

    void arm(Waiting &w);
    void onTimer(int reminderId);
    void show(const Waiting &w);
    void dropWaiting(int reminderId);
    uint shownIdOf(int reminderId) const;
    void close(uint notificationId);
    void fail(const QString &message);

    QDBusConnection m_bus;
    bool m_ready = false;
    int m_recheckMs = 60'000;
    QString m_lastError;
    QDBusServiceWatcher *m_watcher = nullptr;
    QHash<int, Waiting> m_pending; // reminder id -> waiting reminder
    QHash<int, quint64> m_sending; // reminder id -> ticket of the Notify call in flight
    QHash<uint, Shown> m_shown;    // notification id given by the service -> what it shows
    quint64 m_nextTicket = 0;
};

} // namespace kv
