#pragma once
// Whether this device syncs its settings and personal data with the user's own sync server: the
// server and account, automatic sync, the run under way, the last error and the last successful
// run, and the two sync timers (one run 45 seconds after the first local change, and one every
// 600 seconds). Every change emits `changed`.
//
// The device counts as signed in while a server session exists. Sessions are made by the sync
// client through the factory given to setSessionFactory(); without a factory no session exists, and
// runs, timers and lifecycle events do nothing.
#include "util/task_scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

class PrefsStore;
class SecretStore;

// The server client of a signed-in device.
class SyncSession {
public:
    virtual ~SyncSession() = default;
    // Runs one sync. Calls `applied` once after it wrote keys into the preferences store. Throws
    // on failure (an AppError carries the sentence to show).
    virtual QCoro::Task<> run(std::function<void()> applied) = 0;
};

// Makes the session for a stored server address and token; nullptr when the address is unusable.
using SyncSessionFactory =
    std::function<std::unique_ptr<SyncSession>(const QString &server, const QString &token)>;

class SyncState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString server READ server NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool autoSync READ autoSync NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QDateTime lastSync READ lastSync NOTIFY changed)

public:
    static constexpr int changeDelayMs = 45'000;
    static constexpr int periodMs = 600'000;
    static constexpr const char *tokenKey = "sync:token";

    explicit SyncState(QObject *parent = nullptr);
    ~SyncState() override;

    // Called once after a run wrote keys locally; does nothing until the entry point sets it.
    std::function<void()> onApplied = [] {};

    // How sessions are made; set before init.
    void setSessionFactory(SyncSessionFactory factory) { m_factory = std::move(factory); }

    // Reads the server, e-mail, automatic flag and last run from the store (the process-wide one
    // when none is given) and the session token from the keychain (a failure counts as no token),
    // makes the session when both are there, then arms the periodic timer. Never fails; does not
    // notify.
    QCoro::Task<> init(PrefsStore *store = nullptr, SecretStore *secrets = nullptr);

    // A local change: when signed in with automatic sync on and no change timer pending, one quiet
    // run follows in 45 seconds. Changes while the timer is pending do not move it.
    void localChange();
    // The application was resumed or paused: a quiet run when signed in with automatic sync on.
    Q_INVOKABLE void lifecycle();
    // Runs one sync unless signed out or a run is under way. Never fails: a failure becomes the
    // error text. A run that is not quiet clears the error text first.
    QCoro::Task<> syncNow(bool quiet = false);
    // Turns automatic sync on or off; the periodic timer follows.
    Q_INVOKABLE void setAuto(bool on);

    QString server() const { return m_server; }
    QString email() const { return m_email; }
    bool autoSync() const { return m_auto; }
    bool busy() const { return m_busy; }
    bool signedIn() const { return m_session != nullptr; }
    QString error() const { return m_error; }
    QDateTime lastSync() const { return m_last; }

    // For tests and diagnostics.
    bool changeTimerPending() const { return m_changeTimer.isActive(); }
    bool periodicTimerRunning() const { return m_periodicTimer.isActive(); }
    int changeTimeLeftMs() const { return m_changeTimer.remainingTime(); }

Q_SIGNALS:
    void changed();

private:
    void armPeriodic();

    PrefsStore *m_store = nullptr;
    SyncSessionFactory m_factory;
    std::unique_ptr<SyncSession> m_session;
    QString m_server;
    QString m_email;
    bool m_auto = true;
    bool m_busy = false;
    QString m_error;
    QDateTime m_last;
    QTimer m_changeTimer;
    QTimer m_periodicTimer;
    // Disarmed first when this goes: a run still waiting for the session or the store never
    // resumes into it.
    TaskScope m_scope;
};

} // namespace kv
