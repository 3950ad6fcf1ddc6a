#pragma once
// The client of the user's own sync server: JSON over HTTPS (plain HTTP only to this computer and
// the local network). It checks that an address is such a server, registers or signs in and holds
// the token the server hands out, signs out, deletes the account, changes its password, fetches all
// stored items and writes one item against the revision it was based on.
//
// Every failure it recognises is a SyncException with a sentence for the user (not translated).
// Each exchange has limits: the connect, the answer's start, any pause in the answer, the whole
// exchange, and the size of the answer. Redirects are never followed and TLS is always verified.
// One attempt per call; it never retries.
#include "util/error.h"

#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <qcorotask.h>

namespace kv {

class HttpClient;

class SyncException : public AppError {
public:
    explicit SyncException(QString text, bool unauthorized = false)
        : AppError(std::move(text)), m_unauthorized(unauthorized) {}
    // The server answered 401: the sign-in is no longer valid.
    bool unauthorized() const { return m_unauthorized; }

private:
    bool m_unauthorized;
};

// One item as the server holds it: a sync value text, or none for a deleted key (a tombstone).
struct RemoteItem {
    std::optional<QString> value;
    qint64 rev = 0;
};

struct RemoteItems {
    QList<std::pair<QString, RemoteItem>> items; // in the server's order
    QStringList malformed;                        // keys whose item had the wrong shape
};

// The answer to a write: the new revision, or the server's current item when it had moved on.
struct PutResult {
    std::optional<qint64> rev;
    std::optional<RemoteItem> conflict;
};

struct SyncLimits {
    std::chrono::milliseconds connect{25000};  // the look-up and every address together
    std::chrono::milliseconds answer{25000};   // until the answer begins
    std::chrono::milliseconds idle{25000};     // the longest pause inside the answer
    std::chrono::milliseconds total{120000};   // the whole exchange
    qint64 maxAnswerBytes = qint64(64) << 20;  // all items of an account
};

class SyncApi {
public:
    // The address to use for the address as typed: trimmed, "https://" put in front when it has no
    // scheme, trailing "/" removed. Throws SyncException for an empty text, an address that is not
    // http(s) or has no host, one with a user name or password in it, and plain http to a host
    // that is neither this computer nor on the local network.
    static QString normalizeServer(const QString &typed);
    // True for hosts where plain http is allowed: loopback and private-network addresses,
    // "localhost" and names of the local network (".local", ".lan", ".home.arpa").
    static bool isLocalHost(const QString &host);

    // Normalizes the address (throws like normalizeServer). Without a client of its own it makes
    // one configured like the application's.
    explicit SyncApi(const QString &address, std::optional<QString> token = std::nullopt,
                     std::shared_ptr<HttpClient> client = nullptr);
    ~SyncApi();

    const QString &server() const { return m_server; }
    // The server is reached over plain http (allowed only on the local network; worth a warning).
    bool plainHttp() const;
    const std::optional<QString> &token() const { return m_token; }
    void setLimits(const SyncLimits &limits) { m_limits = limits; }

    // The registration mode: "open", "first" (also when the server names none) or "closed".
    QCoro::Task<QString> health();
    // Registers (create) or signs in; holds the token. Gives the e-mail the server confirms.
    QCoro::Task<QString> signIn(QString email, QString password, bool create, QString device);
    // Never fails; the token is gone afterwards.
    QCoro::Task<> signOut();
    QCoro::Task<> deleteAccount(QString password);
    QCoro::Task<> changePassword(QString oldPassword, QString newPassword);
    // Every item of the account. An answer without "items" is a failure: a server that lacks data
    // is never read as one that deleted it.
    QCoro::Task<RemoteItems> fetch();
    // Writes the value (none deletes: a tombstone) if the item is still at `base` (0: no item).
    QCoro::Task<PutResult> put(QString key, std::optional<QString> value, qint64 base);

    // Traffic so far, for diagnostics and measurements.
    int requestCount() const { return m_requests; }
    qint64 bytesSent() const { return m_sent; }
    qint64 bytesReceived() const { return m_received; }

private:
    struct Answer;
    QCoro::Task<Answer> request(QByteArray method, QString path, std::optional<QByteArray> body, bool withToken);

    QString m_server;
    std::optional<QString> m_token;
    std::shared_ptr<HttpClient> m_client;
    SyncLimits m_limits;
    int m_requests = 0;
    qint64 m_sent = 0;
    qint64 m_received = 0;
};

} // namespace kv
