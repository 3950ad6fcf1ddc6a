#pragma once
// The IPv4 ranges of home and office networks (10/8, 172.16/12, 192.168/16).
#include <QHostAddress>
#include <utility>

namespace kv {

inline bool inPrivateIPv4Range(const QHostAddress &a) {
    static const std::pair<QHostAddress, int> ranges[] = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
    };
    for (const auto &range : ranges)
        if (a.isInSubnet(range)) return true;
    return false;
}

} // namespace kv
