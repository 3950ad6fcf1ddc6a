/*
 * Keeps one process-wide log file "app.log" in a user-only folder, guarded by a mutex, with one
 * older generation "app.log.1". initIn sets the folder and size cap, append writes one UTC-stamped
 * line per entry and rotates when the next line would pass the cap, and text returns both
 * generations oldest first. While the path is empty, append writes nothing and text returns
 * nothing.
 */
#include "util/app_log.h"
#include "util/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace kv {

namespace {

struct State {
    std::mutex lock;
    QString file; // empty: off
    qint64 maxBytes = AppLog::kMaxBytes;
};

State &state() {
    static State s;
    return s;
}

constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolderMode = kFileMode | QFileDevice::ExeOwner;

QString previousOf(const QString &file) {
    return file + QStringLiteral(".1");
}

QString readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

void AppLog::init() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) {
        close();
        return;
    }
    initIn(dir);
}

void AppLog::initIn(const QString &folder, qint64 maxBytes) {
    State &s = state();
    std::lock_guard guard(s.lock);
    s.file.clear();
    s.maxBytes = maxBytes;
    // The path was cleared first, so any failure here leaves logging off.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFile::setPermissions(folder, kFolderMode)) return;
    const QString file = QDir(folder).filePath(QStringLiteral("app.log"));
    for (const QString &existing : {file, previousOf(file)})
        if (QFile::exists(existing) && !QFile::setPermissions(existing, kFileMode)) return;
    s.file = file;
}

void AppLog::close() {
    State &s = state();
    std::lock_guard guard(s.lock);
    s.file.clear();
}

void AppLog::append(const QString &entry) {
    // The entry is cut before line breaks become " | ", and "\r\n" is replaced first so it yields
    // one separator, not two.
    QString text = entry.left(kMaxEntryChars);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    text.replace(u'\n', QStringLiteral(" | "));
    text.replace(u'\r', QStringLiteral(" | "));
    const QByteArray line =
        (clock().now().toUTC().toString(Qt::ISODateWithMs) + u' ' + text + u'\n').toUtf8();

    State &s = state();
    std::lock_guard guard(s.lock);
    if (s.file.isEmpty()) return;
    const qint64 size = QFileInfo(s.file).size();
    if (size > 0 && size + line.size() > s.maxBytes) {
        const QString previous = previousOf(s.file);
        QFile::remove(previous);
        // When the rename fails, the current file is deleted so the log still stays near the cap.
        if (!QFile::rename(s.file, previous)) QFile::remove(s.file);
    }
    QFile f(s.file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, kFileMode)) return;
    f.write(line);
}

QString AppLog::text() {
    State &s = state();
    std::lock_guard guard(s.lock);
    if (s.file.isEmpty()) return {};
    // The older generation comes first so the text reads in time order.
    return readAll(previousOf(s.file)) + readAll(s.file);
}

QString AppLog::path() {
    State &s = state();
    std::lock_guard guard(s.lock);
    return s.file;
}

} // namespace kv
