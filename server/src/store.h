#pragma once
// The server's data in SQLite or PostgreSQL, through one code path. Each worker thread holds its own
// connection (Store::forThisThread). Every write that must not race is one statement or one
// transaction inside the database; nothing is read first and decided in the process.
#include "options.h"

#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <stdexcept>

namespace kvsync {

// A database failure. `unavailable` when the database could not be reached at all.
class StoreError : public std::runtime_error {
public:
    StoreError(const QString &text, bool unavailable)
        : std::runtime_error(text.toStdString()), unavailable(unavailable) {}
    bool unavailable;
};

struct Account {
    qint64 id = 0;
    QString email;
    QByteArray passHash;
};

struct Item {
    QString key;
    std::optional<QString> value; // none: a deletion (tombstone)
    qint64 rev = 0;
};

// The answer to a conditional write: the new revision, or the item as it is (rev 0 when absent).
struct PutResult {
    bool written = false;
    qint64 rev = 0;
    std::optional<QString> value;
};

enum class CreateResult { Created, EmailTaken, Closed };

// A limit on a kind of failure counted under one name (an address or an account).
struct FailureScope {
    QString name;
    int limit = 0;
};

class Store {
public:
    static constexpr int kSchemaVersion = 1;

    explicit Store(StorageConfig config);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // The calling thread's own store, made on first use and closed when the thread ends.
    static Store &forThisThread(const StorageConfig &config);

    // Creates or checks the schema; throws when the database holds a newer schema.
    void migrate();

    bool hasAccounts();
    std::optional<Account> accountByEmail(const QString &emailKey);
    std::optional<Account> accountByToken(const QString &tokenHash);
    // The account of a sign-in token, without reading the account itself (the data routes).
    std::optional<qint64> accountIdByToken(const QString &tokenHash);
    // Adds the account and its first token in one transaction; with `onlyFirst`, only when the
    // database holds no account.
    CreateResult createAccount(const QString &email, const QString &emailKey, const QByteArray &passHash,
                               bool onlyFirst, const QString &tokenHash, const QString &device);
    // Adds a token only while the account's password hash is still `passHash` (a password change in
    // between makes it fail).
    bool addToken(qint64 account, const QByteArray &passHash, const QString &tokenHash, const QString &device);
    void removeToken(const QString &tokenHash);
    // Sets the new hash only while the old one is in place, and removes every token but `keepToken`.
    bool changePassword(qint64 account, const QByteArray &oldHash, const QByteArray &newHash,
                        const QString &keepToken);
    void deleteAccount(qint64 account); // its items and tokens go with it

    QList<Item> items(qint64 account);
    // Writes when the stored revision equals `base` (0: the item must not exist).
    PutResult put(qint64 account, const QString &key, const std::optional<QString> &value, qint64 base);

    // Seconds until every scope is below its limit again (0: not blocked).
    qint64 blockedFor(const QList<FailureScope> &scopes, qint64 windowSecs);
    void recordFailure(const QList<FailureScope> &scopes, qint64 windowSecs);
    void clearFailures(const QString &scope);

private:
    class Transaction;
    PutResult putNow(qint64 account, const QString &key, const std::optional<QString> &value, qint64 base);
    // Runs `write` in the transaction of the next group commit (SQLite); rethrows its failure.
    void commitWithGroup(std::function<void(Store &)> write);
    QSqlDatabase db();
    QSqlQuery &exec(const char *sql, const QList<QVariant> &binds = {});
    void command(const QString &sql);
    static bool connectionLost(QSqlDatabase &d);
    [[noreturn]] void fail(const QString &what, const QString &detail, bool unavailable = false);
    void begin(bool registration);

    StorageConfig m_config;
    QString m_name;
    bool m_broken = false;
    int m_transactions = 0;
    std::unordered_map<const char *, std::unique_ptr<QSqlQuery>> m_queries; // prepared once per connection
};

} // namespace kvsync
