/*
 * Keeps programme reminders and their timing rules. A Reminder is read from and written to JSON,
 * and its id is a hash of channel and start, so the same programme always gets the same id. The
 * free functions read the clock through clock(): they decide the label, which reminder is due for
 * a banner, when a banner expires, which reminders are kept and when a notification fires.
 * NoopReminderNotifier is a notifier that never notifies.
 */
#include "guide/reminders.h"
#include "util/time_format.h"
#include "util/clock.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kDueAfterStartMs = 300'000;  // a banner may still be raised 5 minutes after the start
constexpr qint64 kKeepAfterStartMs = 600'000; // reminders go 10 minutes after the start
constexpr qint64 kBannerMs = 60'000;
constexpr qint64 kFireSoonMs = 2'000;

qint64 nowMs() {
    return clock().nowMs();
}

// Whole minutes, halves away from zero.
qint64 roundMinutes(double m) {
    return qint64(std::llround(m));
}
} // namespace

Json Reminder::toJson() const {
    Json j = Json::object();
    j["ch"] = toStd(channelKey);
    j["name"] = toStd(channelName);
    j["title"] = toStd(title);
    j["at"] = at;
    return j;
}

std::optional<Reminder> Reminder::fromJson(const Json &j) {
    if (!j.is_object()) return std::nullopt;
    auto ch = jsonString(j, "ch");
    auto title = jsonString(j, "title");
    auto at = j.find("at");
    // Channel key, title and a numeric start are required; a missing name falls back to the key.
    if (!ch || !title || at == j.end() || !at->is_number()) return std::nullopt;
    // Starts are kept within the range a date can hold (±8.64e15 ms, as in JavaScript); a value
    // beyond it is not a reminder, and the rules' arithmetic on it could not overflow.
    constexpr qint64 kMaxAbsMs = 8'640'000'000'000'000;
    Reminder r;
    if (at->is_number_unsigned()) {
        const auto u = at->get<std::uint64_t>();
        if (u > std::uint64_t(kMaxAbsMs)) return std::nullopt;
        r.at = qint64(u);
    } else if (at->is_number_integer()) {
        r.at = at->get<std::int64_t>();
        if (r.at > kMaxAbsMs || r.at < -kMaxAbsMs) return std::nullopt;
    } else {
        // Fractions are truncated toward zero, so 1234.9 becomes 1234, and NaN or infinity is
        // refused.
        const double d = std::trunc(at->get<double>());
        if (!std::isfinite(d) || std::fabs(d) > double(kMaxAbsMs)) return std::nullopt;
        r.at = qint64(d);
    }
    r.channelKey = *ch;
    r.channelName = jsonString(j, "name").value_or(*ch);
    r.title = *title;
    return r;
}

QDateTime Reminder::start() const {
    return QDateTime::fromMSecsSinceEpoch(at);
}

quint32 fnv1a32(QByteArrayView bytes) {
    // FNV-1a, 32-bit, with its standard offset basis and prime.
    quint32 h = 2166136261u;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

int Reminder::id() const {
    const QByteArray text = (channelKey + u'|' + QString::number(at)).toUtf8();
    // The top bit is cleared, so the id is a non-negative int; the same channel and start always
    // give the same id.
    return int(fnv1a32(text) & 0x7FFFFFFFu);
}

QString startsIn(const Reminder &r) {
    // At 90 s before the start m is 1.5, giving "Starts in 2 min"; at 60 s before, "Starting now";
    // at 90 s after, "Started 2 min ago".
    const double m = double(r.at - nowMs()) / double(kMinuteMs);
    if (m >= 1.5) return QStringLiteral("Starts in %1 min").arg(roundMinutes(m));
    if (m > -1) return QStringLiteral("Starting now");
    return QStringLiteral("Started %1 min ago").arg(roundMinutes(-m));
}

std::optional<Reminder> dueReminder(const ReminderList &reminders, const QSet<int> &shownIds,
                                    int leadMinutes) {
    const qint64 now = nowMs();
    for (const Reminder &r : reminders) {
        if (shownIds.contains(r.id())) continue;
        // Due from leadMinutes before the start until 5 minutes after it; ids already shown are
        // skipped, and the first match in list order wins.
        if (now >= r.at - qint64(leadMinutes) * kMinuteMs && now < r.at + kDueAfterStartMs) return r;
    }
    return std::nullopt;
}

bool bannerExpired(const Reminder &banner, qint64 raisedAtMs) {
    // A banner raised early stays up until a minute after the start; one raised late stays up a
    // minute from when it was raised.
    return nowMs() > std::max(banner.at, raisedAtMs) + kBannerMs;
}

ReminderList keepCurrent(const ReminderList &reminders) {
    const qint64 from = nowMs() - kKeepAfterStartMs;
    ReminderList out;
    out.reserve(reminders.size());
    for (const Reminder &r : reminders)
        if (r.at >= from) out.append(r);
    // Sorted by start; the stable sort keeps equal starts in their given order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Reminder &a, const Reminder &b) { return a.at < b.at; });
    return out;
}

ReminderList withoutReminder(const ReminderList &reminders, const Reminder &r) {
    ReminderList out;
    out.reserve(reminders.size());
    for (const Reminder &x : reminders)
        if (!x.sameProgramme(r)) out.append(x);
    return out;
}

QDateTime reminderFireTime(const Reminder &r, int leadMinutes) {
    const qint64 now = nowMs();
    const qint64 at = r.at - qint64(leadMinutes) * kMinuteMs;
    // A fire time already past becomes 2 s from now, so a late reminder still fires.
    return QDateTime::fromMSecsSinceEpoch(at > now ? at : now + kFireSoonMs);
}

QString reminderBody(const Reminder &r, bool use24h) {
    return r.channelName + QStringLiteral("  \u00B7  starts at ") + fmtTime(r.start(), use24h);
}

QCoro::Task<bool> NoopReminderNotifier::ensurePermission() {
    // No permission is ever granted, so callers schedule nothing through this notifier.
    co_return false;
}
QCoro::Task<> NoopReminderNotifier::schedule(Reminder, QDateTime, QString) {
    co_return;
}
QCoro::Task<> NoopReminderNotifier::cancel(int) {
    co_return;
}
QCoro::Task<> NoopReminderNotifier::cancelAll() {
    co_return;
}

} // namespace kv
