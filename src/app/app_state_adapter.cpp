/*
 * Puts one AppState behind the IAppStateStartup interface. The adapter owns the AppState by value
 * and forwards each interface call to the matching AppState member. It keeps the prefs store only
 * to hand it to AppState::init. createApplicationState builds it and returns it as the interface.
 */
#include "app_state_adapter.h"
#include "state/app_state.h"
#include "util/unhandled.h"

namespace kv {

namespace {

// Start-up and the root view over the application's AppState.
class AppStateAdapter final : public IAppStateStartup {
public:
    AppStateAdapter(PrefsStore *store, SecretStore *secrets) : m_store(store) {
        // The secret store is set at construction, before init can run.
        m_app.setSecretStore(secrets);
    }

    QObject *object() override { return &m_app; }
    void bindSettings(SettingsState *settings) override { m_app.bindSettings(settings); }
    void bindProfiles(ProfilesState *profiles) override { m_app.bindProfiles(profiles); }
    QCoro::Task<> init() override {
        // The inner task is held and awaited, so this task ends only when AppState's init has
        // finished.
        auto init = m_app.init(m_store);
        co_await init;
    }
    bool hasSources() const override { return !m_app.sources().isEmpty(); }
    void attachNotifier(ReminderNotifier *notifier) override { m_app.attachNotifier(notifier); }
    void openFromNotification(const QString &payload) override { m_app.openFromNotification(payload); }
    void setPendingOpen(const QString &payload) override { m_app.setPendingOpen(payload); }
    void startReminderWatch() override { m_app.startReminderWatch(); }
    void reloadFromPrefs() override { m_app.reloadFromPrefs(); }
    bool hasCurrent() const override { return m_app.hasCurrent(); }
    bool loadFailed() const override { return m_app.hasError(); }
    bool loading() const override { return m_app.loading(); }
    bool refreshing() const override { return m_app.refreshing(); }
    QString currentName() const override { return m_app.currentName(); }
    QString error() const override { return m_app.errorString(); }
    CatalogPtr shown() const override { return m_app.shown(); }
    // startDetached runs the activation without waiting, so this returns before the demo source is
    // active.
    void activateDemo() override { startDetached(m_app.activate(AppState::demoSource())); }

private:
    // mutable lets the const overrides call AppState members that are not const.
    mutable AppState m_app;
    PrefsStore *m_store;
};

} // namespace

std::unique_ptr<IAppStateStartup> createApplicationState(PrefsStore *store, SecretStore *secrets) {
    return std::make_unique<AppStateAdapter>(store, secrets);
}

} // namespace kv
