#include "image_disk_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <QVariant>

Q_LOGGING_CATEGORY(lcImageStore, "kestrovane.images.store")

namespace kv {

ImageDiskStore::ImageDiskStore(QString folder, qint64 capBytes)
    : m_folder(std::move(folder)), m_cap(capBytes),
      m_connPrefix(QStringLiteral("kv_images_") + QUuid::createUuid().toString(QUuid::Id128)) {
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

ImageDiskStore::~ImageDiskStore() {
    QMutexLocker lock(&m_mutex);
    // The connections belong to the threads that opened them; removing them closes them.
    for (const QString &name : std::as_const(m_connections))
        QSqlDatabase::removeDatabase(name);
}

QString ImageDiskStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString ImageDiskStore::hashOf(const QString &address) {
    return QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString ImageDiskStore::pathOf(const QString &hash) const {
    return m_folder + u'/' + hash;
}

qint64 ImageDiskStore::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

// Called with the mutex held.
QSqlDatabase ImageDiskStore::db() {
    const QString name = m_connPrefix + u'_' + QString::number(quintptr(QThread::currentThreadId()));
    if (m_connections.contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(m_folder + QStringLiteral("/index.sqlite"));
    if (!d.open()) qCWarning(lcImageStore) << "cannot open the image index:" << d.lastError().text();
    m_connections.insert(name);
    QSqlQuery q(d);
    q.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS images (hash TEXT PRIMARY KEY, size INTEGER NOT NULL, "
                          "last_use INTEGER NOT NULL)"));
    q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS images_last_use ON images (last_use)"));
    QFile::setPermissions(d.databaseName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return d;
}

std::optional<QByteArray> ImageDiskStore::read(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d = db();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT size FROM images WHERE hash = ?"));
    q.addBindValue(hash);
    if (!q.exec() || !q.next()) return std::nullopt;
    const qint64 size = q.value(0).toLongLong();
    QFile f(pathOf(hash));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (bytes.isEmpty() || bytes.size() != size) {
        // A file that went missing or was cut short: forget it.
        QSqlQuery del(d);
        del.prepare(QStringLiteral("DELETE FROM images WHERE hash = ?"));
        del.addBindValue(hash);
        del.exec();
        QFile::remove(pathOf(hash));
        return std::nullopt;
    }
    QSqlQuery touch(d);
    touch.prepare(QStringLiteral("UPDATE images SET last_use = ? WHERE hash = ?"));
    m_lastStamp = std::max(m_lastStamp + 1, nowMs());
    touch.addBindValue(m_lastStamp);
    touch.addBindValue(hash);
    touch.exec();
    return bytes;
}

bool ImageDiskStore::write(const QString &address, const QByteArray &bytes) {
    if (bytes.isEmpty() || bytes.size() > m_cap) return false;
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSaveFile f(pathOf(hash));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        qCWarning(lcImageStore) << "cannot write an image file:" << f.errorString();
        return false;
    }
    QFile::setPermissions(pathOf(hash), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlDatabase d = db();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO images (hash, size, last_use) VALUES (?, ?, ?)"));
    m_lastStamp = std::max(m_lastStamp + 1, nowMs());
    q.addBindValue(hash);
    q.addBindValue(qint64(bytes.size()));
    q.addBindValue(m_lastStamp);
    if (!q.exec()) {
        QFile::remove(pathOf(hash));
        return false;
    }
    evictLocked(d);
    return true;
}

void ImageDiskStore::remove(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d = db();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("DELETE FROM images WHERE hash = ?"));
    q.addBindValue(hash);
    q.exec();
    QFile::remove(pathOf(hash));
}

void ImageDiskStore::evictLocked(QSqlDatabase &d) {
    QSqlQuery total(d);
    if (!total.exec(QStringLiteral("SELECT COALESCE(SUM(size), 0) FROM images")) || !total.next()) return;
    qint64 bytes = total.value(0).toLongLong();
    if (bytes <= m_cap) return;
    QSqlQuery oldest(d);
    if (!oldest.exec(QStringLiteral("SELECT hash, size FROM images ORDER BY last_use ASC"))) return;
    QStringList gone;
    while (bytes > m_cap && oldest.next()) {
        gone << oldest.value(0).toString();
        bytes -= oldest.value(1).toLongLong();
    }
    oldest.finish();
    d.transaction();
    for (const QString &hash : std::as_const(gone)) {
        QSqlQuery del(d);
        del.prepare(QStringLiteral("DELETE FROM images WHERE hash = ?"));
        del.addBindValue(hash);
        del.exec();
        QFile::remove(pathOf(hash));
    }
    d.commit();
}

qint64 ImageDiskStore::totalBytes() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d = db();
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COALESCE(SUM(size), 0) FROM images")) || !q.next()) return 0;
    return q.value(0).toLongLong();
}

int ImageDiskStore::count() {
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d = db();
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM images")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool ImageDiskStore::contains(const QString &address) {
    const QString hash = hashOf(address);
    QMutexLocker lock(&m_mutex);
    QSqlDatabase d = db();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT 1 FROM images WHERE hash = ?"));
    q.addBindValue(hash);
    return q.exec() && q.next() && QFile::exists(pathOf(hash));
}

} // namespace kv
