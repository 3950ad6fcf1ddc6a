#pragma once
// The disk store of downloaded image bytes: one file per address, named by the SHA-256 of the
// address, in a private folder (0700, files 0600), written to a temporary name and renamed. Its
// index is an SQLite table (address hash, size, last use); beyond the size cap the least recently
// used files go first. Safe to use from any thread (each thread gets its own SQLite connection;
// the operations are serialised).
#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

class QSqlDatabase;

namespace kv {

class ImageDiskStore {
public:
    // The size cap of the application's store.
    static constexpr qint64 kDefaultCap = 256LL * 1024 * 1024;

    // `folder` is made (0700) when missing.
    ImageDiskStore(QString folder, qint64 capBytes = kDefaultCap);
    ~ImageDiskStore();
    ImageDiskStore(const ImageDiskStore &) = delete;
    ImageDiskStore &operator=(const ImageDiskStore &) = delete;

    // <cache location>/images
    static QString defaultFolder();

    // The stored bytes of an address (marked as used now), or nothing.
    std::optional<QByteArray> read(const QString &address);
    // Stores the bytes, then evicts beyond the cap. False when the store could not write.
    bool write(const QString &address, const QByteArray &bytes);
    void remove(const QString &address);

    qint64 totalBytes();
    int count();
    bool contains(const QString &address);
    QString folder() const { return m_folder; }
    qint64 cap() const { return m_cap; }

    static QString hashOf(const QString &address);

private:
    QSqlDatabase db();
    void evictLocked(QSqlDatabase &db);
    QString pathOf(const QString &hash) const;
    qint64 nowMs() const;

    QString m_folder;
    qint64 m_cap;
    QString m_connPrefix;
    QMutex m_mutex;
    QSet<QString> m_connections;
    qint64 m_lastStamp = 0;
};

} // namespace kv
