#pragma once
// A resolver that knows only the hosts a test gives it, so that IPv4-only, IPv6-only and
// dual-stack hosts can be played on 127.0.0.1 and ::1 (or on other 127.x addresses, which refuse).
//
//   auto resolver = std::make_shared<kv::test::FakeResolver>();
//   resolver->add("dual.test", {"127.0.0.1"}, {"::1"});
//   resolver->add("v6.test", {}, {"::1"});
//   client.setResolver(resolver);
//   ... resolver->lookups() == {"dual.test"}
//
// Unknown hosts (and hosts given to `fail`) raise HttpError(Lookup), as a failed look-up does.
// Hosts are asked for in their ASCII form: an international name arrives as "xn--...".
#include "net/http_client.h"

#include <QHash>
#include <QStringList>
#include <chrono>

namespace kv::test {

class FakeResolver final : public kv::Resolver {
public:
    // Addresses in the order the look-up gives them.
    void add(const QString &host, const QStringList &v4, const QStringList &v6 = {});
    void fail(const QString &host);
    // Every look-up waits this long first (on the event loop).
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // The hosts asked for, in order.
    QStringList lookups() const { return m_lookups; }

    QCoro::Task<Result> resolve(QString host) override;

private:
    QHash<QString, Result> m_hosts;
    QStringList m_lookups;
    std::chrono::milliseconds m_delay{0};
};

} // namespace kv::test
