// AppState: the programme guide of the library, catch-up of past programmes, and the profile's
// programme reminders with their system notifications and in-app banner.
#include "state/app_state.h"

#include "net/http_client.h"
#include "net/net_config.h"
#include "guide/xmltv.h"
#include "state/app_state_p.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/text.h"

#include <algorithm>

namespace kv {

using namespace appstate;

namespace {
constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;
} // namespace

// ---------------------------------------------------------------------------------------------
// Guide

QList<QUrl> AppState::_guideUris() const {
    // A client's guide address takes the catalog's place; the extra guide addresses are always
    // added after it.
    QList<QUrl> out;
    if (m_client) {
        out.append(m_client->xmltvUri());
    } else if (m_catalog->guideUrl) {
        const QUrl url(trimmed(*m_catalog->guideUrl), QUrl::StrictMode);
        // A catalog address is kept only if strictly valid with both a scheme and a host; a bare
        // word is left out.
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty()) out.append(url);
    }
    out.append(m_extraGuideUris);
    return out;
}

QCoro::Task<> AppState::loadGuide(bool force) {
    const QList<QUrl> uris = _guideUris();
    // Nothing is fetched with no address, while a load runs, or when a guide is loaded and force
    // is false.
    if (uris.isEmpty()) co_return;
    if (m_guideLoading) co_return;
    if (m_guideLoaded && !force) co_return;
    // The guide belongs to the library it was asked for: a newer library drops it and may start
    // its own load meanwhile.
    const quint64 library = m_library;
    // The library counter is read just before this, so the checks after each fetch can tell a
    // newer library apart.
    m_guideLoading = true;
    m_guideError.reset();
    notify();

    const qint64 now = clock().nowMs();
    QList<XmltvData> guides;
    std::optional<QString> firstFailure;
    // Addresses are fetched one after another, each for a window from one day back to eight hours
    // ahead with 90 seconds allowed; a failing address is skipped and only the first failure's
    // text is kept.
    for (const QUrl &url : uris) {
        try {
            QCoro::Task<XmltvData> fetching =
                m_scope.guard(fetchXmltv(http(), url, NetConfig::headers(), now - kDayMs, now + 8 * kHourMs,
                                         std::chrono::seconds(90)));
            XmltvData data = co_await fetching;
            guides.append(std::move(data));
        } catch (const TaskScopeGone &) {
            // The scope is gone: rethrown so that nothing of AppState is touched afterwards.
            throw;
        } catch (const std::exception &e) {
            if (!firstFailure) firstFailure = errorText(e);
        } catch (...) {
            if (!firstFailure) firstFailure = QStringLiteral("The guide could not be read.");
        }
        // A newer library makes this load drop what it has fetched so far.
        if (library != m_library) co_return;
    }

    // One readable guide is enough; the error is set only when every address failed.
    if (!guides.isEmpty()) {
        m_guide = mergeXmltv(guides);
        m_guideLoaded = true;
    } else {
        QString text = firstFailure.value_or(QString());
        const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
        // Eleven is the length of the prefix, so "Exception: timeout" becomes "timeout".
        if (at >= 0) text.remove(at, 11);
        m_guideError = text;
    }
    m_guideLoading = false;
    notify();
}

