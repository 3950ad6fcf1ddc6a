/*
 * forward does one raw HTTP/1.1 exchange over a new TCP socket and parses the whole reply.
 * SyncServerProcess starts the server with its database in its own temporary folder. SyncProxy
 * makes answer the fallback of its loopback server, so each request reaches answer; depending on
 * `fault`, `lost` and `contested` it either makes up a broken reply or forwards the request and
 * may edit the result. Writes that reach the server are counted by key.
 */
#include "support/sync_server.h"

#include "util/json.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace kv::test {

// A failed connect within 5 s or an unparsable reply gives a default Answer.
kvsync::test::Answer forward(quint16 port, const QByteArray &method, const QByteArray &target,
                             const kv::RawHeaders &headers, const QByteArray &body) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000)) return {};
    QByteArray req = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                     "\r\nConnection: close\r\n";
    // Drops headers this request writes itself, and those about framing or encoding that would no
    // longer match the raw body sent here.
    for (const auto &[n, v] : headers) {
        const QByteArray lower = n.toLower();
        if (lower == "host" || lower == "connection" || lower == "content-length" || lower == "transfer-encoding" ||
            lower == "expect" || lower == "accept-encoding")
            continue;
        req += n + ": " + v + "\r\n";
    }
    // PUT, POST and DELETE always carry a Content-Length, 0 when there is no body.
    if (!body.isEmpty() || method == "PUT" || method == "POST" || method == "DELETE")
        req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    req += "\r\n";
    s.write(req + body);
    QByteArray data;
    // Reads until the server closes the connection or 30 s have passed in total; each wait is
    // limited to the time that is left.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(int(deadline.remainingTime()))) break;
        data += s.readAll();
    }
    // Picks up any bytes that arrived after the last wait.
    data += s.readAll();
    return kvsync::test::takeAnswer(data).value_or(kvsync::test::Answer{});
}

SyncServerProcess::SyncServerProcess(const QString &registration) {
    QStringList args = {QStringLiteral("--data"), m_dir.filePath(QStringLiteral("sync.sqlite"))};
    // An empty mode leaves the --registration flag out entirely.
    if (!registration.isEmpty()) args << QStringLiteral("--registration") << registration;
    m_ok = m_server.start(args, &m_failure);
}

SyncProxy::SyncProxy(const SyncServerProcess &server) : m_port(server.port()) {
    m_web.setFallback([this](const RecordedRequest &r) { return answer(r); });
}

Reply SyncProxy::answer(const RecordedRequest &r) {
    // html, emptyError and silent answer without contacting the server; noItems replaces only the
    // GET /api/data fetch, and other requests are forwarded.
    switch (fault) {
    case Fault::silent:
        return Reply::silent();
    case Fault::html:
        return Reply::text("<!doctype html><html><body><h1>Welcome</h1></body></html>", "text/html; charset=utf-8");
    case Fault::emptyError:
        return Reply::status(500);
    case Fault::noItems:
        if (r.method == "GET" && r.path == u"/api/data") return Reply::json(R"({"ok":true})");
        break;
    default:
        break;
    }
    const bool isWrite = r.method == "PUT" && r.path.startsWith(QLatin1String("/api/data/"));
    // The key is the path after "/api/data/" (10 characters): PUT /api/data/volume gives "volume".
    const QString key = isWrite ? r.path.mid(10) : QString();
    if (isWrite && contested.contains(key) && (fault == Fault::conflictAlways || fault == Fault::rival)) {
        // Reads the item as the server holds it now, using the client's own headers; a missing
        // item gives a null value and rev 0.
        const kvsync::test::Answer all = forward(m_port, "GET", "/api/data", r.headers, {});
        const Json items = Json::parse(all.body.toStdString()).value("items", Json::object());
        const Json item = items.value(toStd(key), Json::object());
        if (fault == Fault::conflictAlways) {
            Json conflict = Json::object();
            conflict["value"] = item.value("value", Json());
            conflict["rev"] = item.value("rev", Json(0));
            return Reply::json(dumpJson(conflict), 409);
        }
        Json rival = Json::object();
        rival["value"] = toStd(rivalValue);
        rival["base"] = item.value("rev", Json(0));
        // The rival write uses the server's current rev as its base and reaches the server before
        // the client's own write, which is forwarded below.
        forward(m_port, "PUT", r.target, r.headers, dumpJson(rival));
        contested.remove(key); // one rival write per key
    }
    // Counted before forwarding, so rejected writes count too; conflictAlways returns earlier and
    // is never counted.
    if (isWrite) ++m_writes[key];
    const kvsync::test::Answer a = forward(m_port, r.method, r.target, r.headers, r.body);
    QByteArray body = a.body;
    if (fault == Fault::lose && r.method == "GET" && r.path == u"/api/data") {
        Json doc = Json::parse(body.toStdString());
        // Erases each key in `lost` from the fetched "items" object before it is passed on.
        for (const QString &k : lost) doc["items"].erase(toStd(k));
        body = dumpJson(doc);
    }
    // An Answer without a status, as forward returns when no reply came, becomes 502.
    Reply reply = Reply::status(a.status ? a.status : 502, body);
    const QByteArray type = a.header("content-type");
    if (!type.isEmpty()) reply.withHeader("Content-Type", type);
    // Sends at most 8 body bytes and always at least one fewer than the whole: a 5-byte body
    // stalls after 4, and a 1-byte body is not stalled.
    if (fault == Fault::stall && body.size() > 1) reply.stallAfterBytes(std::min<qint64>(8, body.size() - 1));
    return reply;
}

} // namespace kv::test
