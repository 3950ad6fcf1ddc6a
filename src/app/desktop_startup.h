#pragma once
// The start-up steps on the Linux desktop: the real application object, libmpv, the crash
// journal, the keychain, the freedesktop notifier, the dock icon and the QML root view.
#include "startup.h"

#include <QDBusConnection>
#include <QPointer>
#include <functional>
#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

namespace kv {

class AppRoutes;
class SyncHost;
class ChannelRoute;
class FilmRoute;
class WatchRoute;
class DockIconChannel;
class LocalReminderNotifier;
class PrefsStore;
class RootView;
class SecretStore;
class SeriesRoute;

class DesktopStartup : public StartupPlatform {
public:
    struct Options {
        // The preferences store and the keychain; the process-wide store and the system keychain
        // when not given.
        PrefsStore *store = nullptr;
        SecretStore *secrets = nullptr;
        // Makes the application state with the store and keychain in use; required.
        std::function<std::unique_ptr<IAppStateStartup>(PrefsStore *store, SecretStore *secrets)> appState;
        // The bus of the notification service.
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Whether to load libmpv (tests that never play leave it off).
        bool playerEngine = true;
    };

    // argc and argv are handed to the application object when the toolkit starts; an application
    // object that already exists is used as it is.
    DesktopStartup(int &argc, char **argv, Options options);
    ~DesktopStartup() override;

    void resetPerformanceMarks() override;
    void performanceMark(const QString &label) override;
    void initToolkit() override;
    void limitImageCache(const ImageCacheLimits &limits) override;
    void installToolkitErrorHook() override;
    void installAsyncErrorHook() override;
    bool initPlayerEngine() override;
    void setLivePreviewReady() override;
    void initCrashJournal() override;
    QCoro::Task<> initDeviceInfo() override;
    QCoro::Task<> loadSettings(SettingsState &settings) override;
    QCoro::Task<> loadProfiles(ProfilesState &profiles) override;
    std::unique_ptr<IAppStateStartup> createAppState() override;
    QCoro::Task<> loadSync(SyncState &sync) override;
    void restoreDockIcon(AppIcon icon) override;
    ReminderNotifier *createNotifier(std::function<void(const QString &)> onTapped) override;
    QCoro::Task<std::optional<QString>> initNotifier() override;
    void afterFirstFrame(std::function<void()> callback) override;
    void runRootView(const StartupStates &states) override;

    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    QQuickWindow *window() const;
    RootView *rootView() const { return m_rootView.get(); }
    // The watch page's route (tests, pictures).
    WatchRoute *watchRoute() const { return m_watchRoute.get(); }
    // Closes the root view; called before the state objects go away.
    void closeRootView();

private:
    int &m_argc;
    char **m_argv;
    Options m_options;
    std::unique_ptr<QGuiApplication> m_app;
    std::unique_ptr<SecretStore> m_ownSecrets;
    std::unique_ptr<DockIconChannel> m_dock;
    std::unique_ptr<LocalReminderNotifier> m_notifier;
    std::unique_ptr<RootView> m_rootView;
    std::unique_ptr<AppRoutes> m_routes;
    std::unique_ptr<ChannelRoute> m_channelRoute;
    std::unique_ptr<FilmRoute> m_filmRoute;
    std::unique_ptr<WatchRoute> m_watchRoute;
    std::unique_ptr<SeriesRoute> m_seriesRoute;
    std::unique_ptr<SyncHost> m_syncHost;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::function<void()> m_firstFrame;
};

} // namespace kv
