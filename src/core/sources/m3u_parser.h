#pragma once
// Turns the text of an M3U playlist into a Catalog of live channels and films, and merges the
// catalogues of several playlists into one. Pure computation: no input or output.
#include "models/media.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kv {

// Parses playlist text. Never fails: odd lines are ignored.
Catalog parseM3u(const QString &text);

// The same on UTF-8 bytes; malformed sequences become U+FFFD in the texts they fall in.
Catalog parseM3uUtf8(QByteArrayView utf8);

// The same, on several threads: the bytes are cut into pieces where an entry starts with no entry
// open before it (an #EXTINF line after a stream address), the pieces are parsed in parallel on
// the thread pool and joined in order. The result is the same as parseM3uUtf8's, ids and running
// numbers included. The pieces are cut at the first such place at or after each offset of
// cutNear; without offsets, by size.
Catalog parseM3uUtf8Parallel(QByteArrayView utf8, const QList<qsizetype> &cutNear = {});

// From this size on, m3uParseJob parses on several threads; pieces are at least kM3uPieceBytes.
inline constexpr qsizetype kM3uParallelFrom = qsizetype(8) << 20;
inline constexpr qsizetype kM3uPieceBytes = qsizetype(2) << 20;

// The job handed to a background worker: decodes the raw bytes as UTF-8 (malformed sequences
// replaced) and parses them, on several threads when they are large.
CatalogPtr m3uParseJob(const QByteArray &bytes);

// Index of the first comma outside double quotes, or -1.
qsizetype titleComma(QStringView line);

// Merges the catalogues of the playlists of one source, in the order of the source's address
// list. A playlist that failed to load is passed as an empty catalogue, so the ids of the
// playlists after it keep their position prefix.
Catalog mergeCatalogs(const QList<CatalogPtr> &catalogs);

} // namespace kv
