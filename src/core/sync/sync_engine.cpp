/*
 * Runs one sync. run fetches every item, loads the saved base if it belongs to this server and
 * e-mail, and collects keys from the local store, the server and the base. It merges each key with
 * mergeKey, which writes locally and queues uploads. After local writes, applyWritten drops source
 * passwords and calls the applied hook. Uploads go out one key at a time against the server's
 * revision, and a 409 reruns mergeKey with the server's item, for up to maxWritesPerKey puts. The
 * base is saved only when the run ends without a client error or cancellation, and checkCurrent
 * guards each point where state would change.
 */
#include "sync/sync_engine.h"

#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "sync/sync_value.h"
#include "util/log.h"

#include <QSet>
#include <exception>

namespace kv {

namespace {

const QString kBaseKey = QString::fromLatin1(SyncEngine::baseKey);

// The server and e-mail a parsed base belongs to; nullopt when it names none.
std::optional<std::pair<QString, QString>> ownerOf(const std::optional<Json> &doc) {
    // Both strings are needed; a base lacking either is owned by no one, which loadBase treats as
    // damaged.
    if (!doc || !doc->is_object()) return std::nullopt;
    const auto server = jsonString(*doc, "server");
    const auto email = jsonString(*doc, "email");
    if (!server || !email) return std::nullopt;
    return std::make_pair(*server, *email);
}

// Addresses and e-mails compare without letter case.
bool isOwner(const std::pair<QString, QString> &owner, const QString &server, const QString &email) {
    return owner.first.compare(server, Qt::CaseInsensitive) == 0 &&
           owner.second.compare(email, Qt::CaseInsensitive) == 0;
}

} // namespace

SyncEngine::SyncEngine(SyncApi &api, PrefsStore &store, QString email, SecretStore *secrets, SyncRunHooks hooks)
    : m_api(api), m_store(store), m_email(std::move(email)), m_secrets(secrets), m_hooks(std::move(hooks)) {}

void SyncEngine::forget(PrefsStore &store) {
    store.remove(kBaseKey);
}

std::optional<std::pair<QString, QString>> SyncEngine::baseOwner(const PrefsStore &store) {
    const std::optional<QString> text = store.getString(kBaseKey);
    if (!text) return std::nullopt;
    return ownerOf(tryParseJson(text->toUtf8()));
}

bool SyncEngine::baseBelongsTo(const PrefsStore &store, const QString &server, const QString &email) {
    const auto owner = baseOwner(store);
    return owner && isOwner(*owner, server, email);
}

void SyncEngine::checkCurrent() const {
    // An empty hook means always current. Throwing SyncCancelled unwinds the run before the next
    // write.
    if (m_hooks.current && !m_hooks.current()) throw SyncCancelled();
}

// m_base is cleared first, so a missing, damaged or foreign base all leave every key to merge with
// no base. Damage to the whole document is logged once. A bad single entry is reported as skipped,
// yet its key still merges, only without a base.
void SyncEngine::loadBase(SyncReport &report) {
    m_base.clear();
    const std::optional<QString> text = m_store.getString(kBaseKey);
    if (!text) return;
    const std::optional<Json> doc = tryParseJson(text->toUtf8());
    const auto owner = ownerOf(doc);
    // The default iterator is never compared: !owner short-circuits first, and with an owner doc
    // is an object.
    const auto items = owner ? doc->find("items") : Json::const_iterator();
    if (!owner || items == doc->end() || !items->is_object()) {
        logFailure(lcSync(), QStringLiteral("The saved sync base is damaged; every key merges afresh"));
        return;
    }
    if (!isOwner(*owner, m_api.server(), m_email)) {
        // Another server or account: what was agreed there says nothing about this one.
        return;
    }
    for (auto it = items->begin(); it != items->end(); ++it) {
        const QString key = fromStd(it.key());
        const Json &e = it.value();
        // Unlike fetch, a missing "value" counts as damage here, because saveBase always writes
        // one.
        const auto rev = e.is_object() ? e.find("rev") : Json::const_iterator();
        const auto value = e.is_object() ? e.find("value") : Json::const_iterator();
        const std::optional<qint64> whole =
            e.is_object() && rev != e.end() && rev->is_number() ? jsonWholeNumber(*rev) : std::nullopt;
        if (!whole || value == e.end() || !(value->is_null() || value->is_string())) {
            report.skipped.append({key, QStringLiteral("Its saved base was damaged; it merged afresh.")});
            continue;
        }
        BaseEntry b;
        b.rev = *whole;
        if (value->is_string()) b.value = fromStd(value->get_ref<const std::string &>());
        m_base.insert(key, b);
    }
}

// Rewrites the whole base under this server and e-mail, replacing any base of another account.
void SyncEngine::saveBase() {
    Json items = Json::object();
    for (const auto &[key, b] : m_base) {
        Json e = Json::object();
        e["rev"] = std::int64_t(b.rev);
        e["value"] = b.value ? Json(toStd(*b.value)) : Json(nullptr);
        items[toStd(key)] = std::move(e);
    }
    Json doc = Json::object();
    doc["server"] = toStd(m_api.server());
    doc["email"] = toStd(m_email);
    doc["items"] = std::move(items);
    m_store.setString(kBaseKey, QString::fromUtf8(dumpJson(doc)));
}

SyncValue SyncEngine::readLocal(const QString &key) const {
    // The pin syncs as one value built from two store entries, [hash, salt]. A missing hash means
    // no pin, and a missing salt becomes an empty string.
    if (key == QLatin1String(SyncPolicy::pinKey)) {
        const auto hash = m_store.getString(QString::fromLatin1(SyncPolicy::pinHashKey));
        if (!hash) return std::nullopt;
        const auto salt = m_store.getString(QString::fromLatin1(SyncPolicy::pinSaltKey));
        return Json::array({toStd(*hash), toStd(salt.value_or(QString()))});
    }
    return m_store.value(key);
}

// The salt is written before the hash, and a null value removes both. The pin value is expected as
// the two-string array readLocal builds.
void SyncEngine::writeLocal(const QString &key, const SyncValue &value) {
    if (key == QLatin1String(SyncPolicy::pinKey)) {
        const QString hashKey = QString::fromLatin1(SyncPolicy::pinHashKey);
        const QString saltKey = QString::fromLatin1(SyncPolicy::pinSaltKey);
        if (!value) {
            m_store.remove(hashKey);
            m_store.remove(saltKey);
        } else {
            m_store.setString(saltKey, fromStd((*value)[1].get<std::string>()));
            m_store.setString(hashKey, fromStd((*value)[0].get<std::string>()));
        }
        return;
    }
    // A valid value: a text, flag, whole or (finite) real number, or a list of texts.
    if (value)
        m_store.setValue(key, *value);
    else
        m_store.remove(key);
}

// Returns an upload request with the encoded merged text, or an empty Outcome when nothing needs
// sending; along the way it may write locally and update m_base. Keys with no sync kind are
// ignored. Wrong-shaped local or server values throw SyncItemError, which run reports as skipped.
SyncEngine::Outcome SyncEngine::mergeKey(const QString &key) {
    const std::optional<SyncKind> kind = SyncPolicy::kindOf(key);
    if (!kind) return {};
    const SyncValue raw = readLocal(key);
    if (raw && !SyncPolicy::validValue(key, *raw))
        throw SyncItemError(QStringLiteral("The value on this device has the wrong shape."));
    // The outgoing form is what is compared and sent; raw is kept so incoming can map the merge
    // back later.
    const SyncValue local = SyncPolicy::outgoing(key, raw);

    const RemoteItem *remote = m_remote.find(key);
    const BaseEntry *base = m_base.find(key);
    // Neither side changed since they last agreed: nothing to merge, write or send.
    if (base && remote && remote->rev == base->rev && remote->value == base->value &&
        encodeValue(local) == base->value)
        return {};

    const SyncValue remoteValue = remote ? decodeValue(remote->value) : std::nullopt;
    if (remoteValue && !SyncPolicy::validValue(key, *remoteValue))
        throw SyncItemError(QStringLiteral("The server's value has the wrong shape."));

    bool hasBase = base != nullptr;
    // The server no longer holds what both sides agreed on: not a deletion, a loss.
    if (hasBase && base->rev > 0 && !remote) hasBase = false;
    SyncValue baseValue;
    if (hasBase) {
        // A base value that cannot be decoded is dropped rather than failing the key, so the merge
        // runs as if there were no base.
        try {
            baseValue = decodeValue(base->value);
        } catch (const SyncItemError &) {
            hasBase = false;
        }
    }

    const SyncValue merged = mergeValue(*kind, key, baseValue, hasBase, local, remoteValue);
    // Writes locally only when the merge differs from what is here; checkCurrent comes first, so
    // an ended session writes nothing.
    if (!sameValue(*kind, key, merged, local)) {
        checkCurrent();
        // incoming turns the merged value back into the stored form, given the raw value it
        // replaces.
        const SyncValue written = SyncPolicy::incoming(key, merged, raw);
        // For sources, the names whose password must go are gathered without duplicates;
        // applyWritten removes them after the writes.
        if (key == QLatin1String("sources"))
            for (const QString &name : SyncPolicy::sourcesLosingPasswords(raw, written))
                if (!m_passwordsToDrop.contains(name)) m_passwordsToDrop.append(name);
        writeLocal(key, written);
        ++m_writes;
    }
    // When the server already holds the merged value, that value becomes the base at the server's
    // revision (0 when it has no item), and nothing is uploaded.
    if (sameValue(*kind, key, merged, remoteValue)) {
        m_base.insert(key, BaseEntry{remote ? remote->rev : 0, encodeValue(merged)});
        return {};
    }
    return Outcome{true, encodeValue(merged)};
}

QCoro::Task<> SyncEngine::applyWritten() {
    // The list is taken and emptied first, so a later call handles only new names. A failed
    // removal is logged and the rest still run, and the applied hook runs only while current.
    const QStringList names = std::exchange(m_passwordsToDrop, {});
    if (m_secrets) {
        for (const QString &name : names) {
            try {
                QCoro::Task<> removing = m_secrets->remove(SyncPolicy::sourceSecretKey(name));
                co_await removing;
            } catch (const std::exception &e) {
                logFailure(lcSync(), QStringLiteral("The password of a source changed by sync could not be removed"),
                           errorText(e));
            }
        }
    }
    checkCurrent();
    if (m_hooks.applied) m_hooks.applied();
}

QCoro::Task<SyncReport> SyncEngine::run() {
    SyncReport report;
    QCoro::Task<RemoteItems> fetching = m_api.fetch();
    const RemoteItems fetched = co_await fetching;
    // Checked right after the fetch, before any local write.
    checkCurrent();
    QSet<QString> malformed;
    // Keys the server sent malformed are reported and kept out of the merge, so neither side
    // changes for them in this run.
    for (const QString &key : fetched.malformed) {
        malformed.insert(key);
        report.skipped.append({key, QStringLiteral("The server's copy has the wrong shape.")});
    }
    m_remote.clear();
    for (const auto &[key, item] : fetched.items) m_remote.insert(key, item);

    loadBase(report);
    m_writes = 0;

    QStringList keys;
    QSet<QString> seen;
    // Gives each syncable key once, in order: local keys first (through syncKeyOf), then the
    // server's, then the base's.
    auto collect = [&](const QString &key) {
        if (seen.contains(key) || malformed.contains(key) || !SyncPolicy::kindOf(key)) return;
        seen.insert(key);
        keys.append(key);
    };
    for (const QString &k : m_store.keys()) collect(SyncPolicy::syncKeyOf(k));
    for (const auto &[k, item] : m_remote) collect(k);
    for (const auto &[k, b] : m_base) collect(k);

    QList<std::pair<QString, std::optional<QString>>> uploads;
    // A FormatError ends only its key. Any other exception ends the run before uploads, and the
    // base is not saved.
    for (const QString &key : keys) {
        try {
            const Outcome o = mergeKey(key);
            if (o.upload) uploads.append({key, o.text});
        } catch (const FormatError &e) { // a SyncItemError, or a value too deep to print
            report.skipped.append({key, errorText(e)});
        }
    }
    report.localWrites = m_writes;
    // Applied before the uploads, so the hook fires once for the first merge's writes.
    if (m_writes > 0) {
        QCoro::Task<> applying = applyWritten();
        co_await applying;
    }

    // What the merges after conflicts write here is applied once, after the uploads, also when
    // they stop early.
    const int writesBefore = m_writes;
    // A client error or cancellation is held so that conflict merges' local writes are still
    // applied before it is rethrown.
    std::exception_ptr failure;
    try {
        for (auto [key, text] : uploads) {
            // Trace: a put at the server's rev gets 409, the conflict item replaces the server
            // entry, and the key merges again. If it still needs uploading, the new text is tried,
            // for at most 4 puts in all.
            for (int attempt = 1; attempt <= maxWritesPerKey; ++attempt) {
                checkCurrent();
                const RemoteItem *remote = m_remote.find(key);
                // Revision 0 when the server has no item, which asks for a create.
                QCoro::Task<PutResult> putting = m_api.put(key, text, remote ? remote->rev : 0);
                const PutResult r = co_await putting;
                checkCurrent();
                if (r.rev) {
                    // The sent text becomes the base at the new revision, so the next run sees no
                    // change for this key.
                    m_base.insert(key, BaseEntry{*r.rev, text});
                    ++report.uploads;
                    break;
                }
                ++report.conflicts;
                // A 409 without a conflict item counts as a server item at rev 0 with no value.
                m_remote.insert(key, r.conflict.value_or(RemoteItem{}));
                Outcome again;
                try {
                    again = mergeKey(key);
                } catch (const FormatError &e) {
                    report.skipped.append({key, errorText(e)});
                    break;
                }
                // The re-merge may already match the server, in which case mergeKey set the base
                // and no more puts are needed.
                if (!again.upload) break;
                text = again.text;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_writes > writesBefore) {
        report.localWrites = m_writes;
        QCoro::Task<> applying = applyWritten();
        co_await applying;
    }
    if (failure) std::rethrow_exception(failure);

    // A session that ended here leaves the old base in place.
    checkCurrent();
    saveBase();
    for (const SyncSkipped &s : report.skipped)
        logFailure(lcSync(), QStringLiteral("A synced item was skipped: %1").arg(s.key), s.reason);
    co_return report;
}

} // namespace kv
