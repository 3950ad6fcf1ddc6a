#pragma once
// Passwords and sign-in tokens. Passwords are kept only as Argon2id hashes (libsodium's
// crypto_pwhash_str, which holds its own salt and cost); tokens are 32 random bytes handed to the
// device once and kept only as their SHA-256.
#include <QByteArray>
#include <QString>

namespace kvsync::secrets {

// Call once before any other function here; false when libsodium cannot start.
bool init();

// Slow on purpose (tens of milliseconds, 19 MiB): call off the event loop.
QByteArray hashPassword(const QString &password);
bool verifyPassword(const QByteArray &hash, const QString &password);
// Spends the time of a verification without an account, so that a wrong e-mail is not told apart
// from a wrong password by the time of the answer.
void verifyNothing(const QString &password);

// A new token as the device receives it (base64url, 43 characters).
QString newToken();
// The stored form of a token (hex SHA-256); empty for a text that cannot be a token.
QString tokenHash(QByteArrayView token);

} // namespace kvsync::secrets
