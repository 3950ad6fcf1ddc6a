#pragma once
// The project's sync server for tests: the real program, started on a free loopback port with a
// throw-away SQLite file, and a small proxy in front of it that can misbehave the way a broken or
// hostile server would.
//
//   kv::test::SyncServerProcess server;            // started, answering
//   QVERIFY2(server.running(), qPrintable(server.failure()));
//   kv::test::SyncProxy proxy(server);            // forwards everything
//   proxy.fault = SyncProxy::Fault::html;         // every answer an HTML page from now on
//
// The proxy forwards each request to the server (blocking: the server is another process) and
// records what went through.
#include "support/loopback_server.h"
#include "sync_server_testing.h"

#include <QSet>
#include <QString>
#include <QTemporaryDir>

namespace kv::test {

class SyncServerProcess {
public:
    // Starts the program (from the build) on a port of its own choosing and waits for its
    // "listening on" line. `registration` is the server's registration mode (open, first or closed).
    explicit SyncServerProcess(const QString &registration = QStringLiteral("open"));

    bool running() const { return m_ok; }
    // Why it did not start: the program's own output.
    QString failure() const { return m_failure; }
    quint16 port() const { return m_server.port(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

private:
    QTemporaryDir m_dir;
    kvsync::test::ServerProcess m_server;
    bool m_ok = false;
    QString m_failure;
};

// One blocking HTTP/1.1 exchange with the server (Connection: close).
kvsync::test::Answer forward(quint16 port, const QByteArray &method, const QByteArray &target,
                             const kv::RawHeaders &headers, const QByteArray &body);

class SyncProxy {
public:
    enum class Fault {
        none,
        html,          // every answer a web page
        emptyError,    // every answer 500 without a body
        noItems,       // the fetch answers 200 with an object without "items"
        lose,          // the fetch leaves out the keys in `lost`
        conflictAlways,// every write of a key in `contested` answers 409 with the server's item
        rival,         // before the next write of a key in `contested`, another device writes `rivalValue`
        silent,        // no answer ever begins
        stall,         // the answer's head and a few bytes of its body, then nothing
    };

    explicit SyncProxy(const SyncServerProcess &server);

    QString base() const { return m_web.base(); }
    LoopbackServer &web() { return m_web; }

    Fault fault = Fault::none;
    QSet<QString> lost;      // keys of Fault::lose
    QSet<QString> contested; // keys of Fault::conflictAlways and Fault::rival
    QString rivalValue;      // a sync value text
    // Writes that reached the server, by key.
    int writes(const QString &key) const { return m_writes.value(key); }
    int requests() const { return m_web.requestCount(); }

private:
    Reply answer(const RecordedRequest &r);

    quint16 m_port;
    LoopbackServer m_web;
    QHash<QString, int> m_writes;
};

} // namespace kv::test
