// AppState: the application part of a backup (export and merging import) and the removal of a
// deleted profile's keys. A backup never holds a password: addresses leave without them.
#include "state/app_state.h"

#include "store/prefs_store.h"
#include "sync/sync_policy.h"
#include "sources/xtream_parse.h"
#include "state/app_state_p.h"
#include "util/log.h"

#include <QRegularExpression>

namespace kv {

using namespace appstate;

namespace {

struct Credentials {
    QString user;
    QString pass;
};

// True when a stream address holds an account's user name or password: in its user part, in a
// user name or password parameter, or as the two account segments of an Xtream stream path.
bool carriesCredentials(const QString &address, const QList<Credentials> &known) {
    const QUrl url(address);
    if (!url.userInfo().isEmpty()) return true;
    static const QRegularExpression param(QStringLiteral("(?:username|password|passwd|pass|pwd)=[^&\\s]"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (param.match(address).hasMatch()) return true;
    static const QRegularExpression xtreamPath(
        QStringLiteral("^/(?:live|movie|series|timeshift)/[^/]+/[^/]+/[^/]+"));
    const QString path = url.path(QUrl::FullyEncoded);
    if (xtreamPath.match(path).hasMatch()) return true;
    for (const Credentials &c : known) {
        if (c.pass.isEmpty()) continue;
        if (path.contains(u'/' + xtreamPathSegment(c.user) + u'/' + xtreamPathSegment(c.pass) + u'/'))
            return true;
    }
    return false;
}

[[noreturn]] void badBackup(const char *member) {
    throw FormatError(
        QStringLiteral("This is not a valid backup: its \u201C%1\u201D part is damaged. Nothing was changed.")
            .arg(QString::fromLatin1(member)));
}

// Checks every member that the import reads without a guard, before anything changes.
void checkBackup(const Json &data) {
    if (!data.is_object())
        throw FormatError(QStringLiteral("This is not a valid backup. Nothing was changed."));
    auto member = [&](const char *name) -> const Json * {
        const auto it = data.find(name);
        return it == data.end() || it->is_null() ? nullptr : &*it;
    };
    if (const Json *m = member("sources")) {
        if (!m->is_array()) badBackup("sources");
        for (const Json &e : *m) {
            try {
                Source::fromJson(e);
            } catch (const std::exception &) {
                badBackup("sources");
            }
        }
    }
    for (const char *name : {"favorites", "watched", "reminders"})
        if (const Json *m = member(name); m && !m->is_array()) badBackup(name);
    if (const Json *m = member("positions")) {
        if (!m->is_object()) badBackup("positions");
        for (const auto &[k, v] : m->items())
            if (!wholeNumber(v)) badBackup("positions");
    }
    if (const Json *m = member("recents")) {
        if (!m->is_array()) badBackup("recents");
        for (const Json &e : *m) {
            try {
                MediaItem::fromJson(e);
            } catch (const std::exception &) {
                badBackup("recents");
            }
        }
    }
    if (const Json *m = member("collections")) {
        if (!m->is_object()) badBackup("collections");
        for (const auto &[k, v] : m->items())
            if (!v.is_array()) badBackup("collections");
    }
}

QString keyText(const Json &v) {
    return jsonText(v);
}

} // namespace

Json AppState::exportData() const {
    Json out = Json::object();

    Json sources = Json::array();
    for (const Source &s : m_sources) {
        Json j = storedSourceJson(s);
        j["url"] = toStd(blankAddress(fromStd(j["url"].get<std::string>())));
        sources.push_back(std::move(j));
    }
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

    // Stream addresses that hold an account's user name or password leave without their address.
    QList<Credentials> known;
    for (const Source &s : m_sources) {
        if (const auto login = _xtreamLogin(s)) known.append({login->username, login->password});
    }
    if (m_client) known.append({m_client->username, m_client->password});
    for (const auto &[name, c] : m_extraClients)
        if (c) known.append({c->username, c->password});
    Json recents = Json::array();
    for (const MediaItemPtr &item : m_recents) {
        Json j = item->toJson();
        if (item->url && carriesCredentials(*item->url, known)) j["url"] = nullptr;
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
    checkBackup(data);
    auto member = [&](const char *name) -> const Json * {
        const auto it = data.find(name);
        return it == data.end() || it->is_null() ? nullptr : &*it;
    };

    // 1. Sources that this device does not know yet.
    if (const Json *m = member("sources")) {
        for (const Json &e : *m) {
            const Source s = Source::fromJson(e);
            if (findSource(s.name)) continue;
            m_sources.append(s);
            // A password that came with it is kept where passwords belong.
            if (!s.pass.isEmpty() || (s.type == SourceType::m3u && blankAddress(s.url) != s.url)) {
                QCoro::Task<> keeping = _writeSecret(s);
                Q_UNUSED(keeping);
            }
        }
    }
    // 2. Favourites.
    if (const Json *m = member("favorites"))
        for (const Json &e : *m)
            m_favorites.add(keyText(e));
    // 3. Positions.
    if (const Json *m = member("positions"))
        for (const auto &[k, v] : m->items())
            m_positions.insert(fromStd(k), *wholeNumber(v));
    // 4. Watched marks.
    if (const Json *m = member("watched")) {
        for (const Json &e : *m)
            m_watched.add(keyText(e));
        _saveWatched();
    }
    // 5. Reminders.
    if (const Json *m = member("reminders")) {
        ReminderList merged = m_reminders;
        for (const Json &e : *m) {
            const std::optional<Reminder> r = Reminder::fromJson(e);
            if (!r) continue;
            const bool known = std::any_of(merged.begin(), merged.end(),
                                           [&](const Reminder &x) { return x.sameProgramme(*r); });
            if (!known) merged.append(*r);
        }
        m_reminders = keepCurrent(merged);
        _saveReminders();
        QCoro::Task<> rescheduling = rescheduleReminders();
        Q_UNUSED(rescheduling);
    }
    // 6. Recently watched, appended after the present ones.
    if (const Json *m = member("recents")) {
        ItemList::Vector list(m_recents.begin(), m_recents.end());
        QSet<QString> keys;
        for (const MediaItemPtr &r : m_recents)
            keys.insert(r->key());
        for (const Json &e : *m) {
            MediaItemPtr item = makeItem(MediaItem::fromJson(e));
            if (keys.contains(item->key())) continue;
            keys.insert(item->key());
            list.push_back(std::move(item));
        }
        m_recents = ItemList(std::move(list));
    }
    // 7. Collections.
    if (const Json *m = member("collections")) {
        for (const auto &[name, entries] : m->items()) {
            QStringList *keys = m_collections.find(fromStd(name));
            if (!keys) {
                m_collections.insert(fromStd(name), {});
                keys = m_collections.find(fromStd(name));
            }
            for (const Json &e : entries) {
                const QString k = keyText(e);
                if (!keys->contains(k)) keys->append(k);
            }
        }
    }
    // 8. Channel edits: present ones win; a damaged part ends this step only.
    if (const Json *m = member("channelEdits")) {
        try {
            if (!m->is_object()) throw FormatError(QStringLiteral("Channel edits must be an object"));
            if (const auto edits = m->find("edits"); edits != m->end()) {
                if (!edits->is_object()) throw FormatError(QStringLiteral("Channel edits must be an object"));
                for (const auto &[key, edit] : edits->items()) {
                    const QString k = fromStd(key);
                    if (m_edits.edits.contains(k)) continue;
                    const ChannelEdit e = ChannelEdit::fromJson(edit);
                    if (e.name || e.hidden)
                        m_edits.edits.insert(k, e); // an edit that changes nothing is not kept
                }
            }
            if (const auto pins = m->find("pins"); pins != m->end()) {
                if (!pins->is_array()) throw FormatError(QStringLiteral("Pins must be a list"));
                for (const Json &p : *pins) {
                    const QString k = keyText(p);
                    if (!m_edits.pins.contains(k)) m_edits.pins.append(k);
                }
            }
            storeText(_k(QStringLiteral("channelEdits")), jsonTextOf(m_edits.toJson()));
            ++m_editVersion;
        } catch (const std::exception &) {
            logFailure(lcState(), QStringLiteral("The channel edits of a backup could not be read"));
        }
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
