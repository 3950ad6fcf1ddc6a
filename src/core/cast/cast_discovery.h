#pragma once
// The search for Cast devices: a multicast DNS query for `_googlecast._tcp` on every network
// interface that can multicast, the answers collected for a few seconds, services that came
// without their host or port asked for again, and each resolved device given once.
//
// Our own small query over UDP rather than Avahi: it needs no daemon and no D-Bus (neither is
// certain on a desktop, and Avahi is absent from most containers), the query is sent from a
// private port so the answers come back to us alone (a "one-shot" query, RFC 6762 section 5.1:
// no need to share port 5353 with a resident responder), and the reader is tested on packet bytes.
#include "cast/cast_device.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QList>
#include <functional>

namespace kv {

// The device search the Cast controller runs; tests give their own.
using CastDiscover = std::function<QCoro::Task<QList<CastDevice>>()>;

struct MdnsBrowseOptions {
    // Where queries go: the mDNS group on each multicast interface, or (tests) one address.
    QHostAddress target = QHostAddress(QStringLiteral("224.0.0.251"));
    quint16 port = 5353;
    int durationMs = 4000;
    int repeatMs = 1000; // the query is sent again (with what is still missing) this often
};

// Browses for the options' duration; throws AppError when no socket could send a query.
QCoro::Task<QList<CastDevice>> browseCastDevices(MdnsBrowseOptions options = {});

} // namespace kv
