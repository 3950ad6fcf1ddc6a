#pragma once
// What start-up and the root view need of the application state: binding, the restore, the
// reminder wiring, the reload after a sync run, and the facts the first screen is decided from.
// The application's AppState is reached through an adapter; tests record the calls with a double.
#include "models/media.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace kv {

class ProfilesState;
class ReminderNotifier;
class SettingsState;

class IAppStateStartup {
public:
    virtual ~IAppStateStartup() = default;

    // The observable object handed to the view tree; it has a `changed()` signal.
    virtual QObject *object() = 0;

    virtual void bindSettings(SettingsState *settings) = 0;
    virtual void bindProfiles(ProfilesState *profiles) = 0;
    // Restores sources, passwords and personal data and starts showing the active source; does not
    // wait for the library to load.
    virtual QCoro::Task<> init() = 0;
    virtual bool hasSources() const = 0;

    // Installs the system notifier and reschedules every reminder (not awaited).
    virtual void attachNotifier(ReminderNotifier *notifier) = 0;
    // A tapped notification: keeps the channel key as the channel to open, and notifies.
    virtual void openFromNotification(const QString &payload) = 0;
    // Keeps the channel key of the notification that launched the application, without notifying.
    virtual void setPendingOpen(const QString &payload) = 0;
    // Starts the 20-second reminder check.
    virtual void startReminderWatch() = 0;
    // Reads sources and personal data again after a sync run wrote them.
    virtual void reloadFromPrefs() = 0;

    // What the root view reads.
    virtual bool hasCurrent() const = 0;
    virtual bool loadFailed() const = 0;
    virtual bool loading() const = 0;
    virtual bool refreshing() const = 0;
    virtual QString currentName() const = 0;
    virtual QString error() const = 0;
    // The library as the views show it: the shared, immutable catalogue (never copied); null while
    // nothing is shown.
    virtual CatalogPtr shown() const = 0;

    // Makes the built-in demo catalogue the active source.
    virtual void activateDemo() = 0;
};

} // namespace kv
