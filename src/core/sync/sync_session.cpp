/*
 * Connects the sync state to a real server: ServerConnector builds a SyncApi for an address and
 * wraps it in a ServerSession that owns it. resume uses a stored token; signIn obtains one by
 * signing in or creating an account. Each run builds a fresh SyncEngine over the shared
 * preferences store and secrets, so no engine state carries over between runs. Account operations
 * pass straight to the api.
 */
#include "sync/sync_session.h"

#include "store/prefs_store.h"

namespace kv {

namespace {

class ServerSession final : public SyncSession {
public:
    ServerSession(std::unique_ptr<SyncApi> api, QString email, PrefsStore *store, SecretStore *secrets)
        : m_api(std::move(api)), m_email(std::move(email)), m_store(store), m_secrets(secrets) {}

    QCoro::Task<SyncReport> run(SyncRunHooks hooks) override {
        // The engine lives in this coroutine frame; awaiting here keeps it alive until its run
        // finishes.
        SyncEngine engine(*m_api, *m_store, m_email, m_secrets, std::move(hooks));
        QCoro::Task<SyncReport> running = engine.run();
        co_return co_await running;
    }
    QCoro::Task<> signOut() override {
        QCoro::Task<> leaving = m_api->signOut();
        co_await leaving;
    }
    QCoro::Task<> deleteAccount(QString password) override {
        QCoro::Task<> deleting = m_api->deleteAccount(password);
        co_await deleting;
    }
    QCoro::Task<> changePassword(QString oldPassword, QString newPassword) override {
        QCoro::Task<> changing = m_api->changePassword(oldPassword, newPassword);
        co_await changing;
    }
    QString server() const override { return m_api->server(); }
    // A session holding no token reports an empty text.
    QString token() const override { return m_api->token().value_or(QString()); }
    bool plainHttp() const override { return m_api->plainHttp(); }

private:
    std::unique_ptr<SyncApi> m_api;
    QString m_email;
    PrefsStore *m_store;
    SecretStore *m_secrets;
};

} // namespace

ServerConnector::ServerConnector(PrefsStore *store, SecretStore *secrets)
    : m_store(store ? store : &PrefsStore::instance()), m_secrets(secrets) {}

std::shared_ptr<SyncSession> ServerConnector::resume(QString server, QString email, QString token) {
    try {
        // A SyncException from building the api means the address cannot be used, so resume gives
        // nullptr instead of throwing.
        auto api = std::make_unique<SyncApi>(server, token);
        return std::make_shared<ServerSession>(std::move(api), email, m_store, m_secrets);
    } catch (const SyncException &) {
        return nullptr;
    }
}

QCoro::Task<SyncSignedIn> ServerConnector::signIn(QString server, QString email, QString password, bool create,
                                                  QString device) {
    auto api = std::make_unique<SyncApi>(server);
    // The server's mode is asked only when creating an account, so a "closed" server is refused
    // before any account request.
    if (create) {
        QCoro::Task<QString> asking = api->health();
        const QString mode = co_await asking;
        if (mode == u"closed") throw SyncException(QStringLiteral("This server is not accepting new accounts."));
    }
    QCoro::Task<QString> signing = api->signIn(email, password, create, device);
    const QString confirmed = co_await signing;
    SyncSignedIn out;
    // The session keeps the email as the server returned it, not as it was typed.
    out.email = confirmed;
    out.session = std::make_shared<ServerSession>(std::move(api), confirmed, m_store, m_secrets);
    co_return out;
}

} // namespace kv
