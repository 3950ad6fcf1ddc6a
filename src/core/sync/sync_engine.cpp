#include "sync/sync_engine.h"

#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "sync/sync_value.h"
#include "util/log.h"

#include <QSet>

namespace kv {

namespace {

const QString kBaseKey = QString::fromLatin1(SyncEngine::baseKey);

bool sameAccount(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString reasonOf(const std::exception &e) {
    return errorText(e);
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
    const std::optional<Json> doc = tryParseJson(text->toUtf8());
    if (!doc || !doc->is_object()) return std::nullopt;
    const auto server = jsonString(*doc, "server");
    const auto email = jsonString(*doc, "email");
    if (!server || !email) return std::nullopt;
    return std::make_pair(*server, *email);
}

void SyncEngine::checkCurrent() const {
    if (m_hooks.current && !m_hooks.current()) throw SyncCancelled();
}

void SyncEngine::loadBase(SyncReport &report) {
    m_base.clear();
    const std::optional<QString> text = m_store.getString(kBaseKey);
    if (!text) return;
    const std::optional<Json> doc = tryParseJson(text->toUtf8());
    const auto server = doc && doc->is_object() ? jsonString(*doc, "server") : std::nullopt;
    const auto email = doc && doc->is_object() ? jsonString(*doc, "email") : std::nullopt;
    const auto items = doc && doc->is_object() ? doc->find("items") : Json::const_iterator();
    if (!server || !email || items == doc->end() || !items->is_object()) {
        logFailure(lcSync(), QStringLiteral("The saved sync base is damaged; every key merges afresh"));
        return;
    }
    if (!sameAccount(*server, m_api.server()) || !sameAccount(*email, m_email)) {
        // Another server or account: what was agreed there says nothing about this one.
        return;
    }
    for (auto it = items->begin(); it != items->end(); ++it) {
        const QString key = fromStd(it.key());
        const Json &e = it.value();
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
    if (key == QLatin1String(SyncPolicy::pinKey)) {
        const auto hash = m_store.getString(QString::fromLatin1(SyncPolicy::pinHashKey));
        if (!hash) return std::nullopt;
        const auto salt = m_store.getString(QString::fromLatin1(SyncPolicy::pinSaltKey));
        return Json::array({toStd(*hash), toStd(salt.value_or(QString()))});
    }
    return m_store.value(key);
}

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
    if (!value) {
        m_store.remove(key);
    } else if (value->is_string()) {
        m_store.setString(key, fromStd(value->get_ref<const std::string &>()));
    } else if (value->is_boolean()) {
        m_store.setBool(key, value->get<bool>());
    } else if (value->is_number_integer()) {
        m_store.setInt(key, value->get<std::int64_t>());
    } else if (value->is_number()) {
        m_store.setDouble(key, value->get<double>());
    } else if (value->is_array()) {
        QStringList list;
        for (const Json &item : *value)
            list.append(item.is_string() ? fromStd(item.get_ref<const std::string &>()) : jsonText(item));
        m_store.setStringList(key, list);
    }
}

SyncEngine::Outcome SyncEngine::mergeKey(const QString &key) {
    const std::optional<SyncKind> kind = SyncPolicy::kindOf(key);
    if (!kind) return {};
    const SyncValue raw = readLocal(key);
    if (raw && !SyncPolicy::validValue(key, *raw))
        throw SyncItemError(QStringLiteral("The value on this device has the wrong shape."));
    const SyncValue local = SyncPolicy::outgoing(key, raw);

    const RemoteItem *remote = m_remote.find(key);
    const SyncValue remoteValue = remote ? decodeValue(remote->value) : std::nullopt;
    if (remoteValue && !SyncPolicy::validValue(key, *remoteValue))
        throw SyncItemError(QStringLiteral("The server's value has the wrong shape."));

    const BaseEntry *base = m_base.find(key);
    bool hasBase = base != nullptr;
    // The server no longer holds what both sides agreed on: not a deletion, a loss.
    if (hasBase && base->rev > 0 && !remote) hasBase = false;
    SyncValue baseValue;
    if (hasBase) {
        try {
            baseValue = decodeValue(base->value);
        } catch (const SyncItemError &) {
            hasBase = false;
        }
    }

    const SyncValue merged = mergeValue(*kind, key, baseValue, hasBase, local, remoteValue);
    if (!sameValue(*kind, key, merged, local)) {
        checkCurrent();
        const SyncValue written = SyncPolicy::incoming(key, merged, raw);
        if (key == QLatin1String("sources"))
            for (const QString &name : SyncPolicy::sourcesLosingPasswords(raw, written))
                if (!m_passwordsToDrop.contains(name)) m_passwordsToDrop.append(name);
        writeLocal(key, written);
        ++m_writes;
    }
    if (sameValue(*kind, key, merged, remoteValue)) {
        m_base.insert(key, BaseEntry{remote ? remote->rev : 0, encodeValue(merged)});
        return {};
    }
    return Outcome{true, encodeValue(merged)};
}

QCoro::Task<> SyncEngine::applyWritten() {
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
    QCoro::Task<bool> reloading = m_store.reload();
    co_await reloading;

    QCoro::Task<RemoteItems> fetching = m_api.fetch();
    const RemoteItems fetched = co_await fetching;
    checkCurrent();
    QSet<QString> malformed;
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
    auto collect = [&](const QString &key) {
        if (seen.contains(key) || malformed.contains(key) || !SyncPolicy::kindOf(key)) return;
        seen.insert(key);
        keys.append(key);
    };
    for (const QString &k : m_store.keys()) collect(SyncPolicy::syncKeyOf(k));
    for (const auto &[k, item] : m_remote) collect(k);
    for (const auto &[k, b] : m_base) collect(k);

    QList<std::pair<QString, std::optional<QString>>> uploads;
    for (const QString &key : keys) {
        try {
            const Outcome o = mergeKey(key);
            if (o.upload) uploads.append({key, o.text});
        } catch (const SyncItemError &e) {
            report.skipped.append({key, reasonOf(e)});
        } catch (const FormatError &e) {
            report.skipped.append({key, reasonOf(e)});
        }
    }
    report.localWrites = m_writes;
    if (m_writes > 0) {
        QCoro::Task<> applying = applyWritten();
        co_await applying;
    }

    for (auto [key, text] : uploads) {
        for (int attempt = 1; attempt <= maxWritesPerKey; ++attempt) {
            checkCurrent();
            const RemoteItem *remote = m_remote.find(key);
            QCoro::Task<PutResult> putting = m_api.put(key, text, remote ? remote->rev : 0);
            const PutResult r = co_await putting;
            checkCurrent();
            if (r.rev) {
                m_base.insert(key, BaseEntry{*r.rev, text});
                ++report.uploads;
                break;
            }
            ++report.conflicts;
            m_remote.insert(key, r.conflict.value_or(RemoteItem{}));
            const int before = m_writes;
            Outcome again;
            try {
                again = mergeKey(key);
            } catch (const FormatError &e) {
                report.skipped.append({key, reasonOf(e)});
                break;
            }
            if (m_writes > before) {
                report.localWrites = m_writes;
                QCoro::Task<> applying = applyWritten();
                co_await applying;
            }
            if (!again.upload) break;
            text = again.text;
        }
    }

    checkCurrent();
    saveBase();
    for (const SyncSkipped &s : report.skipped)
        logFailure(lcSync(), QStringLiteral("A synced item was skipped: %1").arg(s.key), s.reason);
    co_return report;
}

} // namespace kv
