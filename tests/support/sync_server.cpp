#include "support/sync_server.h"

#include "util/json.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace kv::test {

namespace {

quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QByteArray headerOf(const kv::RawHeaders &headers, QByteArrayView name) {
    for (const auto &[n, v] : headers)
        if (QByteArrayView(n).compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

QByteArray dechunk(const QByteArray &in) {
    QByteArray out;
    qsizetype at = 0;
    while (at < in.size()) {
        const qsizetype eol = in.indexOf("\r\n", at);
        if (eol < 0) break;
        bool ok = false;
        const qsizetype n = in.mid(at, eol - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || n == 0) break;
        out += in.mid(eol + 2, n);
        at = eol + 2 + n + 2;
    }
    return out;
}

} // namespace

ForwardedAnswer forward(quint16 port, const QByteArray &method, const QByteArray &target,
                        const kv::RawHeaders &headers, const QByteArray &body) {
    ForwardedAnswer out;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000)) return out;
    QByteArray req = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                     "\r\nConnection: close\r\n";
    for (const auto &[n, v] : headers) {
        const QByteArray lower = n.toLower();
        if (lower == "host" || lower == "connection" || lower == "content-length" || lower == "transfer-encoding" ||
            lower == "expect" || lower == "accept-encoding")
            continue;
        req += n + ": " + v + "\r\n";
    }
    if (!body.isEmpty() || method == "PUT" || method == "POST" || method == "DELETE")
        req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    req += "\r\n";
    s.write(req + body);
    QByteArray data;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(int(deadline.remainingTime()))) break;
        data += s.readAll();
    }
    data += s.readAll();
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0) return out;
    const QList<QByteArray> lines = data.left(end).split('\n');
    out.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) out.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    out.body = data.mid(end + 4);
    if (headerOf(out.headers, "Transfer-Encoding").toLower().contains("chunked")) out.body = dechunk(out.body);
    const QByteArray length = headerOf(out.headers, "Content-Length");
    if (!length.isEmpty()) out.body.truncate(length.toLongLong());
    return out;
}

QString SyncServerProcess::program() {
#ifdef KV_SYNC_SERVER
    return QStringLiteral(KV_SYNC_SERVER);
#else
    return qEnvironmentVariable("KV_SYNC_SERVER");
#endif
}

SyncServerProcess::SyncServerProcess(const QString &registration) {
    const QString exe = program();
    if (exe.isEmpty()) {
        m_failure = QStringLiteral("This build has no sync server program.");
        return;
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    for (int attempt = 0; attempt < 3 && !m_ok; ++attempt) {
        m_port = freePort();
        QStringList args = {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                            QStringLiteral("--data"), m_dir.filePath(QStringLiteral("sync-%1.sqlite").arg(attempt))};
        if (!registration.isEmpty()) args << QStringLiteral("--registration") << registration;
        m_process.start(exe, args);
        if (!m_process.waitForStarted(10000)) {
            m_failure = m_process.errorString();
            continue;
        }
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            const ForwardedAnswer a = forward(m_port, "GET", "/api/health", {}, {});
            if (a.status == 200) {
                m_ok = true;
                break;
            }
            m_process.waitForFinished(50);
        }
        if (!m_ok) {
            m_failure = QString::fromUtf8(m_process.readAll());
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

SyncServerProcess::~SyncServerProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

SyncProxy::SyncProxy(const SyncServerProcess &server) : m_port(server.port()) {
    m_web.setFallback([this](const RecordedRequest &r) { return answer(r); });
}

Reply SyncProxy::answer(const RecordedRequest &r) {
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
    const QString key = isWrite ? r.path.mid(10) : QString();
    if (isWrite && contested.contains(key) && (fault == Fault::conflictAlways || fault == Fault::rival)) {
        const ForwardedAnswer all = forward(m_port, "GET", "/api/data", r.headers, {});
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
        forward(m_port, "PUT", r.target, r.headers, dumpJson(rival));
        contested.remove(key); // one rival write per key
    }
    if (isWrite) ++m_writes[key];
    const ForwardedAnswer a = forward(m_port, r.method, r.target, r.headers, r.body);
    QByteArray body = a.body;
    if (fault == Fault::lose && r.method == "GET" && r.path == u"/api/data") {
        Json doc = Json::parse(body.toStdString());
        for (const QString &k : lost) doc["items"].erase(toStd(k));
        body = dumpJson(doc);
    }
    Reply reply = Reply::status(a.status ? a.status : 502, body);
    const QByteArray type = headerOf(a.headers, "Content-Type");
    if (!type.isEmpty()) reply.withHeader("Content-Type", type);
    if (fault == Fault::stall && body.size() > 1) reply.stallAfterBytes(std::min<qint64>(8, body.size() - 1));
    return reply;
}

} // namespace kv::test
