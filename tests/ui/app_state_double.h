/*
 * RecordingAppState implements the start-up interface on a QObject and appends one fixed step text
 * to a caller-owned list for each call it receives, so a test can check both the order of calls
 * and their payloads. The query methods only read the public fields below. Tests set those fields
 * directly, or through change() when a listener must hear of it.
 */
#pragma once
// A stand-in for the application state that records what start-up and the root view ask of it.
#include "app_state_startup.h"
#include "sources/demo_catalog.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace kv::test {

class RecordingAppState : public QObject, public IAppStateStartup {
    Q_OBJECT
public:
    // The log may be null, in which case record() drops every step. The list is not owned, so it
    // must outlive this object.
    explicit RecordingAppState(QStringList *log = nullptr) : m_log(log) {}

    QObject *object() override { return this; }
    void bindSettings(SettingsState *s) override {
        settings = s;
        record(QStringLiteral("app bindSettings"));
    }
    void bindProfiles(ProfilesState *p) override {
        profiles = p;
        record(QStringLiteral("app bindProfiles"));
    }
    QCoro::Task<> init() override {
        record(QStringLiteral("app init"));
        co_return;
    }
    // True only for a positive count: 0 or -1 both give false.
    bool hasSources() const override { return sources > 0; }
    void attachNotifier(ReminderNotifier *n) override {
        notifier = n;
        record(QStringLiteral("app attachNotifier"));
    }
    void openFromNotification(const QString &payload) override {
        pendingOpen = payload;
        record(QStringLiteral("app openFromNotification ") + payload);
        Q_EMIT changed();
    }
    // Unlike openFromNotification(), this emits no changed(), so only pendingOpen and the log show
    // the call.
    void setPendingOpen(const QString &payload) override {
        pendingOpen = payload;
        record(QStringLiteral("app setPendingOpen ") + payload);
    }
    void startReminderWatch() override { record(QStringLiteral("app startReminderWatch")); }
    void reloadFromPrefs() override {
        record(QStringLiteral("app reloadFromPrefs"));
        Q_EMIT changed();
    }
    bool hasCurrent() const override { return current.has_value(); }
    // Failure is read from errorText alone: any non-empty text counts as failed.
    bool loadFailed() const override { return !errorText.isEmpty(); }
    bool loading() const override { return isLoading; }
    bool refreshing() const override { return isRefreshing; }
    QString currentName() const override { return current.value_or(QString()); }
    QString error() const override { return errorText; }
    CatalogPtr shown() const override { return catalog; }
    // After this, hasCurrent() is true, currentName() is "Demo", loadFailed() is false and shown()
    // holds the demo catalogue, all before changed() fires.
    void activateDemo() override {
        record(QStringLiteral("app activateDemo"));
        current = QStringLiteral("Demo");
        errorText.clear();
        catalog = std::make_shared<const Catalog>(demoCatalog());
        Q_EMIT changed();
    }

    // Changes a fact and notifies, as the application state does.
    template <typename F> void change(F f) {
        // The signal fires only after f has written, so listeners read the new values.
        f(*this);
        Q_EMIT changed();
    }

    int sources = 0;
    std::optional<QString> current;
    QString errorText;
    bool isLoading = false;
    bool isRefreshing = false;
    CatalogPtr catalog;
    std::optional<QString> pendingOpen;
    SettingsState *settings = nullptr;
    ProfilesState *profiles = nullptr;
    ReminderNotifier *notifier = nullptr;

Q_SIGNALS:
    void changed();

private:
    void record(const QString &step) {
        if (m_log) m_log->append(step);
    }
    QStringList *m_log;
};

} // namespace kv::test
