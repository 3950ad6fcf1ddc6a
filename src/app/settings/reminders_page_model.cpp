/*
 * Lists the pending reminders of an AppState as row maps and writes the reminder lead to the
 * settings. Each setter reconnects rebuild to its object's changed signal. rebuild emits
 * rowsChanged only when the rows differ, while changed always follows. A row's id joins the
 * channel key and the start, and remove matches it to find the reminder to hand back to AppState.
 */
#include "reminders_page_model.h"

#include "util/clock.h"
#include "util/time_format.h"
#include "util/unhandled.h"

namespace kv {

// Both dates are compared in local time. For example, a start at 20:15 on 24 December, seen on the
// 23rd, gives "24/12 20:15".
QString reminderspage::startText(qint64 atMs, const QDateTime &now, bool use24h) {
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(atMs).toLocalTime();
    const QString time = fmtTime(start, use24h);
    if (start.date() == now.toLocalTime().date()) return QStringLiteral("Today ") + time;
    return QString::number(start.date().day()) + u'/' + QString::number(start.date().month()) + u' ' + time;
}

RemindersPageModel::RemindersPageModel(QObject *parent) : QObject(parent) {}

void RemindersPageModel::setApp(AppState *app) {
    if (m_app == app) return;
    QObject::disconnect(m_appConn);
    m_app = app;
    if (app) m_appConn = connect(app, &AppState::changed, this, &RemindersPageModel::rebuild);
    rebuild();
}

void RemindersPageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    QObject::disconnect(m_settingsConn);
    m_settings = settings;
    if (settings) m_settingsConn = connect(settings, &SettingsState::changed, this, &RemindersPageModel::rebuild);
    rebuild();
}

bool RemindersPageModel::systemNotifications() const {
    return m_app && m_app->notifier().arrivesWhenClosed();
}

int RemindersPageModel::lead() const {
    return m_settings ? m_settings->reminderLead() : 5;
}

QString RemindersPageModel::idOf(const Reminder &r) {
    return r.channelKey + u'|' + QString::number(r.at);
}

void RemindersPageModel::rebuild() {
    QVariantList rows;
    if (m_app) {
        const bool use24h = m_settings ? m_settings->use24h() : true;
        // One reading of the clock serves every row, so all rows judge "Today" against the same
        // moment.
        const QDateTime now = clock().now();
        for (const Reminder &r : m_app->reminders()) {
            rows.append(QVariantMap{
                {QStringLiteral("id"), idOf(r)},
                {QStringLiteral("title"), r.title},
                {QStringLiteral("subtitle"),
                 QString(r.channelName + QStringLiteral("  ·  ") + reminderspage::startText(r.at, now, use24h))},
            });
        }
    }
    if (rows != m_rows) {
        m_rows = rows;
        Q_EMIT rowsChanged();
    }
    Q_EMIT changed();
}

void RemindersPageModel::setLead(const QVariant &minutes) {
    bool ok = false;
    const int value = minutes.toInt(&ok);
    // Nothing changes when toInt cannot read the value or when settings or app is missing.
    // Rescheduling follows the write, so the notifications use the new lead.
    if (!m_settings || !m_app || !ok) return;
    m_settings->set(QStringLiteral("reminderLead"), Json(std::int64_t(value)));
    startDetached(m_app->rescheduleReminders());
}

void RemindersPageModel::remove(const QString &id) {
    if (!m_app) return;
    for (const Reminder &r : m_app->reminders()) {
        if (idOf(r) == id) {
            startDetached(m_app->removeReminder(r));
            return;
        }
    }
}

} // namespace kv
