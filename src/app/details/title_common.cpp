#include "title_common.h"

#include "playback/watch_page_rules.h"
#include "platform/browser_launcher.h"

#include <QUrlQuery>

namespace kv::titles {

std::optional<QString> ratingText(const std::optional<TmdbInfo> &info, const MediaItem &item) {
    return ratingLabel(info, item);
}

std::optional<QString> description(const std::optional<TmdbInfo> &info, const MediaItem &item) {
    return descriptionOf(info, item);
}

std::optional<QString> joined(const QStringList &parts, const QString &separator) {
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty()) kept << p.trimmed();
    if (kept.isEmpty()) return std::nullopt;
    return kept.join(separator);
}

QUrl trailerAddress(const QString &key) {
    const QString k = key.trimmed();
    if (k.isEmpty()) return {};
    QUrl url(QStringLiteral("https://www.youtube.com/watch"));
    // Every character outside the unreserved set is encoded, so the key can only ever be the
    // value of `v` (no "&", "#" or "/" can add parameters or change the path).
    url.setQuery(QStringLiteral("v=") + QString::fromLatin1(QUrl::toPercentEncoding(k)), QUrl::StrictMode);
    return url;
}

bool openInBrowser(const QUrl &address) {
    return BrowserLauncher::current().open(address);
}

} // namespace kv::titles
