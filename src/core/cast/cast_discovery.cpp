/*
 * Searches the local network for Cast devices over multicast DNS. Opens the sockets, connects each
 * socket's readyRead to a CastServiceCollector shared by all of them, and sends a PTR query for
 * the Cast service type. Then, every repeatMs until durationMs has passed, it sends the browse
 * query again and a second query for the records the collector reports missing, and finally
 * returns the devices the collector resolved.
 */
#include "cast/cast_discovery.h"
#include "cast/mdns.h"
#include "util/error.h"
#include "util/log.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QVariant>
#include <chrono>
#include <memory>
#include <vector>

namespace kv {

namespace {

// The sockets of one search: one per multicast interface (or one for a plain target).
std::vector<std::unique_ptr<QUdpSocket>> openSockets(const MdnsBrowseOptions &options) {
    std::vector<std::unique_ptr<QUdpSocket>> sockets;
    // A plain target gets one socket on any IPv4 address and a port of the system's choosing; if
    // it cannot bind, the empty list makes the search throw.
    if (!options.target.isMulticast()) {
        auto socket = std::make_unique<QUdpSocket>();
        if (socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) sockets.push_back(std::move(socket));
        return sockets;
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        // Interfaces that are down, not running, unable to multicast or loopback are skipped.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            !(flags & QNetworkInterface::CanMulticast) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
            auto socket = std::make_unique<QUdpSocket>();
            // Bound to the interface's own address on a private port, so answers come back to this
            // socket rather than to port 5353.
            if (!socket->bind(entry.ip(), 0)) continue;
            socket->setMulticastInterface(iface);
            socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(255));
            sockets.push_back(std::move(socket));
            // One socket per interface: the first IPv4 address that binds.
            break;
        }
    }
    return sockets;
}

} // namespace

QCoro::Task<QList<CastDevice>> browseCastDevices(MdnsBrowseOptions options) {
    auto sockets = openSockets(options);
    if (sockets.empty()) throw AppError(QStringLiteral("no network connection that can reach local devices"));
    auto collector = std::make_shared<CastServiceCollector>();
    for (const auto &socket : sockets) {
        QUdpSocket *s = socket.get();
        // The collector is shared so the handlers keep it alive; the socket is the connection's
        // context, so the handler goes away with its socket.
        QObject::connect(s, &QUdpSocket::readyRead, s, [s, collector] {
            while (s->hasPendingDatagrams()) {
                const QNetworkDatagram datagram = s->receiveDatagram(9000);
                collector->addPacket(datagram.data());
            }
        });
    }
    const QByteArray browse =
        buildDnsQuery({{QString::fromLatin1(kCastServiceType), DnsType::PTR}});
    // Counts sockets that wrote the whole query; a short or failed write does not count.
    auto sendAll = [&](const QByteArray &query) {
        int sent = 0;
        for (const auto &socket : sockets)
            if (socket->writeDatagram(query, options.target, options.port) == query.size()) ++sent;
        return sent;
    };
    // Only a first round that reaches no socket is fatal; later failed resends are ignored.
    if (sendAll(browse) == 0) throw AppError(QStringLiteral("the search could not be sent"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < options.durationMs) {
        // Sleeps for repeatMs or what remains, whichever is shorter: with 4000 and 1000 that is
        // about 1000 each time, the last cut to what is left; qMax keeps it at least 1 ms.
        const int wait = int(qMin<qint64>(options.repeatMs, options.durationMs - clock.elapsed()));
        auto sleep = QCoro::sleepFor(std::chrono::milliseconds(qMax(1, wait)));
        co_await sleep;
        if (clock.elapsed() >= options.durationMs) break;
        // Again, for devices that missed the first query, and for what the answers left out.
        QList<std::pair<QString, DnsType>> missing = collector->missing();
        // At most 20 questions go into one follow-up query.
        if (missing.size() > 20) missing.resize(20);
        sendAll(browse);
        if (!missing.isEmpty()) sendAll(buildDnsQuery(missing));
    }
    co_return collector->devices();
}

} // namespace kv
