#pragma once
// Where secrets live: provider passwords, the sync session token, the subtitle-service password.
// The core only knows this interface; the system keychain implements it on the desktop, and a
// store in memory stands in for it in tests. A secret is never written anywhere else.
#include "util/error.h"

#include <QHash>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace kv {

// The keychain could not do what was asked (no keychain service, locked, refused...). The text
// says so in plain words; nothing has been stored in its place.
class SecretStoreError : public AppError {
public:
    using AppError::AppError;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret under the key, or nullopt when there is none. Throws SecretStoreError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Keeps the secret under the key, replacing an older one. Throws SecretStoreError.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Forgets the secret under the key; no secret is not an error. Throws SecretStoreError.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Secrets held in memory only; for tests. It can be told to fail like a keychain that is not
// there or is locked.
class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // From now on every operation fails with this sentence; nullopt makes it work again.
    void setFailure(std::optional<QString> sentence) { m_failure = std::move(sentence); }
    const QHash<QString, QString> &contents() const { return m_secrets; }

private:
    void check() const;

    QHash<QString, QString> m_secrets;
    std::optional<QString> m_failure;
};

} // namespace kv
