/*
 * Turns the pellixUrl setting into an address the companion tab may open, decides from it whether
 * the tab shows, tells which links the web view keeps, and writes times of day. pellixAddress is
 * the single check on the setting, and pellixTabVisible relies on it.
 */
#include "services/companion.h"
#include "util/text.h"

namespace kv {

std::optional<QUrl> pellixAddress(const QString &setting) {
    QString text = trimmed(setting);
    if (text.isEmpty()) text = QString::fromLatin1(kPellixDefaultUrl);
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme == u"https") return url;
    // Plain http passes only for a host written literally as localhost or 127.0.0.1.
    if (scheme == u"http" && (url.host() == u"localhost" || url.host() == u"127.0.0.1")) return url;
    return std::nullopt;
}

bool pellixTabVisible(const QString &pellixUrl, bool pellixTab, bool tvMode) {
    return pellixTab && !tvMode && pellixAddress(pellixUrl).has_value();
}

namespace {
int defaultPort(const QString &scheme) {
    if (scheme == u"https" || scheme == u"wss") return 443;
    if (scheme == u"http" || scheme == u"ws") return 80;
    if (scheme == u"ftp") return 21;
    return -1;
}
} // namespace

bool pellixOwnPage(const QUrl &companion, const QUrl &link) {
    const QString scheme = link.scheme();
    if (scheme == u"about" || scheme == u"data" || scheme == u"blob") return true;
    if (link.host().isEmpty()) return false;
    return link.host() == companion.host() &&
           link.port(defaultPort(scheme)) == companion.port(defaultPort(companion.scheme()));
}

QString fmtTime(const QDateTime &time, bool use24h) {
    const QTime t = time.toLocalTime().time();
    const QString mm = QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (use24h) return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(mm);
    // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(mm, t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString fmtTime(qint64 epochMs, bool use24h) {
    return fmtTime(QDateTime::fromMSecsSinceEpoch(epochMs), use24h);
}

} // namespace kv
