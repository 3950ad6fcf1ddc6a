#pragma once
// Turns the text of an M3U playlist into a Catalog of live channels and films, and merges the
// catalogues of several playlists into one. Pure computation: no input or output.
#include "models/media.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kv {

// Parses playlist text. Never fails: odd lines are ignored.
Catalog parseM3u(const QString &text);

// The same on UTF-8 bytes; malformed sequences become U+FFFD in the texts they fall in.
Catalog parseM3uUtf8(QByteArrayView utf8);

// The job handed to a background worker: decodes the raw bytes as UTF-8 (malformed sequences
// replaced) and parses them.
CatalogPtr m3uParseJob(const QByteArray &bytes);

// Index of the first comma outside double quotes, or -1.
qsizetype titleComma(QStringView line);

// Merges the catalogues of the playlists of one source, in the order of the source's address
// list. A playlist that failed to load is passed as an empty catalogue, so the ids of the
// playlists after it keep their position prefix.
Catalog mergeCatalogs(const QList<CatalogPtr> &catalogs);

} // namespace kv
