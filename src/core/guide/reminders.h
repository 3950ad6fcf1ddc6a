#pragma once
// Programme reminders: the stored record, the rules that decide which reminders are current,
// which one is due for the in-app banner and when its system notification fires, and the
// notifier through which system notifications are scheduled.
#include "util/json.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kv {

struct Reminder {
    QString channelKey;  // "ch": item key of the live channel
    QString channelName; // "name": the channel's name when the reminder was set
    QString title;       // "title": the programme title
    qint64 at = 0;       // "at": programme start, epoch milliseconds

    Json toJson() const;
    // Null unless the value is an object whose "ch" and "title" are texts and "at" a number
    // (truncated to whole milliseconds). "name" falls back to "ch".
    static std::optional<Reminder> fromJson(const Json &j);

    // The start as a local date-time.
    QDateTime start() const;
    // Non-negative 31-bit id of channel and start; names the system notification and the entry
    // in the set of banners already shown. Different reminders may share an id (a hash).
    int id() const;
    // The same programme on the same channel: what identifies a reminder.
    bool sameProgramme(const Reminder &o) const { return channelKey == o.channelKey && at == o.at; }
};

using ReminderList = QList<Reminder>;

// 32-bit FNV-1a.
quint32 fnv1a32(QByteArrayView bytes);

// Rules; "now" is kv::clock().

// "Starts in 12 min", "Starting now" or "Started 3 min ago".
QString startsIn(const Reminder &r);

// The first reminder, in list order, not yet shown as a banner whose time has come: from the lead
// before its start until 5 minutes after it.
std::optional<Reminder> dueReminder(const ReminderList &reminders, const QSet<int> &shownIds,
                                    int leadMinutes);

// Whether a showing banner goes away: once now is more than 60 seconds past its start, counted
// from when the banner was raised when that came later. A banner raised late is thereby seen for
// a minute, never raised and cleared in the same check.
bool bannerExpired(const Reminder &banner, qint64 raisedAtMs);

// The reminders whose programme began at most 10 minutes ago, sorted by start.
ReminderList keepCurrent(const ReminderList &reminders);

// The list without the given reminder (same channel and start); other reminders stay, even one
// whose id happens to be equal.
ReminderList withoutReminder(const ReminderList &reminders, const Reminder &r);

// When the system notification fires: the start minus the lead while that is still ahead, else
// two seconds from now.
QDateTime reminderFireTime(const Reminder &r, int leadMinutes);

// Body of the system notification: "<channel>  ·  starts at <time>".
QString reminderBody(const Reminder &r, bool use24h);

// System notifications for reminders. Every operation is quiet: a failing service gives false or
// nothing, never an exception.
class ReminderNotifier {
public:
    virtual ~ReminderNotifier() = default;
    // Whether system notifications work here.
    virtual bool supported() const = 0;
    // Whether a scheduled notification also arrives while the application is closed (a system
    // that keeps the schedule itself); by default whenever notifications work at all.
    virtual bool arrivesWhenClosed() const { return supported(); }
    // Asks for permission when needed; true when notifications may be shown.
    virtual QCoro::Task<bool> ensurePermission() = 0;
    // Schedules the reminder's notification (id Reminder::id, payload the channel key) at `when`.
    virtual QCoro::Task<> schedule(Reminder reminder, QDateTime when, QString body) = 0;
    virtual QCoro::Task<> cancel(int id) = 0;
    virtual QCoro::Task<> cancelAll() = 0;
};

// The notifier used until a system one is attached: reminders then live as in-app banners only.
class NoopReminderNotifier final : public ReminderNotifier {
public:
    bool supported() const override { return false; }
    QCoro::Task<bool> ensurePermission() override;
    QCoro::Task<> schedule(Reminder reminder, QDateTime when, QString body) override;
    QCoro::Task<> cancel(int id) override;
    QCoro::Task<> cancelAll() override;
};

} // namespace kv
