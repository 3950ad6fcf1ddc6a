/*
 * Serves a fake Xtream panel: answer handles player_api.php after checking the fixed account, and
 * guide serves xmltv.php. Both count wrong-account requests. Lists default to an empty array, and
 * unmatched actions also get one.
 */
#include "support/fake_xtream.h"

namespace kv::test {

FakeXtream::FakeXtream(QString user, QString pass) : m_user(std::move(user)), m_pass(std::move(pass)) {
    m_signIn = Reply::json(R"({"user_info":{"auth":1,"status":"Active","exp_date":null,"is_trial":"0",)"
                           R"("active_cons":"0","max_connections":"1"},"server_info":{"timestamp_now":0}})");
    for (auto &l : m_lists) l = Reply::json("[]");
    server.route(QStringLiteral("/player_api.php"), [this](const RecordedRequest &r) { return answer(r); });
    server.route(QStringLiteral("/xmltv.php"), [this](const RecordedRequest &r) { return guide(r); });
}

Reply FakeXtream::guide(const RecordedRequest &r) {
    if (r.queryItem(QStringLiteral("username")) != m_user || r.queryItem(QStringLiteral("password")) != m_pass) {
        ++m_wrongAccount;
        return Reply::status(401);
    }
    return m_guide;
}

Reply FakeXtream::answer(const RecordedRequest &r) {
    // Non-GET requests get 405 before the account check and are not counted as wrong-account
    // requests.
    if (r.method != "GET") return Reply::status(405);
    if (r.queryItem(QStringLiteral("username")) != m_user || r.queryItem(QStringLiteral("password")) != m_pass) {
        ++m_wrongAccount;
        return Reply::json(R"({"user_info":{"auth":0}})");
    }
    const QString action = r.queryItem(QStringLiteral("action"));
    // A request without an action is the sign-in.
    if (action.isEmpty()) return m_signIn;
    for (int i = 0; i < kXtreamListCount; ++i) {
        if (action == QLatin1String(xtreamAction(XtreamList(i)))) return m_lists[i];
    }
    // The id parameters are tried in this order, and the first one with an answer stored under
    // "action/id" wins.
    for (const char *idName : {"vod_id", "series_id", "stream_id"}) {
        const QString id = r.queryItem(QLatin1String(idName));
        if (!id.isNull()) {
            auto it = m_answers.constFind(action + u'/' + id);
            if (it != m_answers.constEnd()) return *it;
        }
    }
    return Reply::json("[]");
}

QList<RecordedRequest> FakeXtream::requestsFor(const QString &action) const {
    QList<RecordedRequest> out;
    // Requests are matched by action only, whatever account they carry.
    for (const RecordedRequest &r : server.requests()) {
        if (r.path == u"/player_api.php" && r.queryItem(QStringLiteral("action")) == action) out.append(r);
    }
    return out;
}

int FakeXtream::count(const QString &action) const { return int(requestsFor(action).size()); }

} // namespace kv::test
