#pragma once
// One sync run: every synced key of the preferences store and the same key on the sync server are
// brought to one merged value, writing on this device what changed elsewhere and sending to the
// server what changed here, each write against the revision it was based on (a refused write is
// merged again with the server's newer value, at most four writes per key).
//
// The base (per key, the value and server revision both sides last agreed on) makes the merge
// three-way. It is kept under `syncBase` together with the server address and the e-mail of the
// account it belongs to, and counts as no base for any other account.
//
// A server that lacks data is never read as deletions: a deletion is a tombstone (null with a
// revision), and a key whose base has a revision but which the server no longer holds is merged
// as if it had no base (the local value is kept and uploaded). One bad item (a value of the wrong
// shape, an identity of the wrong type, a damaged base entry) is skipped and reported, and the
// run goes on with the other keys.
#include "sync/sync_api.h"
#include "sync/sync_policy.h"
#include "util/ordered_map.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcorotask.h>

namespace kv {

class PrefsStore;
class SecretStore;

// The session the run belonged to ended (sign-out, account deletion, password change) while it was
// under way; nothing more was written.
class SyncCancelled : public AppError {
public:
    SyncCancelled() : AppError(QStringLiteral("The sync was stopped.")) {}
};

struct SyncSkipped {
    QString key;
    QString reason;
};

struct SyncReport {
    QList<SyncSkipped> skipped; // items left alone in this run, with the reason
    int localWrites = 0;        // keys written on this device
    int uploads = 0;            // accepted writes on the server
    int conflicts = 0;          // writes the server refused because the item had moved on
};

struct SyncRunHooks {
    // Called after the run wrote values on this device: once after the merge, and once more after
    // the uploads when merges after conflicts wrote.
    std::function<void()> applied;
    // False once the session the run belongs to has ended; checked before anything is written on
    // this device and before the base is saved. Empty: always current.
    std::function<bool()> current;
};

class SyncEngine {
public:
    static constexpr const char *baseKey = "syncBase";
    static constexpr int maxWritesPerKey = 4;

    // `email` is the account's; the server is the client's. Passwords of sources that a run
    // removes, or whose host or user it changes, are removed from `secrets` (when given).
    SyncEngine(SyncApi &api, PrefsStore &store, QString email, SecretStore *secrets, SyncRunHooks hooks);

    // Throws the first SyncException of the client, or SyncCancelled.
    QCoro::Task<SyncReport> run();

    // Removes the base: the next run merges every key afresh.
    static void forget(PrefsStore &store);
    // The server address and e-mail the saved base belongs to, when there is one.
    static std::optional<std::pair<QString, QString>> baseOwner(const PrefsStore &store);
    // Whether there is a saved base and it belongs to the server and account (letter case aside);
    // a run uses no other.
    static bool baseBelongsTo(const PrefsStore &store, const QString &server, const QString &email);

private:
    struct BaseEntry {
        qint64 rev = 0;
        std::optional<QString> value;
    };
    struct Outcome {
        bool upload = false;
        std::optional<QString> text;
    };

    void loadBase(SyncReport &report);
    void saveBase();
    Outcome mergeKey(const QString &key);
    SyncValue readLocal(const QString &key) const;
    void writeLocal(const QString &key, const SyncValue &value);
    void checkCurrent() const;
    QCoro::Task<> applyWritten();

    SyncApi &m_api;
    PrefsStore &m_store;
    QString m_email;
    SecretStore *m_secrets;
    SyncRunHooks m_hooks;
    OrderedMap<QString, RemoteItem> m_remote;
    OrderedMap<QString, BaseEntry> m_base;
    QStringList m_passwordsToDrop;
    int m_writes = 0;
};

} // namespace kv
