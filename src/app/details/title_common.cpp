#include "title_common.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace kv::titles {

std::optional<QString> ratingText(const std::optional<TmdbInfo> &info, const MediaItem &item) {
    QString text;
    if (info && info->voteAverage)
        text = QString::number(*info->voteAverage, 'f', 1);
    else if (item.rating)
        text = item.rating->trimmed();
    if (text.isEmpty() || text == u"0" || text == u"0.0") return std::nullopt;
    return QStringLiteral("★ ") + text;
}

std::optional<QString> description(const std::optional<TmdbInfo> &info, const MediaItem &item) {
    if (info && info->overview && !info->overview->trimmed().isEmpty()) return info->overview;
    if (item.plot && !item.plot->trimmed().isEmpty()) return item.plot;
    return std::nullopt;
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
    if (!address.isValid()) return false;
    const QString scheme = address.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return false;
    return QDesktopServices::openUrl(address);
}

} // namespace kv::titles
