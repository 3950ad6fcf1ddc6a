#pragma once
// Whether this device syncs its settings and personal data with the user's own sync server: the
// server and account, automatic sync, the run under way, the last error and the last successful
// run, and the two sync timers (one run 45 seconds after the first local change, and one every
// 600 seconds). Every change emits `changed`.
//
// The device counts as signed in while a session exists. Sessions are made by the connector given
// to setConnector() (ServerConnector in the application); without one no session exists, and runs,
// timers and lifecycle events do nothing.
//
// One session generation: sign-in, sign-out, account deletion and password change start a new
// one, and a run of an older generation writes nothing more on this device (it stops before its
// next local write and before saving its base). Sign-out, deletion and password change wait for a
// run under way to end. The saved merge base belongs to one server and account; it is dropped when
// a sign-in goes to another one, at sign-out and when the server no longer accepts the sign-in.
#include "sync/sync_session.h"
#include "util/task_scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

class PrefsStore;
class SecretStore;

class SyncState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString server READ server NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool autoSync READ autoSync NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool plainHttp READ plainHttp NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QStringList skipped READ skipped NOTIFY changed)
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
    void setConnector(std::shared_ptr<SyncConnector> connector) { m_connector = std::move(connector); }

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

    // Signs in (or creates the account), then runs a first sync. Gives the error text, or none
    // when signed in and the first run succeeded (a failed first run leaves the device signed in
    // and gives that run's error). Refused while a sync runs.
    QCoro::Task<std::optional<QString>> signIn(QString server, QString email, QString password, bool create);
    // Never fails. The address and e-mail stay for the next sign-in.
    QCoro::Task<> signOut();
    // Give the error text, or none when done.
    QCoro::Task<std::optional<QString>> deleteAccount(QString password);
    QCoro::Task<std::optional<QString>> changePassword(QString oldPassword, QString newPassword);

    QString server() const { return m_server; }
    QString email() const { return m_email; }
    bool autoSync() const { return m_auto; }
    bool busy() const { return m_busy; }
    bool signedIn() const { return m_session != nullptr; }
    bool plainHttp() const { return m_session && m_session->plainHttp(); }
    QString error() const { return m_error; }
    // The items the last run left alone, each "key: reason".
    QStringList skipped() const { return m_skipped; }
    QDateTime lastSync() const { return m_last; }

    // The name this device gives itself at the server.
    static QString deviceName();

    // For tests and diagnostics.
    bool changeTimerPending() const { return m_changeTimer.isActive(); }
    bool periodicTimerRunning() const { return m_periodicTimer.isActive(); }
    int changeTimeLeftMs() const { return m_changeTimer.remainingTime(); }
    // Shorter timers, so that tests can watch them fire.
    void setTimerLengths(int changeMs, int periodicMs);

Q_SIGNALS:
    void changed();
    // A run ended (however it ended).
    void runEnded();

private:
    void armPeriodic();
    QCoro::Task<> waitForRun();
    // Forgets the session, the base and the session's token; the address and e-mail stay.
    QCoro::Task<> endSession();
    // Ends the session and forgets the last run, its error and what it skipped.
    QCoro::Task<> dropSession();
    // Stops a run under way and waits for it to end, then makes the call on the session. Gives the
    // session's error text, or none when done; the session ends after a call that `endsSession`.
    QCoro::Task<std::optional<QString>> withSession(std::function<QCoro::Task<>(SyncSession &)> call,
                                                    bool endsSession);

    PrefsStore *m_store = nullptr;
    SecretStore *m_secrets = nullptr;
    std::shared_ptr<SyncConnector> m_connector;
    std::shared_ptr<SyncSession> m_session;
    quint64 m_generation = 0;
    QString m_server;
    QString m_email;
    bool m_auto = true;
    bool m_busy = false;
    QString m_error;
    QStringList m_skipped;
    QDateTime m_last;
    QTimer m_changeTimer;
    QTimer m_periodicTimer;
    // Disarmed first when this goes: a run still waiting for the session or the store never
    // resumes into it.
    TaskScope m_scope;
};

} // namespace kv
