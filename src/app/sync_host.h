#pragma once
// Sync at the edges of the application's life. The desktop's counterpart of a phone's resume and
// pause: a quiet run when the window goes away (minimised or hidden) and when it comes back from
// there; a window that only loses the focus does not count. Before the application quits, one
// last quiet run, waited for at most `quitLimit`. All of it only when signed in with automatic
// sync on (SyncState's rules).
#include <QObject>
#include <chrono>

namespace kv {

class AppLifecycle;
class SyncState;
enum class Lifecycle;

class SyncHost : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds quitLimit{5000};

    SyncHost(SyncState &sync, AppLifecycle &lifecycle, QObject *parent = nullptr);

    // The last run before quitting: starts it (or joins the one under way) and waits until it
    // ends or the limit has passed. Called from the application's quit; tests call it directly.
    void beforeQuit(std::chrono::milliseconds limit = quitLimit);

private:
    void onLifecycle(Lifecycle state);

    SyncState &m_sync;
    bool m_away = false; // the window was minimised or hidden
};

} // namespace kv
