#pragma once
// Secrets in the desktop keychain (the freedesktop.org Secret Service: GNOME Keyring, KeePassXC,
// KWallet's bridge) through qtkeychain. Its plain-text fallback is never used: when no keychain
// can be reached, or it is locked or refuses access, the caller gets a SecretStoreError that says
// so in plain words, and nothing is stored anywhere else.
#include "store/secret_store.h"

#include <QString>

namespace kv {

class KeychainSecretStore final : public SecretStore {
public:
    // Entries are kept under the given service name.
    explicit KeychainSecretStore(QString service = QStringLiteral("Kestrovane"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // The sentence for a keychain failure of the given kind and detail (qtkeychain's error code
    // and text); public for tests.
    static QString sentenceFor(int error, const QString &detail);

private:
    QString m_service;
};

} // namespace kv
