#pragma once
// The start-up order of the application. Each step that touches the process or the desktop goes
// through StartupPlatform, so that the order can be followed step by step in a test; the state
// objects it creates live as long as this object (for the whole process in the application).
#include "app_state_startup.h"
#include "image_cache.h"
#include "system/app_info.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

class ProfilesState;
class ReminderNotifier;
class SettingsState;
class SyncState;

// The four state objects and the reminder notifier, as the view tree receives them.
struct StartupStates {
    IAppStateStartup *app = nullptr;
    SettingsState *settings = nullptr;
    ProfilesState *profiles = nullptr;
    SyncState *sync = nullptr;
    ReminderNotifier *notifier = nullptr;
};

// The process-wide services start-up prepares, one operation per step.
class StartupPlatform {
public:
    virtual ~StartupPlatform() = default;

    // Performance marks: restart the start-up stopwatch and clear earlier marks; record one mark.
    virtual void resetPerformanceMarks() = 0;
    virtual void performanceMark(const QString &label) = 0;
    // The UI toolkit: the application object exists afterwards.
    virtual void initToolkit() = 0;
    // The decoded-image cache.
    virtual void limitImageCache(const ImageCacheLimits &limits) = 0;
    // Errors of the UI toolkit, and failures of work nobody waits for, go to the playback log; the
    // application goes on.
    virtual void installToolkitErrorHook() = 0;
    virtual void installAsyncErrorHook() = 0;
    // The player engine; true when it can play. Then live previews may play.
    virtual bool initPlayerEngine() = 0;
    virtual void setLivePreviewReady() = 0;
    // The playback crash journal: a session left by a crash becomes a crash report.
    virtual void initCrashJournal() = 0;
    // The device kind.
    virtual QCoro::Task<> initDeviceInfo() = 0;

    // The state objects: load from the preferences store and the keychain.
    virtual QCoro::Task<> loadSettings(SettingsState &settings) = 0;
    virtual QCoro::Task<> loadProfiles(ProfilesState &profiles) = 0;
    virtual std::unique_ptr<IAppStateStartup> createAppState() = 0;
    virtual QCoro::Task<> loadSync(SyncState &sync) = 0;

    // The chosen application icon; started, not awaited.
    virtual void restoreDockIcon(AppIcon icon) = 0;
    // The reminder notifier; `onTapped` receives the payload of every tapped notification.
    virtual ReminderNotifier *createNotifier(std::function<void(const QString &)> onTapped) = 0;
    // Gives the payload of the notification that launched the application, if any.
    virtual QCoro::Task<std::optional<QString>> initNotifier() = 0;

    // Runs the callback once after the first frame is drawn.
    virtual void afterFirstFrame(std::function<void()> callback) = 0;
    // Shows the root view below the state objects.
    virtual void runRootView(const StartupStates &states) = 0;
};

class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(StartupPlatform &platform, QObject *parent = nullptr);
    ~Startup() override;

    // The start-up sequence; runs once. Steps wait for each other except the dock icon, the
    // reminder rescheduling and the first quiet sync.
    QCoro::Task<> run();

    StartupStates states() const;
    bool finished() const { return m_finished; }

Q_SIGNALS:
    // The root view is up.
    void done();

private:
    void listenForChanges();

    StartupPlatform &m_platform;
    std::unique_ptr<SettingsState> m_settings;
    std::unique_ptr<ProfilesState> m_profiles;
    std::unique_ptr<IAppStateStartup> m_app;
    std::unique_ptr<SyncState> m_sync;
    ReminderNotifier *m_notifier = nullptr;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace kv
