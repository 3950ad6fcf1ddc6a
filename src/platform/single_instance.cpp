#include "platform/single_instance.h"
#include "system/private_files.h"
#include "util/log.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kv {

namespace {

constexpr QByteArrayView kActivate = "activate\n";

// Sends the request over a plain socket: a later start has no application object (and no event
// loop) yet, and needs none for this.
bool sendActivate(const QString &path) {
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0;
    if (ok) ok = ::send(fd, kActivate.data(), size_t(kActivate.size()), MSG_NOSIGNAL) == kActivate.size();
    ::close(fd);
    return ok;
}

} // namespace

SingleInstance::SingleInstance(QString name, QString folder, QObject *parent)
    : QObject(parent), m_name(std::move(name)),
      m_candidates(folder.isEmpty() ? candidateFolders() : QStringList{std::move(folder)}),
      m_folder(m_candidates.value(0)) {}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
    if (m_lock) m_lock->unlock();
}

QStringList SingleInstance::candidateFolders() {
    QStringList folders;
    // Qt checks the runtime folder (the user's own, 0700) and gives none when it is not fit.
    if (const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        !runtime.isEmpty())
        folders << runtime;
    folders << QDir::tempPath() + QStringLiteral("/kestrovane-") + QString::number(::geteuid());
    if (const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        !cache.isEmpty())
        folders << cache + QStringLiteral("/kestrovane-instance");
    return folders;
}

QString SingleInstance::lockPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".socket");
}

bool SingleInstance::claim(int waitMs) {
    if (m_primary) return true;
    // Only a folder nobody else can write to: another user who made it first could otherwise hold
    // the lock (or answer on the socket) in our place.
    QString chosen;
    for (const QString &folder : std::as_const(m_candidates)) {
        if (folder.isEmpty()) continue;
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QString why;
        if (isPrivateFolder(folder, PrivateFolder::makeOrRefuse, &why)) {
            chosen = folder;
            break;
        }
        qCWarning(lcPlatform).noquote() << "the one-instance folder" << folder << "is not used:" << why;
    }
    if (chosen.isEmpty()) {
        qCWarning(lcPlatform) << "no private folder for the one-instance lock; starting without it";
        return true;
    }
    m_folder = chosen;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    // Another instance runs: ask it to come forward. It may still be starting, so try for a while;
    // if it ends or gives the lock up meanwhile, this start takes its place.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (m_lock->tryLock(0)) {
            m_primary = true;
            return true;
        }
        if (sendActivate(socketPath())) {
            m_lock.reset();
            return false;
        }
        if (deadline.hasExpired()) break;
        QThread::msleep(50);
    }
    m_lock.reset();
    qCWarning(lcPlatform) << "another instance holds the one-instance lock but does not answer; starting anyway";
    return true;
}

bool SingleInstance::listen() {
    if (!m_primary) return false;
    if (m_server) return true;
    const QString path = socketPath();
    const QByteArray p = QFile::encodeName(path);
    // We hold the lock: a socket left there belongs to an instance that is gone. Anything else
    // is nothing of ours to delete.
    struct stat st {};
    QString failure;
    if (::lstat(p.constData(), &st) == 0) {
        if (S_ISSOCK(st.st_mode))
            ::unlink(p.constData());
        else
            failure = QStringLiteral("something other than a socket is there (left alone)");
    }
    if (failure.isEmpty()) {
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(path)) {
            failure = m_server->errorString();
            m_server.reset();
        }
    }
    if (!failure.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "the one-instance socket" << path << "cannot listen:" << failure
                                        << "- later starts will open a window of their own";
        // Held on, the lock would make every later start wait for an answer and end unseen.
        m_lock->unlock();
        m_lock.reset();
        m_primary = false;
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request is understood; anything else is ignored.
            while (socket->canReadLine()) {
                if (socket->readLine(64) == QByteArrayView(kActivate)) Q_EMIT activationRequested();
            }
            if (socket->bytesAvailable() > 64) socket->abort();
        });
    }
}

} // namespace kv
