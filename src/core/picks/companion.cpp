#include "picks/companion.h"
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
    // Only a web page can be the companion's own: another scheme on its host and port (ftp:, ws:)
    // is not one of its pages.
    if (scheme != u"http" && scheme != u"https") return false;
    if (link.host().isEmpty()) return false;
    return link.host() == companion.host() &&
           link.port(defaultPort(scheme)) == companion.port(defaultPort(companion.scheme()));
}

} // namespace kv
