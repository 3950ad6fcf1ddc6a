#include "platform/single_instance.h"
#include "system/private_files.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstring>
#include <sys/socket.h>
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
      m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
    if (m_lock) m_lock->unlock();
}

QString SingleInstance::defaultFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime;
    return QDir::tempPath() + QStringLiteral("/kestrovane-") + QString::number(::getuid());
}

QString SingleInstance::lockPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".socket");
}

bool SingleInstance::claim(int waitMs) {
    if (m_primary) return true;
    if (!QDir(m_folder).exists()) makePrivateFolder(m_folder);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_primary = true;
        return true;
    }
    m_lock.reset();
    // Another instance runs: ask it to come forward. It may still be starting, so try for a while.
    const QDeadlineTimer deadline(waitMs);
    while (!sendActivate(socketPath()) && !deadline.hasExpired())
        QThread::msleep(50);
    return false;
}

bool SingleInstance::listen() {
    if (!m_primary) return false;
    if (m_server) return true;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket file left there belongs to an instance that is gone.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        m_server.reset();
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
