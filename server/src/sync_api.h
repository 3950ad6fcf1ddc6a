#pragma once
// The REST interface of the sync server:
//   GET /api/health, POST /api/register, POST /api/login, POST /api/logout, DELETE /api/account,
//   POST /api/password, GET /api/data, PUT /api/data/<key>.
// Requests are routed on the event loop and run on worker threads, each with its own database
// connection; password hashing has its own two workers, so that sign-ins never hold up data.
#include "http_server.h"
#include "options.h"

#include <QThreadPool>
#include <atomic>
#include <optional>

namespace kvsync {

class Store;
struct Account;

class SyncApi {
public:
    explicit SyncApi(const Options &options);
    ~SyncApi();

    QFuture<HttpResponse> handle(HttpRequest request);
    // Waits for the running requests.
    void shutdown();

private:
    HttpResponse health();
    HttpResponse registerAccount(const HttpRequest &r);
    HttpResponse login(const HttpRequest &r);
    HttpResponse logout(const HttpRequest &r);
    HttpResponse deleteAccount(const HttpRequest &r);
    HttpResponse changePassword(const HttpRequest &r);
    HttpResponse fetch(const HttpRequest &r);
    HttpResponse put(const HttpRequest &r, const QString &key);

    std::optional<HttpResponse> checkPassword(Store &s, const HttpRequest &r, const Account &account,
                                              const QString &password, const QString &wrong);
    Store &store();
    QFuture<HttpResponse> run(QThreadPool &pool, std::function<HttpResponse()> work);

    StorageConfig m_storage;
    Registration m_registration;
    QThreadPool m_data;
    QThreadPool m_auth;
    std::atomic<int> m_authQueued{0};
};

} // namespace kvsync
