#pragma once
// A release download server on loopback HTTPS: publishes files with their SHA-256 and a ".sig"
// signed by a key pair of its own, as the project publishes releases, and gives the matching
// UpdateAsset and download options.
#include "support/loopback_server.h"
#include "update/self_update.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kv::test {

// An Ed25519 key pair for release files.
struct ReleaseKeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
    static ReleaseKeyPair make();
    // The text of a ".sig" file for these bytes, as the signing tool writes it.
    QByteArray sign(const QByteArray &bytes) const;
    ReleaseKey key() const { return ReleaseKey::fromBytes(publicKey); }
};

// Writes a file for a test, making its folder; `executable` marks it runnable by its owner.
bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false);
// A file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

class ReleaseServer {
public:
    ReleaseServer();

    LoopbackServer &server() { return m_server; }
    const ReleaseKeyPair &keys() const { return m_keys; }
    std::shared_ptr<HttpClient> client() const { return m_client; }

    // Serves `bytes` as /dl/<name> (with `reply` as the answer's shape, its body replaced) and the
    // signature as /dl/<name>.sig. The asset carries the published size and digest.
    UpdateAsset publish(const QString &name, const QByteArray &bytes, Reply reply = Reply::bytes({}));
    // Download options that trust this server's certificate and key.
    DownloadOptions options() const;

private:
    LoopbackServer m_server;
    ReleaseKeyPair m_keys;
    std::shared_ptr<HttpClient> m_client;
};

} // namespace kv::test
