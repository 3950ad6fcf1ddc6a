#pragma once
// Small builders that many tests share: fixture files, sources, and the fixed instants tests stand
// at (with a ManualClock).
#include "models/media.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace kv::test {

// 2024-03-01 (a Friday) 12:00 and 20:00 UTC.
inline constexpr qint64 kNoon = 1'709'294'400'000;
inline constexpr qint64 kEvening = kNoon + 8 * 3'600'000;

// The bytes of tests/fixtures/<folder>/<name>; the run stops when the file is missing.
inline QByteArray fixture(const QString &folder, const QString &name) {
    QFile f(QStringLiteral(KV_FIXTURES_DIR "/") + folder + u'/' + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s/%s", qPrintable(folder), qPrintable(name));
    return f.readAll();
}

inline Source makeSource(const QString &name, SourceType type, const QString &url, const QString &user = {},
                         const QString &pass = {}) {
    Source s;
    s.name = name;
    s.type = type;
    s.url = url;
    s.user = user;
    s.pass = pass;
    return s;
}

inline Source m3uSource(const QString &name, const QString &url) {
    return makeSource(name, SourceType::m3u, url);
}

inline Source m3uSource(const QString &name, const QUrl &url) {
    return makeSource(name, SourceType::m3u, url.toString());
}

inline Source xtreamSource(const QString &name, const QString &url, const QString &user,
                           const QString &pass) {
    return makeSource(name, SourceType::xtream, url, user, pass);
}

} // namespace kv::test
