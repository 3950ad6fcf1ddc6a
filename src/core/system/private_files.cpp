/*
 * Makes and checks folders and files so that only the owning user can reach them, using POSIX
 * calls on the locally encoded path. openPrivateFolder may create the folder, then opens it
 * without following links and checks the open descriptor for type, owner and mode. isPrivateFolder
 * runs the same check and closes the descriptor.
 */
#include "system/private_files.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

bool makePrivateFolder(const QString &path) {
    if (path.isEmpty() || !QDir().mkpath(path)) return false;
    // chmod sets the mode exactly, so the umask that mkpath applied has no effect on the result.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool makePrivateFile(const QString &path) {
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

int openPrivateFolder(const QString &path, PrivateFolder how, QString *why) {
    auto refuse = [why](const QString &reason) {
        if (why) *why = reason;
        return -1;
    };
    if (path.isEmpty()) return refuse(QStringLiteral("no folder"));
    const QByteArray p = QFile::encodeName(path);
    // EEXIST is not a failure: an existing folder goes on to the same checks as a new one.
    if (how != PrivateFolder::existing && ::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(QStringLiteral("it cannot be made: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // No link is followed: the folder is opened and then looked at, so nothing can be swapped in
    // between the look and the use.
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // These are the errors open gives for a link under O_NOFOLLOW or a non-folder under
        // O_DIRECTORY.
        if (error == ELOOP || error == ENOTDIR) return refuse(QStringLiteral("it is a link or not a folder"));
        return refuse(QStringLiteral("it cannot be opened: ") + QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat st {};
    QString reason;
    // The checks run on the descriptor, not the path. A mode with any group or other bits, e.g.
    // 0755, is refused unless how is makeOrMend and fchmod to 0700 succeeds; the refusal shows the
    // mode as four octal digits.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        reason = QStringLiteral("it is not a folder");
    else if (st.st_uid != ::geteuid())
        reason = QStringLiteral("it belongs to another user (uid %1)").arg(st.st_uid);
    else if ((st.st_mode & 0077) != 0 && (how != PrivateFolder::makeOrMend || ::fchmod(fd, 0700) != 0))
        reason = QStringLiteral("it is open to others (mode %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (!reason.isEmpty()) {
        ::close(fd);
        return refuse(reason);
    }
    return fd;
}

bool isPrivateFolder(const QString &path, PrivateFolder how, QString *why) {
    const int fd = openPrivateFolder(path, how, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace kv
