#include "secrets.h"

#include <QCryptographicHash>
#include <mutex>
#include <sodium.h>

namespace kvsync::secrets {

namespace {
// Argon2id with 19 MiB and two passes: the common baseline for a server that hashes on each sign-in
// (libsodium's "interactive" 64 MiB costs several hundred milliseconds on a busy small machine).
constexpr unsigned long long kOps = 2;
constexpr size_t kMem = size_t(19) * 1024 * 1024;
static_assert(kOps >= crypto_pwhash_OPSLIMIT_MIN && kMem >= crypto_pwhash_MEMLIMIT_MIN);
constexpr int kTokenBytes = 32;
} // namespace

bool init() { return sodium_init() >= 0; }

QByteArray hashPassword(const QString &password) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str(out.data(), utf8.constData(), quint64(utf8.size()), kOps, kMem) != 0) return {};
    out.truncate(qsizetype(qstrlen(out.constData())));
    return out;
}

bool verifyPassword(const QByteArray &hash, const QString &password) {
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray utf8 = password.toUtf8();
    const QByteArray stored = hash + '\0';
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

void verifyNothing(const QString &password) {
    static QByteArray dummy;
    static std::once_flag once;
    std::call_once(once, [] { dummy = hashPassword(QStringLiteral("no account has this password")); });
    verifyPassword(dummy, password);
}

QString newToken() {
    QByteArray raw(kTokenBytes, '\0');
    randombytes_buf(raw.data(), size_t(raw.size()));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString tokenHash(QByteArrayView token) {
    if (token.size() != 43) return {};
    for (char c : token) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return {};
    }
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

} // namespace kvsync::secrets
