#include "system/private_files.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace kv {

bool makePrivateFolder(const QString &path) {
    if (path.isEmpty() || !QDir().mkpath(path)) return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool makePrivateFile(const QString &path) {
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace kv
