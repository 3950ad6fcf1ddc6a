/*
 * Carries out the desktop platform's start-up steps. Each override either forwards to a
 * process-wide service (performance log, crash journal, device info, player engine, notifier) or
 * makes and keeps an object this class owns (application object, keychain store, dock channel,
 * notifier, routes, QML engine). The store and keychain from Options go to settings, profiles,
 * sync and the application-state factory alike. runRootView builds the root view and the routes
 * before the QML engine loads, then restores the window's placement and arms a one-time
 * first-frame callback. closeRootView takes this down again in a fixed order, starting by saving
 * the window's placement while the window still exists.
 */
#include "desktop_startup.h"
#include "app_setup.h"
#include "error_hooks.h"
#include "l10n/l10n.h"
#include "platform/dock_icon.h"
#include "platform/freedesktop_notifier.h"
#include "platform/keychain_secret_store.h"
#include "player_engine.h"
#include "player_routes.h"
#include "channel_page_model.h"
#include "film_page_model.h"
#include "series_page_model.h"
#include "watch_route.h"
#include "state/qml_states.h"
#include "root_view.h"
#include "playback/crash_journal.h"
#include "system/perf_log.h"
#include "store/prefs_store.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "sync_host.h"
#include "util/app_log.h"
#include "util/unhandled.h"
#include "window_place.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace kv {

// Without a given keychain one is made and kept in m_ownSecrets, so m_options.secrets is never
// null after construction and every later step gets the same one.
DesktopStartup::DesktopStartup(int &argc, char **argv, Options options)
    : m_argc(argc), m_argv(argv), m_options(std::move(options)) {
    if (!m_options.secrets) {
        m_ownSecrets = std::make_unique<KeychainSecretStore>();
        m_options.secrets = m_ownSecrets.get();
    }
}

// Runs closeRootView so that the routes, the engine and the state singletons go in its order
// rather than the reverse of the member declarations.
DesktopStartup::~DesktopStartup() {
    closeRootView();
}

void DesktopStartup::resetPerformanceMarks() {
    PerfLog::start();
}

void DesktopStartup::performanceMark(const QString &label) {
    PerfLog::mark(label);
}

void DesktopStartup::initToolkit() {
    // An application object that already exists is kept as it is: nothing is prepared and m_app
    // stays empty.
    if (QCoreApplication::instance()) return;
    prepareApplication();
    m_app = std::make_unique<KvApplication>(m_argc, m_argv);
    afterApplicationCreated(*m_app);
}

void DesktopStartup::limitImageCache(const ImageCacheLimits &limits) {
    setImageCacheLimits(limits);
}

void DesktopStartup::installToolkitErrorHook() {
    AppLog::init(); // the hooks' own destination, with or without a playback session
    kv::installToolkitErrorHook([](const QString &entry) { CrashGuard::log(entry); });
}

void DesktopStartup::installAsyncErrorHook() {
    kv::installAsyncErrorHook([](const QString &entry) { CrashGuard::log(entry); });
}

bool DesktopStartup::initPlayerEngine() {
    // With Options.playerEngine off the engine is never loaded and the result is false.
    return m_options.playerEngine && kv::initPlayerEngine();
}

void DesktopStartup::setLivePreviewReady() {
    kv::setLivePreviewReady(true);
}

void DesktopStartup::initCrashJournal() {
    CrashGuard::init();
}

QCoro::Task<> DesktopStartup::initDeviceInfo() {
    auto init = DeviceInfo::init();
    co_await init;
}

QCoro::Task<> DesktopStartup::loadSettings(SettingsState &settings) {
    auto init = settings.init(m_options.store, m_options.secrets);
    co_await init;
}

QCoro::Task<> DesktopStartup::loadProfiles(ProfilesState &profiles) {
    auto init = profiles.init(m_options.store);
    co_await init;
}

// The appState factory is required; calling an empty std::function throws std::bad_function_call.
std::unique_ptr<IAppStateStartup> DesktopStartup::createAppState() {
    return m_options.appState(m_options.store, m_options.secrets);
}

QCoro::Task<> DesktopStartup::loadSync(SyncState &sync) {
    // The connector gets the same store and keychain and is set before sync's init runs.
    sync.setConnector(std::make_shared<ServerConnector>(m_options.store, m_options.secrets));
    auto init = sync.init(m_options.store, m_options.secrets);
    co_await init;
}

