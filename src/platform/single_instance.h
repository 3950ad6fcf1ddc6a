#pragma once
// One running instance per user. The first start takes a lock file in the user's runtime folder
// and listens on a local socket beside it; a later start finds the lock taken, asks the first
// instance over that socket to bring its window forward, and exits. A lock left by a process that
// died (kill -9, a crash) is taken over, since its owner is no longer running.
//
//   kv::SingleInstance one;
//   if (!one.claim()) return 0;            // another instance runs and was asked to come forward
//   ... create the application object ...
//   one.listen();
//   QObject::connect(&one, &kv::SingleInstance::activationRequested, ...);
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace kv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` names the lock ("<name>.lock") and the socket ("<name>.socket"); `folder` is where
    // they live (default: the user's runtime folder, else a private folder under the temporary one).
    explicit SingleInstance(QString name = QStringLiteral("kestrovane"), QString folder = {},
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock: true for the first instance. Otherwise asks the running one to come forward
    // (waiting up to `wait` ms for it to listen, as it may be starting too) and gives false.
    bool claim(int waitMs = 3000);
    // Starts to listen for later starts; needs the application object. False when it cannot.
    bool listen();

    bool isPrimary() const { return m_primary; }
    QString lockPath() const;
    QString socketPath() const;

    // The user's runtime folder for these files (made 0700 when it is ours).
    static QString defaultFolder();

Q_SIGNALS:
    // A later start asked this instance to bring its window forward.
    void activationRequested();

private:
    void onConnection();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_primary = false;
};

} // namespace kv
