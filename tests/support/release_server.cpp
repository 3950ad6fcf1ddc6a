/*
 * Gives ReleaseServer a fresh libsodium key pair, an HTTPS loopback server and a client that
 * trusts the shared test CA. publish routes a file and its signature and builds an UpdateAsset
 * from the served URLs, size and SHA-256; options hands that same client and the public key to the
 * download code. Two small file helpers are here too.
 */
#include "support/release_server.h"

#include "net/http_client.h"
#include "support/test_ca.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace kv::test {

bool writeFile(const QString &path, const QByteArray &bytes, bool executable) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(bytes);
    f.close();
    // Adds owner execute bits to whatever permissions the new file already has; a failure here is
    // not reported.
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ReleaseKeyPair ReleaseKeyPair::make() {
    // sodium_init must succeed before keys are made; only a negative result stops the process.
    if (sodium_init() < 0) qFatal("libsodium could not start");
    ReleaseKeyPair k;
    k.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    k.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(k.publicKey.data()),
                        reinterpret_cast<unsigned char *>(k.secretKey.data()));
    return k;
}

// The multi-part crypto_sign_init/update/final API makes a prehashed Ed25519 signature, so a
// verifier has to check it with the matching multi-part calls.
QByteArray ReleaseKeyPair::sign(const QByteArray &bytes) const {
    crypto_sign_state state;
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()));
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
    // The 64-byte signature becomes 88 base64 characters plus a newline.
    return sig.toBase64() + '\n';
}

ReleaseServer::ReleaseServer() : m_keys(ReleaseKeyPair::make()), m_client(std::make_shared<HttpClient>()) {
    m_server.enableTls();
    // The client trusts the shared test CA's certificate, so it can verify a server certificate
    // issued by that CA.
    m_client->addTrustedCaFile(TestCa::shared().caFile());
}

UpdateAsset ReleaseServer::publish(const QString &name, const QByteArray &bytes, Reply reply) {
    // The signature and digest are both taken over `bytes`, so changing the reply's status or
    // headers still leaves a matching signature for the body.
    reply.body = bytes;
    m_server.route(QStringLiteral("/dl/") + name, reply);
    m_server.route(QStringLiteral("/dl/") + name + QStringLiteral(".sig"), Reply::text(m_keys.sign(bytes)));
    UpdateAsset a;
    a.name = name;
    a.downloadUrl = m_server.url(QStringLiteral("/dl/") + name).toString();
    a.signatureUrl = m_server.url(QStringLiteral("/dl/") + name + QStringLiteral(".sig")).toString();
    a.size = bytes.size();
    // Lowercase hex of the SHA-256, 64 characters.
    a.digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return a;
}

DownloadOptions ReleaseServer::options() const {
    DownloadOptions o;
    // The options share this server's client instance, so downloads go through the connection that
    // trusts the test CA.
    o.client = m_client;
    o.key = m_keys.key();
    return o;
}

} // namespace kv::test