// The guide id is tried first, in lower case; then the channel name, where a channel edit's
// provider name is used, so a renamed channel still finds its programmes.
ProgrammeList AppState::programmesFor(const MediaItem &item) const {
    if (item.epg && !item.epg->isEmpty()) {
        if (const ProgrammeList *p = m_guide.programmes.find(item.epg->toLower())) return *p;
    }
    const ChannelEdit *edit = m_edits.edits.find(item.key());
    const QString name = edit ? edit->providerName : item.name;
    if (const QString *id = m_guide.idsByName.find(trimmed(name).toLower())) {
        if (const ProgrammeList *p = m_guide.programmes.find(*id)) return *p;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Catch-up

bool AppState::canCatchUp(const MediaItem &item) const {
    return item.kind == MediaKind::live && item.arch > 0 && _clientOf(item) != nullptr;
}

bool AppState::catchUpFor(const MediaItem &item, const Programme &programme,
                          std::optional<qint64> nowMs) const {
    if (!canCatchUp(item)) return false;
    const qint64 now = nowMs.value_or(clock().nowMs());
    // Example: with arch 3, a programme qualifies if it started no later than now and less than
    // three days before it.
    return programme.start <= now && programme.start > now - qint64(item.arch) * kDayMs;
}

std::optional<QString> AppState::catchUpUrl(const MediaItem &item, const Programme &programme) const {
    if (!canCatchUp(item)) return std::nullopt;
    // The stream's length is the programme's duration, stop minus start.
    return _clientOf(item)->timeshiftUrl(item.id, programme.start, programme.stop - programme.start);
}

// ---------------------------------------------------------------------------------------------
// Reminders

int AppState::reminderLead() const {
    // Five is used when no settings are attached.
    return m_settings ? m_settings->reminderLead() : 5;
}

bool AppState::use24h() const {
    return m_settings && m_settings->use24h();
}

void AppState::_saveReminders() {
    QStringList list;
    // Each reminder is stored as its own JSON text in a list under the profile's key.
    for (const Reminder &r : std::as_const(m_reminders))
        list.append(jsonTextOf(r.toJson()));
    storeList(_k(QStringLiteral("reminders")), list);
}

bool AppState::hasReminder(const MediaItem &item, const Programme &programme) const {
    const QString key = item.key();
    return std::any_of(m_reminders.begin(), m_reminders.end(),
                       [&](const Reminder &r) { return r.channelKey == key && r.at == programme.start; });
}

QCoro::Task<AppState::ReminderAdded> AppState::addReminder(MediaItem item, Programme programme) {
    // A programme that has started is refused; one already reminded of reports success and what
    // the notifier supports, without asking for permission.
    if (programme.start <= clock().nowMs()) co_return ReminderAdded{false, false};
    if (hasReminder(item, programme)) co_return ReminderAdded{true, m_notifier->supported()};
    Reminder r;
    r.channelKey = item.key();
    r.channelName = item.name;
    r.title = programme.title;
    r.at = programme.start;
    m_reminders.append(r);
    // A stable sort keeps reminders with the same start in the order they were added.
    std::stable_sort(m_reminders.begin(), m_reminders.end(),
                     [](const Reminder &a, const Reminder &b) { return a.at < b.at; });
    _saveReminders();
    notify();

    // The notifier read before the await is the one scheduled on, even if attachNotifier replaces
    // it meanwhile.
    ReminderNotifier *notifier = m_notifier;
    QCoro::Task<bool> asking = m_scope.guard(notifier->ensurePermission());
    const bool granted = co_await asking;
    if (granted) {
        QCoro::Task<> scheduling =
            notifier->schedule(r, reminderFireTime(r, reminderLead()), reminderBody(r, use24h()));
        co_await scheduling;
    }
    co_return ReminderAdded{true, granted};
}

QCoro::Task<> AppState::removeReminder(Reminder reminder) {
    // Reminders are told apart by channel and start; their short ids may collide.
    m_reminders = withoutReminder(m_reminders, reminder);
    // Forgetting the id lets a reminder added again raise a banner again.
    m_bannerShown.remove(reminder.id());
    if (m_banner && m_banner->sameProgramme(reminder)) m_banner.reset();
    _saveReminders();
    notify();
    QCoro::Task<> cancelling = m_notifier->cancel(reminder.id());
    co_await cancelling;
}

void AppState::dismissBanner() {
    if (!m_banner) return;
    m_banner.reset();
    notify();
}

void AppState::attachNotifier(ReminderNotifier *notifier) {
    // A null notifier falls back to the no-op one, and every reminder is scheduled again on the
    // new one.
    m_notifier = notifier ? notifier : &m_noopNotifier;
    QCoro::Task<> rescheduling = rescheduleReminders();
    Q_UNUSED(rescheduling);
}

QCoro::Task<> AppState::rescheduleReminders() {
    // A newer reschedule makes this one stop, so that two never interleave their schedules.
    const quint64 run = ++m_reschedule;
    // Example: run 1 waits on cancelAll, and attachNotifier starts run 2; when run 1 resumes, 1
    // differs from 2 and it stops.
    ReminderNotifier *notifier = m_notifier;
    QCoro::Task<> cancelling = m_scope.guard(notifier->cancelAll());
    co_await cancelling;
    if (run != m_reschedule || m_reminders.isEmpty()) co_return;
    QCoro::Task<bool> asking = m_scope.guard(notifier->ensurePermission());
    const bool granted = co_await asking;
    if (run != m_reschedule || !granted) co_return;
    // A copy, so reminders added or removed during the awaits do not change this loop.
    const ReminderList reminders = m_reminders;
    for (const Reminder &r : reminders) {
        QCoro::Task<> scheduling = m_scope.guard(
            notifier->schedule(r, reminderFireTime(r, reminderLead()), reminderBody(r, use24h())));
        co_await scheduling;
        if (run != m_reschedule) co_return;
    }
}

void AppState::startReminderWatch() {
    m_reminderTimer.stop();
    // Stopping first restarts the period from now when the watch is already running.
    m_reminderTimer.start(reminderCheckPeriod);
}

// Outdated reminders are dropped first; a banner is raised only when none is shown, and
// m_bannerShown keeps one reminder from raising it twice; a single notify covers all changes.
void AppState::checkReminders() {
    bool changed = false;
    const ReminderList current = keepCurrent(m_reminders);
    if (current.size() != m_reminders.size()) {
        m_reminders = current;
        _saveReminders();
        changed = true;
    }
    if (!m_banner) {
        if (const std::optional<Reminder> due = dueReminder(m_reminders, m_bannerShown, reminderLead())) {
            m_bannerShown.insert(due->id());
            m_banner = due;
            m_bannerRaisedAt = clock().nowMs();
            changed = true;
        }
    }
    // A banner stays at least a minute, also when it was raised late.
    if (m_banner && bannerExpired(*m_banner, m_bannerRaisedAt)) {
        m_banner.reset();
        changed = true;
    }
    if (changed) notify();
}

void AppState::openFromNotification(const QString &payload) {
    // Unlike setPendingOpen, this tells the listeners at once.
    m_pendingOpen = payload;
    notify();
}

void AppState::setPendingOpen(const QString &payload) {
    // An empty payload clears the pending open rather than storing an empty one.
    if (payload.isEmpty())
        m_pendingOpen.reset();
    else
        m_pendingOpen = payload;
}

void AppState::clearPendingOpen() {
    // Listeners are told only when a pending open was actually cleared.
    if (!m_pendingOpen) return;
    m_pendingOpen.reset();
    notify();
}

} // namespace kv
