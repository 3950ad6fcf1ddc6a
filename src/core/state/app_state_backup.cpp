// AppState: the application part of a backup (export and merging import) and the removal of a
// deleted profile's keys. A backup never holds a secret: source addresses leave without their
// passwords (every line, as sync sends them), recently played items without their stream address
// and request headers; restored sources come without a password, which is asked for when needed.
#include "state/app_state.h"

#include "store/prefs_store.h"
#include "sync/sync_policy.h"
#include "net/address_secrets.h"
#include "state/app_state_p.h"
#include "state/backup_read.h"
#include "util/log.h"

namespace kv {

using namespace appstate;

Json AppState::exportData() const {
    Json out = Json::object();

    Json sources = Json::array();
    for (const Source &s : m_sources)
        sources.push_back(SyncPolicy::sanitizeSource(s.toJson()));
    out["sources"] = std::move(sources);

    Json favorites = Json::array();
    for (const QString &k : m_favorites.list())
        favorites.push_back(toStd(k));
    out["favorites"] = std::move(favorites);

    Json positions = Json::object();
    for (const auto &[k, v] : m_positions)
        positions[toStd(k)] = v;
    out["positions"] = std::move(positions);

    Json watched = Json::array();
    for (const QString &k : m_watched.list())
        watched.push_back(toStd(k));
    out["watched"] = std::move(watched);

    Json reminders = Json::array();
    for (const Reminder &r : m_reminders)
        reminders.push_back(r.toJson());
    out["reminders"] = std::move(reminders);

    // A stream address may carry an account, and request headers a token: neither leaves.
    Json recents = Json::array();
    for (const MediaItemPtr &item : m_recents) {
        Json j = item->toJson();
        j["url"] = nullptr;
        j.erase("hdr");
        recents.push_back(std::move(j));
    }
    out["recents"] = std::move(recents);

    Json collections = Json::object();
    for (const auto &[name, keys] : m_collections) {
        Json list = Json::array();
        for (const QString &k : keys)
            list.push_back(toStd(k));
        collections[toStd(name)] = std::move(list);
    }
    out["collections"] = std::move(collections);
    out["channelEdits"] = m_edits.toJson();
    return out;
}

void AppState::importData(const Json &data) {
    // Everything is read and checked first: a damaged backup changes nothing.
    BackupContent in = readBackup(data);

    // 1. Sources that this device does not know yet.
    if (in.sources) {
        for (Source s : *in.sources) {
            if (findSource(s.name)) continue;
            s.pass.clear();
            s.url = stripUrlPassword(s.url);
            m_sources.append(std::move(s));
        }
    }
    // 2. Favourites.
    if (in.favorites) {
        for (const QString &k : *in.favorites)
            m_favorites.add(k);
    }
    // 3. Positions.
    if (in.positions)
        for (const auto &[k, v] : *in.positions)
            m_positions.insert(k, v);
    // 4. Watched marks.
    if (in.watched) {
        for (const QString &k : *in.watched)
            m_watched.add(k);
        _saveWatched();
    }
    // 5. Reminders.
    if (in.reminders) {
        ReminderList merged = m_reminders;
        QSet<std::pair<QString, qint64>> programmes; // what sameProgramme compares
        for (const Reminder &x : merged)
            programmes.insert({x.channelKey, x.at});
        for (const Reminder &r : *in.reminders) {
            if (programmes.contains({r.channelKey, r.at})) continue;
            programmes.insert({r.channelKey, r.at});
            merged.append(r);
        }
        m_reminders = keepCurrent(merged);
        _saveReminders();
        QCoro::Task<> rescheduling = rescheduleReminders();
        Q_UNUSED(rescheduling);
    }
    // 6. Recently watched, appended after the present ones.
    if (in.recents) {
        ItemList::Vector list(m_recents.begin(), m_recents.end());
        QSet<QString> keys;
        for (const MediaItemPtr &r : m_recents)
            keys.insert(r->key());
        for (MediaItem &e : *in.recents) {
            MediaItemPtr item = makeItem(std::move(e));
            if (keys.contains(item->key())) continue;
            keys.insert(item->key());
            list.push_back(std::move(item));
        }
        _setRecents(ItemList(std::move(list)));
    }
    // 7. Collections; a set beside each list keeps the merge linear in the entries.
    if (in.collections) {
        for (const auto &[name, entries] : *in.collections) {
            QStringList *keys = m_collections.find(name);
            if (!keys) {
                m_collections.insert(name, {});
                keys = m_collections.find(name);
            }
            QSet<QString> present(keys->begin(), keys->end());
            for (const QString &k : entries) {
                if (present.contains(k)) continue;
                present.insert(k);
                keys->append(k);
            }
        }
    }
    // 8. Channel edits: present ones win; a damaged part was left out whole.
    if (in.edits && in.pins) {
        for (const auto &[k, e] : *in.edits) {
            if (m_edits.edits.contains(k)) continue;
            if (e.name || e.hidden) m_edits.edits.insert(k, e); // an edit that changes nothing is not kept
        }
        QSet<QString> pinned(m_edits.pins.begin(), m_edits.pins.end());
        for (const QString &k : *in.pins) {
            if (pinned.contains(k)) continue;
            pinned.insert(k);
            m_edits.pins.append(k);
        }
        storeText(_k(QStringLiteral("channelEdits")), jsonTextOf(m_edits.toJson()));
        ++m_editVersion;
    }
    // 9 and 10.
    storeCollections();
    _saveFavorites();
    _savePositions();
    _saveRecents();
    _saveSources();
    notify();
}

QCoro::Task<> AppState::forgetProfile(QString profileId) {
    static const char *const bases[] = {"favorites",   "positions",       "recents",   "searches",
                                        "collections", "profileSettings", "deckSkips", "channelEdits",
                                        "introSkips",  "watched",         "durations", "reminders"};
    for (const char *base : bases) {
        if (!m_prefs) co_return;
        m_prefs->remove(QString::fromLatin1(base) + u':' + profileId);
        QCoro::Task<bool> flushing = m_scope.guard(m_prefs->flush());
        co_await flushing;
    }
}

} // namespace kv
