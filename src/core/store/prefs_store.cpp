#include "store/prefs_store.h"
#include "util/clock.h"
#include "util/error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroSignal>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

std::string key8(const QString &k) { return k.toStdString(); }

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Writes all bytes to a descriptor, going on after short writes and interruptions.
bool writeAll(int fd, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A copy of a file that the user alone can read; false when it could not be made.
bool writePrivateCopy(const QString &path, const QByteArray &bytes) {
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes.constData(), bytes.size());
    ::close(fd);
    return ok;
}

} // namespace

PrefsStore::PrefsStore(QString filePath, QObject *parent) : QObject(parent), m_path(std::move(filePath)) {
    connect(&m_watcher, &QFutureWatcher<WriteResult>::finished, this, &PrefsStore::writeDone);
    load();
}

PrefsStore::~PrefsStore() {
    m_watcher.disconnect(this);
    if (m_watcher.isRunning()) {
        m_watcher.waitForFinished();
        const WriteResult r = m_watcher.result();
        if (r.error.isEmpty()) m_written = r.generation;
    }
    if (m_written != m_generation) flushNow();
}

QString PrefsStore::defaultPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config/kestrovane");
    return dir + QStringLiteral("/preferences.json");
}

PrefsStore &PrefsStore::instance() {
    // Never deleted: state objects that live for the whole process hold on to it. What is still
    // pending is written when the application object goes away.
    static PrefsStore *store = [] {
        auto *s = new PrefsStore(defaultPath());
        qAddPostRoutine([] { instance().flushNow(); });
        return s;
    }();
    return *store;
}

