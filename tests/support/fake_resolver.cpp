/*
 * Answers look-ups from a table keyed by the lower-cased host, so matching ignores case and a
 * later add replaces an earlier one.
 */
#include "support/fake_resolver.h"

#include <QCoroTimer>
#include <QTimer>

namespace kv::test {

void FakeResolver::add(const QString &host, const QStringList &v4, const QStringList &v6) {
    m_hosts.insert(host.toLower(), Result{v4, v6});
}

void FakeResolver::fail(const QString &host) { m_hosts.remove(host.toLower()); }

QCoro::Task<Resolver::Result> FakeResolver::resolve(QString host) {
    // Every request is logged as given, failing ones included, before any delay.
    m_lookups << host;
    if (m_delay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(m_delay);
        co_await timer;
    }
    const auto it = m_hosts.constFind(host.toLower());
    if (it == m_hosts.constEnd())
        throw HttpError(HttpError::Kind::Lookup, QStringLiteral("Failed host lookup: '%1'").arg(host));
    co_return *it;
}

} // namespace kv::test
