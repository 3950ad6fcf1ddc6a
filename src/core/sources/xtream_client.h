#pragma once
// The client of one provider's Xtream Codes interface (player_api.php): sign-in with the account
// facts and the server's clock offset, the six raw catalogue lists, film and series details, the
// episodes of a series, the short guide, and the catch-up and guide addresses.
#include "net/http_client.h"
#include "sources/xtream_parse.h"

#include <qcorotask.h>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace kv {

class XtreamClient {
public:
    // How long a request may wait for the answer's head, and (catalogue lists) for more data.
    static constexpr std::chrono::milliseconds kTimeout{30000};

    XtreamClient(const QString &serverAddress, QString user, QString pass, HttpClient *client = nullptr);

    QString base;
    QString username;
    QString password;
    HttpClient *client;
    std::optional<AccountInfo> userInfo;
    qint64 clockOffset = 0;  // seconds the server's wall clock is ahead of UTC
    std::chrono::milliseconds timeout = kTimeout;
    // The complete answer of any request, catalogue lists included, within this time.
    std::chrono::milliseconds deadline = kTimeout;

    // Signs in; sets userInfo and clockOffset. Fails with "Invalid credentials".
    QCoro::Task<void> authenticate();
    // The six raw lists, in the order of XtreamList, fetched at once. The first failure fails it.
    QCoro::Task<QList<QByteArray>> fetchRaw();
    static Catalog parseCatalog(const QString &base, const QString &user, const QString &pass,
                                const QList<QByteArray> &raw) {
        return parseXtreamCatalog(base, user, pass, raw);
    }

    QCoro::Task<std::optional<TmdbInfo>> vodInfo(QString vodId);
    QCoro::Task<std::optional<TmdbInfo>> seriesInfo(QString seriesId);
    QCoro::Task<QList<Episode>> episodes(QString seriesId);
    QCoro::Task<QList<EpgEntry>> shortEpg(QString streamId);

    QString timeshiftUrl(const QString &streamId, qint64 startMs, qint64 durationMs) const {
        return xtreamTimeshiftUrl(base, username, password, streamId, startMs, durationMs, clockOffset);
    }
    QUrl xmltvUri() const { return xtreamXmltvUrl(base, username, password); }

private:
    using Params = QList<std::pair<QString, QString>>;
    using Failures = std::shared_ptr<std::vector<std::exception_ptr>>;

    // The body of a 200 answer; "Server returned <code>" otherwise. A catalogue list may take as
    // long as it keeps sending; other requests have 30 seconds in all.
    QCoro::Task<QByteArray> _getBytes(QString action, Params extra, bool catalogue = false);
    QCoro::Task<Json> _get(QString action, Params extra = {});
    QCoro::Task<QByteArray> _list(XtreamList list, Failures failures);
};

} // namespace kv