void DesktopStartup::restoreDockIcon(AppIcon icon) {
    // The dock channel is made and registered once; later calls reuse it and only restore the icon
    // again.
    if (!m_dock) {
        m_dock = std::make_unique<DockIconChannel>();
        AppIconService::setChannel(m_dock.get());
    }
    startDetached(AppIconService::restore(icon));
}

ReminderNotifier *DesktopStartup::createNotifier(std::function<void(const QString &)> onTapped) {
    // A second call replaces the earlier notifier; the connection has the notifier as its context,
    // so it goes with it.
    m_notifier = std::make_unique<LocalReminderNotifier>(m_options.bus);
    QObject::connect(m_notifier.get(), &LocalReminderNotifier::opened, m_notifier.get(),
                     [onTapped = std::move(onTapped)](const QString &payload) { onTapped(payload); });
    return m_notifier.get();
}

QCoro::Task<std::optional<QString>> DesktopStartup::initNotifier() {
    // Without createNotifier there is nothing to initialise and no value comes back.
    if (!m_notifier) co_return std::nullopt;
    auto init = m_notifier->init();
    co_return co_await init;
}

void DesktopStartup::afterFirstFrame(std::function<void()> callback) {
    // Only the last callback given is kept; runRootView calls whatever is stored at the time of
    // the first frame.
    m_firstFrame = std::move(callback);
}

// The routes are made before the engine so the pages are reachable once QML loads; WatchRoute
// takes m_routes' routes, so m_routes has to exist before it.
void DesktopStartup::runRootView(const StartupStates &states) {
    m_rootView = std::make_unique<RootView>(states);
    setStateSingletons(states, m_rootView.get());
    // Routing opens the real pages and the player from now on.
    m_routes = std::make_unique<AppRoutes>(QmlStates::objects().app, states.settings);
    // A channel's page opens from the channel sheet.
    m_channelRoute = std::make_unique<ChannelRoute>(QmlStates::objects().app);
    // A film's page opens wherever a film is chosen.
    m_filmRoute = std::make_unique<FilmRoute>(QmlStates::objects().app, states.settings);
    // Channels, films and episodes play on the watch page when the settings ask for it.
    m_watchRoute = std::make_unique<WatchRoute>(QmlStates::objects().app, states.settings, &m_routes->routes());
    // A series' page opens wherever a series is chosen.
    m_seriesRoute = std::make_unique<SeriesRoute>(QmlStates::objects().app);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine *engine = m_engine.get();
    // A new interface language: every text is translated again once the current frame is done.
    QObject::connect(
        &L10n::instance(), &L10n::languageChanged, engine, [engine] { engine->retranslate(); },
        Qt::QueuedConnection);
    // On failure the exit is queued for the event loop; window placement and the first-frame
    // callback are then skipped.
    if (!loadRootView(*engine)) {
        qCritical("The main window could not be loaded.");
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        return;
    }
    m_routes->watch(window());
    // Sync when the window goes away and comes back, and once more before quitting.
    if (states.sync) m_syncHost = std::make_unique<SyncHost>(*states.sync, m_routes->lifecycle());
    // The size and place the window had when it last closed.
    windowplace::restore(window(), m_options.store ? *m_options.store : PrefsStore::instance());
    // The connection lives in a shared_ptr the lambda captures, so the lambda can disconnect
    // itself on the first frameSwapped and the callback runs at most once per runRootView.
    if (QQuickWindow *w = window(); w && m_firstFrame) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(w, &QQuickWindow::frameSwapped, w, [this, once] {
            QObject::disconnect(*once);
            if (m_firstFrame) m_firstFrame();
        });
    }
}

QQuickWindow *DesktopStartup::window() const {
    // Null before runRootView, after closeRootView, when loading gave no root object, or when the
    // first root object is not a QQuickWindow.
    if (!m_engine || m_engine->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

void DesktopStartup::closeRootView() {
    // Placement is saved first, while the engine still holds the window.
    if (QQuickWindow *w = window())
        windowplace::save(w, m_options.store ? *m_options.store : PrefsStore::instance());
    // SyncHost and WatchRoute were made from m_routes' lifecycle and routes, so both go before
    // m_routes.
    m_syncHost.reset();
    m_watchRoute.reset();
    m_routes.reset(); // closes an open player first: its journal session ends normally
    m_channelRoute.reset();
    m_filmRoute.reset();
    m_seriesRoute.reset();
    // The state singletons are cleared only after the engine is gone, and only when a root view
    // was made.
    m_engine.reset();
    if (m_rootView) setStateSingletons(StartupStates{}, nullptr);
    m_rootView.reset();
}

} // namespace kv
