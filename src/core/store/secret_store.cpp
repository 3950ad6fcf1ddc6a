/*
 * Implements the in-memory store: each operation first calls check, which throws the set failure
 * text, and only then reads, inserts or removes in the hash.
 */
#include "store/secret_store.h"

namespace kv {

void MemorySecretStore::check() const {
    if (m_failure) throw SecretStoreError(*m_failure);
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
    check();
    auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd()) co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value) {
    check();
    m_secrets.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString key) {
    check();
    m_secrets.remove(key);
    co_return;
}

} // namespace kv
