#pragma once
// A signed-in device's link to its sync server, as the sync state uses it: runs, and the account
// operations. The connector makes sessions: from a stored address and token at start-up, or by
// signing in. ServerConnector is the real one (SyncApi + SyncEngine on the preferences store);
// tests give their own.
#include "sync/sync_api.h"
#include "sync/sync_engine.h"

#include <QString>
#include <memory>
#include <qcorotask.h>

namespace kv {

class PrefsStore;
class SecretStore;

class SyncSession {
public:
    virtual ~SyncSession() = default;
    // One sync run. Throws SyncException, SyncCancelled or another AppError.
    virtual QCoro::Task<SyncReport> run(SyncRunHooks hooks) = 0;
    // Never fails; the token is no longer valid at the server afterwards (when it could be told).
    virtual QCoro::Task<> signOut() = 0;
    // Throw SyncException.
    virtual QCoro::Task<> deleteAccount(QString password) = 0;
    virtual QCoro::Task<> changePassword(QString oldPassword, QString newPassword) = 0;
    // The normalized server address, and the token it holds.
    virtual QString server() const = 0;
    virtual QString token() const = 0;
    // Reached over plain http (local network only).
    virtual bool plainHttp() const { return false; }
};

struct SyncSignedIn {
    std::shared_ptr<SyncSession> session;
    QString email; // as the server confirms it
};

class SyncConnector {
public:
    virtual ~SyncConnector() = default;
    // The session of a stored address and token; nullptr when the address is not usable.
    virtual std::shared_ptr<SyncSession> resume(QString server, QString email, QString token) = 0;
    // Signs in or creates the account (refused before any account request when the server
    // accepts no new accounts). Throws SyncException.
    virtual QCoro::Task<SyncSignedIn> signIn(QString server, QString email, QString password, bool create,
                                             QString device) = 0;
};

// Sessions with a real sync server, syncing the given preferences store (the process-wide one when
// none is given); source passwords that a run makes obsolete are removed from `secrets`. Each
// session's client makes its own HTTP client, so nothing is made before one is needed.
class ServerConnector final : public SyncConnector {
public:
    ServerConnector(PrefsStore *store, SecretStore *secrets);

    std::shared_ptr<SyncSession> resume(QString server, QString email, QString token) override;
    QCoro::Task<SyncSignedIn> signIn(QString server, QString email, QString password, bool create,
                                     QString device) override;

private:
    PrefsStore *m_store;
    SecretStore *m_secrets;
};

} // namespace kv
