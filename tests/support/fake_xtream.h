#pragma once
// A loopback Xtream Codes server: player_api.php with a fixed account, answering sign-in, the six
// catalogue lists, details, episodes and the short guide from what the test sets. Requests with
// another user name or password get the interface's "auth": 0 answer; every request is recorded.
//
//   kv::test::FakeXtream xt("alice", "p/a?s#s%");
//   xt.setList(kv::XtreamList::Live, fixture("live_streams.json"));
//   kv::XtreamClient client(xt.serverAddress(), "alice", "p/a?s#s%");
//   kv::test::await(client.authenticate());
#include "sources/xtream_parse.h"
#include "support/loopback_server.h"

#include <QHash>

#include <initializer_list>
#include <tuple>

namespace kv::test {

class FakeXtream {
public:
    FakeXtream(QString user = QStringLiteral("alice"), QString pass = QStringLiteral("secret"));

    LoopbackServer server;
    // The address a user would type, e.g. "http://127.0.0.1:1234".
    QString serverAddress() const { return server.base(); }

    // The sign-in answer (default: an active account).
    void setSignIn(Reply reply) { m_signIn = std::move(reply); }
    void setList(XtreamList list, QByteArray json) { m_lists[int(list)] = Reply::json(std::move(json)); }
    void setList(XtreamList list, Reply reply) { m_lists[int(list)] = std::move(reply); }
    // The answer of an action whose id parameter ("vod_id", "series_id", "stream_id") has this value.
    void setAnswer(const QString &action, const QString &id, Reply reply) { m_answers.insert(action + u'/' + id, std::move(reply)); }
    // The account's XMLTV guide at xmltv.php (default: 404, no guide).
    void setGuide(Reply reply) { m_guide = std::move(reply); }

    // Requests for an action (empty: sign-in), and those with the right account.
    int count(const QString &action) const;
    QList<RecordedRequest> requestsFor(const QString &action) const;
    int wrongAccount() const { return m_wrongAccount; }

private:
    Reply answer(const RecordedRequest &r);
    Reply guide(const RecordedRequest &r);

    QString m_user, m_pass;
    Reply m_guide = Reply::status(404);
    Reply m_signIn;
    Reply m_lists[kXtreamListCount];
    QHash<QString, Reply> m_answers;
    int m_wrongAccount = 0;
};

// The body of a short-guide answer (get_short_epg): titles as the provider sends them (base64),
// start and stop in milliseconds since the epoch.
inline QByteArray shortEpg(std::initializer_list<std::tuple<const char *, qint64, qint64>> entries) {
    QByteArray out = "{\"epg_listings\":[";
    bool first = true;
    for (const auto &[title, start, stop] : entries) {
        out += QByteArray(first ? "" : ",") + "{\"title\":\"" + QByteArray(title).toBase64() +
               "\",\"start_timestamp\":\"" + QByteArray::number(start / 1000) + "\",\"stop_timestamp\":\"" +
               QByteArray::number(stop / 1000) + "\"}";
        first = false;
    }
    return out + "]}";
}

} // namespace kv::test
