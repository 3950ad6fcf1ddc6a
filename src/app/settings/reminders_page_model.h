#pragma once
// The Reminders page: how early a reminder fires, whether reminders reach the user as system
// notifications here, and the pending reminders (earliest first), each with its start and a way to
// remove it. Rebuilt whenever the application state or the settings change.
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace reminderspage {

// The start of a reminder as its row shows it, in local time: "Today " and the time when it is on
// today's date, else day/month and the time ("24/12 20:15", no leading zeros); the time by
// fmtTime.
QString startText(qint64 atMs, const QDateTime &now, bool use24h);

} // namespace reminderspage

class RemindersPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)
    // One map per reminder, in the order of the list: id, title, subtitle (channel and start).
    // (Told apart from the other changes, so that the rows are made anew only when they differ.)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged FINAL)
    // Whether a reminder arrives as a system notification here even while Kestrovane is closed.
    Q_PROPERTY(bool systemNotifications READ systemNotifications NOTIFY changed FINAL)
    // The reminder lead in minutes.
    Q_PROPERTY(int lead READ lead NOTIFY changed FINAL)

public:
    explicit RemindersPageModel(QObject *parent = nullptr);

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool systemNotifications() const;
    int lead() const;

    // Sets the lead, then schedules every reminder notification again.
    Q_INVOKABLE void setLead(const QVariant &minutes);
    // Removes the reminder of the row (its notification goes with it).
    Q_INVOKABLE void remove(const QString &id);

Q_SIGNALS:
    void changed();
    void rowsChanged();

private:
    void rebuild();
    static QString idOf(const Reminder &r);

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_appConn, m_settingsConn;
    QVariantList m_rows;
};

} // namespace kv
