#include "store/prefs_store.h"
#include "store/prefs_file.h"
#include "system/private_files.h"
#include "util/clock.h"
#include "util/error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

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
    m_retry.setSingleShot(true);
    m_retry.setInterval(std::chrono::seconds(10));
    connect(&m_retry, &QTimer::timeout, this, &PrefsStore::startWrite);
    load();
}

PrefsStore::~PrefsStore() {
    m_watcher.disconnect(this);
    if (m_watcher.isRunning()) {
        m_watcher.waitForFinished();
        const WriteResult r = m_watcher.result();
        if (r.error.isEmpty()) m_written = std::max(m_written, r.generation);
    }
    if (m_written != m_generation) flushNow();
    // Calls still waiting in flush() are not resumed here: what awaits them may be gone already.
    m_closing = true;
    Q_EMIT writeFinished(m_lastWriteOk);
}

void PrefsStore::wakeWaiters() {
    // Resumed ones may wait again: they go on the next round's list.
    std::vector<std::coroutine_handle<>> waiting;
    waiting.swap(m_waiters);
    for (std::coroutine_handle<> h : waiting)
        h.resume();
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

void PrefsStore::removeStaleCopies() const {
    // Only this process writes the file (one instance per user), and no write is running when the
    // file is read: every temporary copy is a leftover of a write that was interrupted.
    const QFileInfo info(m_path);
    QDir dir = info.absoluteDir();
    const QStringList stale = dir.entryList({info.fileName() + QStringLiteral(".tmp-??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : stale)
        dir.remove(name);
}

void PrefsStore::load() {
    m_data = Json::object();
    m_badCopy.clear();
    removeStaleCopies();
    makePrivateFolder(QFileInfo(m_path).absolutePath());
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
    makePrivateFile(m_path);
    if (std::optional<Json> doc = prefsfile::readDocument(bytes)) {
        m_data = std::move(*doc);
        return;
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
    return prefsfile::getString(m_data, key);
}

std::optional<QStringList> PrefsStore::getStringList(const QString &key) const {
    return prefsfile::getStringList(m_data, key);
}

std::optional<qint64> PrefsStore::getInt(const QString &key) const {
    return prefsfile::getInt(m_data, key);
}

std::optional<double> PrefsStore::getDouble(const QString &key) const {
    return prefsfile::getDouble(m_data, key);
}

std::optional<bool> PrefsStore::getBool(const QString &key) const {
    return prefsfile::getBool(m_data, key);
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
    m_retry.stop(); // the write for this change is the retry
    if (m_scheduled || m_watcher.isRunning()) return;
    // Changes made in the same turn of the event loop go to disk in one write.
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &PrefsStore::startWrite, Qt::QueuedConnection);
}

void PrefsStore::startWrite() {
    m_scheduled = false;
    m_retry.stop();
    if (m_watcher.isRunning() || m_written == m_generation) return;
    const quint64 gen = m_generation;
    m_watcher.setFuture(QtConcurrent::run([path = m_path, data = m_data, gen]() {
        WriteResult r;
        r.generation = gen;
        r.error = writeFile(path, dumpJson(data));
        return r;
    }));
}

void PrefsStore::wrote(quint64 generation, const QString &error) {
    m_attempted = std::max(m_attempted, generation);
    m_lastWriteOk = error.isEmpty();
    m_lastError = error;
    if (m_lastWriteOk) {
        // Only a write that reached the disk counts: a failed one leaves its changes pending.
        m_written = std::max(m_written, generation);
        m_failures = 0;
        if (!m_trouble.isEmpty()) {
            m_trouble.clear();
            Q_EMIT saveTroubleChanged();
        }
        return;
    }
    // The first failure may pass (a moment of a full disk); one that outlasts its retry is told.
    if (++m_failures >= 2 && m_trouble.isEmpty()) {
        m_trouble = QStringLiteral("Your settings and lists could not be saved to disk (%1). They are kept "
                                   "while the application runs and saved as soon as writing works again.")
                        .arg(error);
        Q_EMIT saveTroubleChanged();
    }
}

void PrefsStore::writeDone() {
    const WriteResult r = m_watcher.result();
    wrote(r.generation, r.error);
    if (m_written != m_generation) {
        if (!m_lastWriteOk && r.generation == m_generation)
            m_retry.start(); // nothing changed since: try again a little later
        else
            startWrite();
    }
    Q_EMIT writeFinished(m_lastWriteOk);
    wakeWaiters();
}

bool PrefsStore::flushNow() {
    m_retry.stop();
    if (m_watcher.isRunning()) {
        m_watcher.waitForFinished();
        const WriteResult r = m_watcher.result();
        wrote(r.generation, r.error);
    }
    if (m_written == m_generation) return true;
    wrote(m_generation, writeFile(m_path, dumpJson(m_data)));
    return m_lastWriteOk;
}

QCoro::Task<bool> PrefsStore::flush() {
    const quint64 target = m_generation;
    bool tried = false;
    while (m_written < target) {
        if (m_closing) co_return false;
        // A write that covered the target and failed ends the wait; the first one tried again.
        if (tried && m_attempted >= target && !m_lastWriteOk) co_return false;
        if (!m_scheduled && !m_watcher.isRunning()) startWrite();
        tried = true;
        co_await NextWrite{this};
    }
    co_return true;
}

QCoro::Task<bool> PrefsStore::reload() {
    // Changes made while this waits are written first, then the file is read in the same turn of
    // the event loop as the last check: nothing can come in between.
    while (m_written != m_generation || m_watcher.isRunning()) {
        QCoro::Task<bool> flushing = flush();
        if (!co_await flushing || m_closing) co_return false;
    }
    if (m_closing) co_return false;
    load();
    // What was loaded is what the file holds.
    m_written = m_attempted = m_generation;
    co_return true;
}

QString PrefsStore::writeFile(const QString &path, const QByteArray &bytes) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    if (!makePrivateFolder(dir))
        return QStringLiteral("The preferences folder %1 could not be created.").arg(dir);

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
