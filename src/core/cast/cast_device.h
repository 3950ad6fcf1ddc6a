#pragma once
// A Cast device found on the local network.
#include <QString>

namespace kv {

struct CastDevice {
    QString serviceName; // the DNS-SD instance, e.g. "Chromecast-1a2b3c"
    QString name;        // what the user sees: model and friendly name
    QString address;     // IPv4 address, dotted
    quint16 port = 8009;

    bool operator==(const CastDevice &) const = default;
};

} // namespace kv
