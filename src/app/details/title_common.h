#pragma once
// What the film and series pages show alike: the rating of the hero, the description, the trailer
// address and the hand-over of an address to the system browser.
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace kv::titles {

// "★ " and the details' vote average with one decimal when the details carry one, else the item's
// own rating text; none when that reads "0" or "0.0" or there is none.
std::optional<QString> ratingText(const std::optional<TmdbInfo> &info, const MediaItem &item);
// The details' overview when it is not blank, else the item's plot (none when neither).
std::optional<QString> description(const std::optional<TmdbInfo> &info, const MediaItem &item);
// The parts that are not blank, trimmed and joined by `separator`; none when no part is left.
std::optional<QString> joined(const QStringList &parts, const QString &separator);
// The video site's watch page of a trailer key, the key percent-encoded as the query value
// `v`; an empty address for a blank key.
QUrl trailerAddress(const QString &key);
// Hands an http or https address with a host to the browser launcher in use (the default
// browser); any other address is refused. False when refused or when the browser failed.
bool openInBrowser(const QUrl &address);

} // namespace kv::titles
