#pragma once
// The library cache: the raw bytes of each source's last download, kept on disk so that the next
// start can show the library at once while a quiet refresh runs; and parseAway, which moves a large
// parse off the interface loop.
//
// File: <application data>/library/<keyOf(source)>.lib, one gzip stream holding, big-endian:
// version (4 bytes, 1), blob count N (4), kind length L (1), kind (L bytes of UTF-8: "m" for a
// playlist download with one blob, "x" for an Xtream download with six), then N times a 4-byte
// length and that many bytes exactly as received. Only the user can read the folder and its files.
#include "models/media.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcorotask.h>

namespace kv {

struct CachedLibrary {
    QList<QByteArray> blobs; // in stored order
    QString kind;
    QDateTime savedAt;       // the file's last modification time
};

class CatalogCache {
public:
    // Writes the file on a worker (to a temporary file of its own, renamed into place) and
    // completes when it is in place. Saves of one key run one at a time, in call order. Never fails.
    static QCoro::Task<void> save(Source source, QString kind, QList<QByteArray> blobs);
    // The saved copy, or none when there is none or it cannot be read whole (missing, damaged,
    // truncated, larger than the decompressed cap). Never fails.
    static QCoro::Task<std::optional<CachedLibrary>> load(Source source);
    // Deletes the saved copy of one source, after any save of it still running. Never fails.
    static QCoro::Task<void> remove(Source source);
    // Deletes the cached files (temporary files are left alone); one that cannot be deleted stays and
    // the others go all the same. Never fails.
    static QCoro::Task<void> clear();
    // Total bytes of the cached files; 0 without a folder.
    static QCoro::Task<qint64> size();
    // The first 20 hexadecimal digits of SHA-1("<type>|<url>|<user>"); the password is not part.
    static QString keyOf(const Source &source);

    // The cache folder, created when missing; empty when there is none.
    static QString folder();
    // Puts the cache under another folder (tests); empty goes back to the application data folder.
    static void setBaseFolder(const QString &path);
};

// Inputs of this many bytes or more are parsed on a background worker.
inline constexpr qint64 kBackgroundParseBytes = 204800;

// Runs a parse job and records its time under `label` in the performance log, also when it fails.
// An input of kBackgroundParseBytes or more is parsed on a fresh QtConcurrent worker; a smaller one
// at once on the calling loop. The job's errors pass to the caller. The job must not touch shared
// state: give it its input by value.
QCoro::Task<CatalogPtr> parseAway(QString label, qint64 inputSize, std::function<CatalogPtr()> job);

} // namespace kv
