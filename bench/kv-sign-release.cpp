// kv-sign-release: makes the release key pair and signs release files for the updater.
//
//   kv-sign-release keygen <secret-key-file>
//       writes a new secret key (base64, readable by the owner only) and prints the public key
//       (base64), the value of the build setting KV_RELEASE_PUBLIC_KEY
//   kv-sign-release sign <secret-key-file> <file>...
//       writes "<file>.sig" beside every file: the base64 of its Ed25519ph signature
//   kv-sign-release verify <public-key> <file>...
//       checks every file against its "<file>.sig" as the application does
//
// Signatures use libsodium's multi-part API (crypto_sign_init / update / final_create), so files
// of any size are signed while they are read.
#include "update/update_check.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <sodium.h>

namespace {

int usage() {
    std::fputs("usage: kv-sign-release keygen <secret-key-file>\n"
               "       kv-sign-release sign <secret-key-file> <file>...\n"
               "       kv-sign-release verify <public-key> <file>...\n",
               stderr);
    return 2;
}

int fail(const QString &text) {
    std::fprintf(stderr, "kv-sign-release: %s\n", qPrintable(text));
    return 1;
}

int keygen(const QString &secretPath) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    QFile out(secretPath);
    if (out.exists()) return fail(QStringLiteral("%1 exists already; not overwritten").arg(secretPath));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(secretPath, out.errorString()));
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray secret = QByteArray(reinterpret_cast<const char *>(sk), sizeof sk).toBase64() + '\n';
    sodium_memzero(sk, sizeof sk);
    if (out.write(secret) != secret.size() || !out.flush()) return fail(QStringLiteral("cannot write %1").arg(secretPath));
    std::printf("%s\n", QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64().constData());
    return 0;
}

int sign(const QString &secretPath, const QStringList &files) {
    QFile keyFile(secretPath);
    if (!keyFile.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(secretPath));
    const auto sk = QByteArray::fromBase64Encoding(keyFile.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!sk || (*sk).size() != crypto_sign_SECRETKEYBYTES) return fail(QStringLiteral("%1 holds no secret key").arg(secretPath));
    for (const QString &path : files) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(path));
        crypto_sign_state state;
        crypto_sign_init(&state);
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        qint64 n;
        while ((n = in.read(buffer.data(), buffer.size())) > 0)
            crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(buffer.constData()), quint64(n));
        if (n < 0) return fail(QStringLiteral("cannot read %1").arg(path));
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_final_create(&state, sig, nullptr, reinterpret_cast<const unsigned char *>((*sk).constData()));
        QFile out(path + QStringLiteral(".sig"));
        const QByteArray text = QByteArray(reinterpret_cast<const char *>(sig), sizeof sig).toBase64() + '\n';
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush())
            return fail(QStringLiteral("cannot write %1.sig").arg(path));
        std::printf("%s.sig\n", qPrintable(path));
    }
    return 0;
}

int verify(const QByteArray &publicKey, const QStringList &files) {
    const kv::ReleaseKey key = kv::ReleaseKey::fromBase64(publicKey);
    if (!key.isValid()) return fail(QStringLiteral("not a public key"));
    int bad = 0;
    for (const QString &path : files) {
        QFile sigFile(path + QStringLiteral(".sig"));
        const bool ok = sigFile.open(QIODevice::ReadOnly) && kv::verifyReleaseFile(path, sigFile.readAll(), key);
        std::printf("%s: %s\n", qPrintable(path), ok ? "good signature" : "NOT SIGNED BY THIS KEY");
        if (!ok) ++bad;
    }
    return bad ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
    if (sodium_init() < 0) return fail(QStringLiteral("libsodium did not start"));
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() == 2 && args[0] == u"keygen") return keygen(args[1]);
    if (args.size() >= 3 && args[0] == u"sign") return sign(args[1], args.mid(2));
    if (args.size() >= 3 && args[0] == u"verify") return verify(args[1].toLatin1(), args.mid(2));
    return usage();
}
