/*
 * Runs the start-up sequence once, awaiting each platform step in turn. The order is the toolkit
 * and hooks, then settings, profiles and the application state bound to both, then the notifier,
 * then sync, and last the root view. Sync's applied changes reload profiles, settings and the
 * application state. listenForChanges reports each change of those three to sync as a local
 * change.
 */
#include "startup.h"
#include "change_relay.h"
#include "net/net_config.h"
#include "guide/reminders.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "util/unhandled.h"

namespace kv {

Startup::Startup(StartupPlatform &platform, QObject *parent) : QObject(parent), m_platform(platform) {}

Startup::~Startup() = default;

StartupStates Startup::states() const {
    // Before run reaches a step, the pointers for that step are still null.
    return StartupStates{m_app.get(), m_settings.get(), m_profiles.get(), m_sync.get(), m_notifier};
}

QCoro::Task<> Startup::run() {
    // The flag is set before the first suspension, so a second call returns at once even while the
    // first is still waiting.
    if (m_started) co_return;
    m_started = true;
    StartupPlatform &p = m_platform;

    p.resetPerformanceMarks();
    p.initToolkit();
    p.limitImageCache(ImageCacheLimits{});
    p.installToolkitErrorHook();
    p.installAsyncErrorHook();
    if (p.initPlayerEngine()) p.setLivePreviewReady();
    p.initCrashJournal();
    co_await p.initDeviceInfo();

    // The connection is made before loadSettings, so a user agent applied while loading also
    // reaches NetConfig.
    m_settings = std::make_unique<SettingsState>();
    // Every own request sends the user agent of the settings.
    connect(m_settings.get(), &SettingsState::userAgentApplied, this,
            [](const QString &userAgent) { NetConfig::userAgent = userAgent; });
    co_await p.loadSettings(*m_settings);

    m_profiles = std::make_unique<ProfilesState>();
    co_await p.loadProfiles(*m_profiles);
    m_settings->bindProfiles(m_profiles.get());

    m_app = p.createAppState();
    m_app->bindSettings(m_settings.get());
    m_app->bindProfiles(m_profiles.get());
    p.performanceMark(QStringLiteral("settings ready"));
    co_await m_app->init();
    p.performanceMark(QStringLiteral("state ready"));

    // An installation from before onboarding existed already has its providers.
    if (m_app->hasSources() && !m_settings->onboarded())
        m_settings->set(QStringLiteral("onboarded"), Json(true));

    p.restoreDockIcon(AppIcon::fromKey(m_settings->appIcon()));

    // The raw pointers captured here and below stay valid while this object owns the state
    // objects.
    IAppStateStartup *app = m_app.get();
    m_notifier = p.createNotifier([app](const QString &payload) { app->openFromNotification(payload); });
    const std::optional<QString> launchPayload = co_await p.initNotifier();
    m_app->attachNotifier(m_notifier);
    // An empty payload is treated like no payload.
    if (launchPayload && !launchPayload->isEmpty()) m_app->setPendingOpen(*launchPayload);
    m_app->startReminderWatch();

    m_sync = std::make_unique<SyncState>();
    co_await p.loadSync(*m_sync);
    ProfilesState *profiles = m_profiles.get();
    SettingsState *settings = m_settings.get();
    m_sync->onApplied = [profiles, settings, app] {
        profiles->reload();
        settings->reloadFromPrefs();
        app->reloadFromPrefs();
    };
    listenForChanges();
    // This step is started without being awaited, so the root view does not wait for it.
    startDetached(m_sync->syncNow(true));

    // The reference to the platform is captured, so the platform must outlive the callback.
    p.afterFirstFrame([&p] { p.performanceMark(QStringLiteral("first frame")); });
    p.runRootView(states());
    // This is reached only after runRootView returns.
    m_finished = true;
    Q_EMIT done();
}

void Startup::listenForChanges() {
    SyncState *sync = m_sync.get();
    auto onChange = [sync] { sync->localChange(); };
    onChanged(m_app->object(), this, onChange);
    connect(m_settings.get(), &SettingsState::changed, this, onChange);
    connect(m_profiles.get(), &ProfilesState::changed, this, onChange);
}

} // namespace kv
