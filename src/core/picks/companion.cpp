#include "picks/companion.h"
#include "net/web_address.h"
#include "util/text.h"

namespace kv {

std::optional<QUrl> pellixAddress(const QString &setting) {
    QString text = trimmed(setting);
    if (text.isEmpty()) text = QString::fromLatin1(kPellixDefaultUrl);
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!isWebAddress(url)) return std::nullopt;
    if (url.scheme() == u"https") return url;
    // Plain http only to this machine.
    if (url.host() == u"localhost" || url.host() == u"127.0.0.1") return url;
    return std::nullopt;
}

bool pellixTabVisible(const QString &pellixUrl, bool pellixTab, bool tvMode) {
    return pellixTab && !tvMode && pellixAddress(pellixUrl).has_value();
}

namespace {
int defaultPort(const QString &scheme) {
    return scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
}
} // namespace

bool pellixOwnPage(const QUrl &companion, const QUrl &link) {
    const QString scheme = link.scheme();
    if (scheme == u"about" || scheme == u"data" || scheme == u"blob") return true;
    // Only a web page can be the companion's own: another scheme on its host and port (ftp:, ws:)
    // is not one of its pages.
    if (!isWebAddress(link)) return false;
    return link.host() == companion.host() &&
           link.port(defaultPort(scheme)) == companion.port(defaultPort(companion.scheme()));
}

} // namespace kv