void PrefsStore::load() {
    m_data = Json::object();
    m_badCopy.clear();
    QFile f(m_path);
    if (!f.exists()) return;
    const QString stamp = clock().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString aside = m_path + QStringLiteral(".bad-") + stamp;
    if (!f.open(QIODevice::ReadOnly)) {
        // Move it out of the way rather than overwrite what could not be read.
        m_lastError = QStringLiteral("The preferences file could not be read: %1").arg(f.errorString());
        if (QFile::rename(m_path, aside)) m_badCopy = aside;
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    if (bytes.trimmed().isEmpty()) return;
    try {
        Json doc = parseJson(bytes);
        if (doc.is_object()) {
            m_data = std::move(doc);
            return;
        }
    } catch (const FormatError &) {
    }
    // Keep the damaged file for the user (and for support) before it is ever overwritten.
    if (writePrivateCopy(aside, bytes)) m_badCopy = aside;
    m_lastError = QStringLiteral("The preferences file was damaged; the settings start from their defaults.");
}

bool PrefsStore::contains(const QString &key) const { return m_data.contains(key8(key)); }

QStringList PrefsStore::keys() const {
    QStringList out;
    out.reserve(qsizetype(m_data.size()));
    for (auto it = m_data.begin(); it != m_data.end(); ++it) out.append(fromStd(it.key()));
    return out;
}

std::optional<Json> PrefsStore::value(const QString &key) const {
    auto it = m_data.find(key8(key));
    if (it == m_data.end()) return std::nullopt;
    return *it;
}

std::optional<QString> PrefsStore::getString(const QString &key) const {
    auto it = m_data.find(key8(key));
    if (it == m_data.end() || !it->is_string()) return std::nullopt;
    return fromStd(it->get_ref<const std::string &>());
}

std::optional<QStringList> PrefsStore::getStringList(const QString &key) const {
    auto it = m_data.find(key8(key));
    if (it == m_data.end() || !it->is_array()) return std::nullopt;
    QStringList out;
    out.reserve(qsizetype(it->size()));
    for (const auto &e : *it) {
        if (!e.is_string()) return std::nullopt;
        out.append(fromStd(e.get_ref<const std::string &>()));
    }
    return out;
}

std::optional<qint64> PrefsStore::getInt(const QString &key) const {
    auto it = m_data.find(key8(key));
    if (it == m_data.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

std::optional<double> PrefsStore::getDouble(const QString &key) const {
    auto it = m_data.find(key8(key));
    if (it == m_data.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::optional<bool> PrefsStore::getBool(const QString &key) const {
    auto it = m_data.find(key8(key));
    if (it == m_data.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

void PrefsStore::setString(const QString &key, const QString &value) { setValue(key, toStd(value)); }

void PrefsStore::setStringList(const QString &key, const QStringList &value) {
    Json a = Json::array();
    for (const auto &s : value) a.push_back(toStd(s));
    setValue(key, a);
}

void PrefsStore::setInt(const QString &key, qint64 value) { setValue(key, std::int64_t(value)); }

void PrefsStore::setDouble(const QString &key, double value) {
    // JSON has no room for infinities or NaN; such a value is not kept.
    if (!std::isfinite(value)) {
        remove(key);
        return;
    }
    setValue(key, value);
}

void PrefsStore::setBool(const QString &key, bool value) { setValue(key, value); }

void PrefsStore::setValue(const QString &key, const Json &value) {
    m_data[key8(key)] = value;
    touched();
}

void PrefsStore::remove(const QString &key) {
    if (m_data.erase(key8(key)) > 0) touched();
}

void PrefsStore::clear() {
    if (m_data.empty()) return;
    m_data = Json::object();
    touched();
}

void PrefsStore::touched() {
    ++m_generation;
    if (m_scheduled || m_watcher.isRunning()) return;
    // Changes made in the same turn of the event loop go to disk in one write.
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &PrefsStore::startWrite, Qt::QueuedConnection);
}

void PrefsStore::startWrite() {
    m_scheduled = false;
    if (m_watcher.isRunning() || m_written == m_generation) return;
    const quint64 gen = m_generation;
    m_watcher.setFuture(QtConcurrent::run([path = m_path, data = m_data, gen]() {
        WriteResult r;
        r.generation = gen;
        r.error = writeFile(path, dumpJson(data));
        return r;
    }));
}

void PrefsStore::writeDone() {
    const WriteResult r = m_watcher.result();
    m_written = std::max(m_written, r.generation);
    m_lastWriteOk = r.error.isEmpty();
    m_lastError = r.error;
    if (m_written != m_generation) startWrite();
    Q_EMIT writeFinished(m_lastWriteOk);
}

bool PrefsStore::flushNow() {
    if (m_watcher.isRunning()) {
        m_watcher.waitForFinished();
        const WriteResult r = m_watcher.result();
        if (r.error.isEmpty()) m_written = std::max(m_written, r.generation);
    }
    if (m_written == m_generation) return m_lastWriteOk;
    const QString err = writeFile(m_path, dumpJson(m_data));
    m_written = m_generation;
    m_lastWriteOk = err.isEmpty();
    m_lastError = err;
    return m_lastWriteOk;
}

QCoro::Task<bool> PrefsStore::flush() {
    const quint64 target = m_generation;
    while (m_written < target) {
        if (!m_scheduled && !m_watcher.isRunning()) startWrite();
        co_await qCoro(this, &PrefsStore::writeFinished);
    }
    co_return m_lastWriteOk;
}

QCoro::Task<> PrefsStore::reload() {
    co_await flush();
    load();
    // What was loaded is what the file holds.
    m_written = m_generation;
}

QString PrefsStore::writeFile(const QString &path, const QByteArray &bytes) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir)) return QStringLiteral("The preferences folder %1 could not be created.").arg(dir);

    QByteArray tmpl = QFile::encodeName(path + QStringLiteral(".tmp-XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());  // created readable and writable by the user alone
    if (fd < 0) return QStringLiteral("The preferences could not be saved: %1").arg(systemError(errno));
    ::fchmod(fd, 0600);
    bool ok = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    const int writeErr = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmpl.constData());
        return QStringLiteral("The preferences could not be saved: %1").arg(systemError(writeErr));
    }
    const QByteArray target = QFile::encodeName(path);
    if (::rename(tmpl.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return QStringLiteral("The preferences could not be saved: %1").arg(systemError(err));
    }
    // Make the rename itself durable.
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

} // namespace kv
