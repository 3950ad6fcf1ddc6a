#pragma once
// The pairing server: a small HTTP/1.1 server on the home network that serves the page of
// pairing_page.h, guarded by a four-digit PIN, for as long as the pairing screen is open (at most
// its lifetime). Every accepted form becomes a Source on the session's `sources` signal.
//
// It is the application's only listening socket, so it is strict: it listens on one private
// address only, reads at most 8 KiB of request head and 16,384 bytes of body, drops a connection
// that stays silent, serves a few connections at once (more are closed at once) and closes every
// connection after its answer. Wrong PINs lock it after five: a try is reserved when a form's head
// arrives (tries made plus tries pending stay at most five) and settled once its body is read, so
// however many requests overlap, no more than five PINs are ever checked.
#include "models/media.h"
#include "pairing/pairing_page.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

class QTcpServer;
class QTimer;

namespace kv {

struct PairingLimits {
    static constexpr qsizetype maxHead = 8 * 1024;
    static constexpr qsizetype maxBody = 16384;
    static constexpr int maxConnections = 8;
    static constexpr std::chrono::milliseconds idle{10000};
};

// The address to share, from the IPv4 addresses of the network interfaces in the system's order:
// the first in a private range (192.168.0.0/16, 10.0.0.0/8, 172.16.0.0/12). Public, loopback and
// link-local addresses are never chosen; nullopt when none is private.
std::optional<QString> choosePairingAddress(const QStringList &addresses);
// The same over the interfaces of this machine that are up (nullopt when listing them fails).
std::optional<QString> localPairingAddress();

class PairingConnection;
class PairingSession;

// Opens the server on `host` (else the chosen local address) for `lifetime`. Completes with none
// when there is no home-network address; throws AppError when the server cannot listen. The
// session closes itself at the end of the lifetime; dropping the last reference closes it too.
QCoro::Task<std::shared_ptr<PairingSession>> startPairing(
    std::optional<QString> host = std::nullopt,
    std::chrono::milliseconds lifetime = std::chrono::milliseconds(600000));

class PairingSession : public QObject {
    Q_OBJECT
public:
    ~PairingSession() override;

    // "http://", the address, ":" and the port.
    QString address() const { return m_address; }
    QString pin() const { return m_pin; }
    quint16 port() const { return m_port; }
    // When the lifetime ends.
    QDeadlineTimer deadline() const { return m_deadline; }
    bool isClosed() const { return m_closed; }
    // True when the lifetime ended (rather than a call of close()).
    bool expired() const { return m_expired; }
    int wrongPins() const { return m_wrongPins; }
    int pendingTries() const { return m_pendingTries; }
    int connectionCount() const { return int(m_connections.size()); }

    // Stops the server at once (open connections are dropped) and ends the stream; once only.
    void close();

Q_SIGNALS:
    // One accepted form, delivered from the event loop (never from inside the request's handler);
    // nothing arrives after close().
    void sources(const kv::Source &source);
    // The server stopped: close() or the end of the lifetime.
    void closed();

private:
    friend class PairingConnection;
    friend QCoro::Task<std::shared_ptr<PairingSession>> startPairing(std::optional<QString>,
                                                                    std::chrono::milliseconds);
    PairingSession(QString pin, std::chrono::milliseconds lifetime);
    void listen(const QString &host);
    void accept();
    void forget(PairingConnection *connection);

    // The lock, for the connections.
    bool reserveTry();
    void releaseTry();
    bool locked() const { return m_wrongPins >= kPairingMaxTries; }
    void deliver(const Source &source);

    QTcpServer *m_server = nullptr;
    QTimer *m_expiry = nullptr;
    QSet<PairingConnection *> m_connections;
    QString m_address, m_pin;
    quint16 m_port = 0;
    QDeadlineTimer m_deadline;
    int m_wrongPins = 0;
    int m_pendingTries = 0;
    bool m_closed = false;
    bool m_expired = false;
};

// A four-digit PIN from 1000 to 9999, from the system's secure random source.
QString newPairingPin();

} // namespace kv
