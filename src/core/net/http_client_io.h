#pragma once
// The connection side of the shared web client: how a host's addresses are chosen, the resolver
// that asks the system, the probe that reads the first bytes of an address and the connection
// report of the setup screen.
#include "net/http_client.h"
#include "net/url_peek.h"

#include <QStringList>
#include <chrono>
#include <memory>
#include <qcorotask.h>

namespace kv {

// Looks names up with the system's getaddrinfo on a small pool of worker threads, keeping the
// order the system gives.
class SystemResolver final : public Resolver {
public:
    QCoro::Task<Result> resolve(QString host) override;
};

// The addresses one connection tries, in order. `v4` are tried one after another, each with its own
// connect limit; only when there are none does the connection fall back to `others` (IPv6) and let
// the system connect to whichever answers.
struct ConnectPlan {
    QString host;
    QStringList v4;
    QStringList others;
};

// Looks the host up (an address literal needs no look-up) and orders the attempts IPv4 first.
// Raises HttpError(Lookup) "Failed host lookup: '<host>'" when the host has no address at all.
QCoro::Task<ConnectPlan> ipv4FirstConnect(Resolver &resolver, QString host);

// A new client configured like the process-wide one (same resolver, same extra CAs).
std::unique_ptr<HttpClient> makeHttpClient();

// Opens a GET of the address on a client of its own and reads the first chunk of the body. The
// limit bounds each of the three waits: the whole connect (the look-up and all the host's
// addresses together), the answer's head and the first chunk (a first chunk that does not come in
// time gives empty bytes, not an error).
// Raises HttpError on network failures and on a head that does not come in time.
QCoro::Task<UrlPeek> peekUrl(QUrl address, Headers headers, std::chrono::milliseconds limit);

// The connection report of a server address: host and port, DNS per address family, a connect to
// the first two addresses of each family, and a GET of "/". Never fails.
QCoro::Task<QString> diagnoseConnection(QString address, HttpClient &client);

// The text of a failure as the connection report shows it, with secret values masked.
QString _err(const std::exception &e);

} // namespace kv
