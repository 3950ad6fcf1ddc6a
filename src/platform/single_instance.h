#pragma once
// One running instance per user. The first start takes a lock file in a folder that is the user's
// alone and listens on a local socket beside it; a later start finds the lock taken, asks the first
// instance over that socket to bring its window forward, and exits. A lock left by a process that
// died (kill -9, a crash) is taken over, since its owner is no longer running.
//
// Nobody else can keep the application from starting: a folder that belongs to another user, is
// open to others or is a link is not used (the next candidate is, else the application starts
// without the lock), and a start whose running instance does not answer starts normally too.
//
//   kv::SingleInstance one;
//   if (!one.claim()) return 0;            // another instance runs and was asked to come forward
//   ... create the application object ...
//   one.listen();
//   QObject::connect(&one, &kv::SingleInstance::activationRequested, ...);
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;

namespace kv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` names the lock ("<name>.lock") and the socket ("<name>.socket"); `folder` is where
    // they live (default: the first private one of candidateFolders()).
    explicit SingleInstance(QString name = QStringLiteral("kestrovane"), QString folder = {},
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this start goes on: it took the lock (isPrimary), or no private folder could hold
    // the lock, or the instance holding it did not answer within `waitMs` (it may be starting
    // too, so it is asked again until then); each of the last two is logged. False when the
    // running instance was asked to come forward: this start ends.
    bool claim(int waitMs = 3000);
    // Starts to listen for later starts; needs the application object. False when it cannot: then
    // it logs why and lets the lock go, so that later starts open a window of their own instead
    // of waiting for an answer that never comes. A socket left at the path by an instance that is
    // gone is replaced; anything else found there is left alone.
    bool listen();

    bool isPrimary() const { return m_primary; }
    // The folder chosen by claim() (before it: the first candidate).
    QString folder() const { return m_folder; }
    QString lockPath() const;
    QString socketPath() const;

    // Where the lock may live, in order: the user's runtime folder, "kestrovane-<uid>" in the
    // temporary folder, "kestrovane-instance" in the user's cache folder. A candidate is used only
    // when it is the user's own with mode 0700 (it is made so when missing).
    static QStringList candidateFolders();

Q_SIGNALS:
    // A later start asked this instance to bring its window forward.
    void activationRequested();

private:
    void onConnection();

    QString m_name;
    QStringList m_candidates;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_primary = false;
};

} // namespace kv
