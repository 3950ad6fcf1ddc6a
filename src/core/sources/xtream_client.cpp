/*
 * Sends requests to the provider's player_api.php and turns the answers into the parsed types of
 * xtream_parse. Every request goes through _getBytes, which builds the address from base, username
 * and password, applies the time limits and returns the body of a 200 answer. _get adds JSON
 * parsing on top of it. authenticate stores userInfo and clockOffset on the client, and
 * timeshiftUrl later reads clockOffset. fetchRaw starts one _list task per XtreamList and collects
 * their failures in a shared vector.
 */
#include "sources/xtream_client.h"

#include "net/net_config.h"

namespace kv {

XtreamClient::XtreamClient(const QString &serverAddress, QString user, QString pass, HttpClient *http)
    : base(xtreamBase(serverAddress)), username(std::move(user)), password(std::move(pass)),
      client(http ? http : &appHttp()) {}

QCoro::Task<QByteArray> XtreamClient::_getBytes(QString action, Params extra, bool catalogue) {
    HttpRequest req;
    req.url = xtreamApiUrl(base, username, password, action, extra);
    req.headers = NetConfig::headers();
    if (catalogue) {
        // A server that does not start to answer, or stops sending, runs out of time early.
        req.headTimeout = timeout;
        req.idleTimeout = timeout;
    }
    // Every answer is complete within the deadline: a server that trickles a byte now and then
    // cannot hold a load forever.
    req.totalTimeout = catalogue ? deadline : std::min(timeout, deadline);
    const HttpResponse r = co_await client->fetch(std::move(req));
    if (r.status != 200) throw AppError(QStringLiteral("Server returned ") + QString::number(r.status));
    co_return r.body;
}

QCoro::Task<Json> XtreamClient::_get(QString action, Params extra) {
    const QByteArray body = co_await _getBytes(std::move(action), std::move(extra));
    co_return parseXtreamJson(body);
}

QCoro::Task<void> XtreamClient::authenticate() {
    // An empty action makes xtreamApiUrl leave out the action parameter, so only username and
    // password are sent.
    const Json answer = co_await _get(QString());
    const Json *user = answer.is_object() && answer.contains("user_info") ? &answer["user_info"] : nullptr;
    if (!user || !user->is_object() || !user->contains("auth") || jsonText((*user)["auth"]) != u"1")
        throw AppError(QStringLiteral("Invalid credentials"));
    userInfo = AccountInfo::fromUserInfo(*user);
    // A missing server_info passes a null Json, which serverClockOffset reads as an offset of 0.
    clockOffset = serverClockOffset(answer.contains("server_info") ? answer["server_info"] : Json());
}

QCoro::Task<QByteArray> XtreamClient::_list(XtreamList list, Failures failures) {
    try {
        // The failure is recorded rather than thrown, so the other lists keep loading; the empty
        // body holds this list's place.
        co_return co_await _getBytes(QString::fromLatin1(xtreamAction(list)), {}, true);
    } catch (...) {
        failures->push_back(std::current_exception());
        co_return QByteArray();
    }
}

QCoro::Task<QList<QByteArray>> XtreamClient::fetchRaw() {
    // All six start at once; the failure that happened first is the one reported.
    auto failures = std::make_shared<std::vector<std::exception_ptr>>();
    std::vector<QCoro::Task<QByteArray>> running;
    // Every task is created before any is awaited.
    for (int i = 0; i < kXtreamListCount; ++i) running.push_back(_list(XtreamList(i), failures));
    QList<QByteArray> out;
    // Awaiting in creation order keeps out in XtreamList order.
    for (auto &t : running) out.append(co_await std::move(t));
    if (!failures->empty()) std::rethrow_exception(failures->front());
    co_return out;
}

QCoro::Task<std::optional<TmdbInfo>> XtreamClient::vodInfo(QString vodId) {
    Params params;
    params.append({QStringLiteral("vod_id"), vodId});
    const Json answer = co_await _get(QStringLiteral("get_vod_info"), params);
    co_return parseXtreamInfo(answer);
}

QCoro::Task<std::optional<TmdbInfo>> XtreamClient::seriesInfo(QString seriesId) {
    Params params;
    params.append({QStringLiteral("series_id"), seriesId});
    // The same request as in episodes, read for details instead.
    const Json answer = co_await _get(QStringLiteral("get_series_info"), params);
    co_return parseXtreamInfo(answer);
}

QCoro::Task<QList<Episode>> XtreamClient::episodes(QString seriesId) {
    Params params;
    params.append({QStringLiteral("series_id"), seriesId});
    const Json answer = co_await _get(QStringLiteral("get_series_info"), params);
    co_return parseXtreamEpisodes(base, username, password, answer);
}

QCoro::Task<QList<EpgEntry>> XtreamClient::shortEpg(QString streamId) {
    Params params;
    params.append({QStringLiteral("stream_id"), streamId});
    params.append({QStringLiteral("limit"), QStringLiteral("3")});
    const Json answer = co_await _get(QStringLiteral("get_short_epg"), params);
    co_return parseShortEpg(answer);
}

} // namespace kv
