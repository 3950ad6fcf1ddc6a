// AppState: the current profile's personal data (favourites, recents, positions, durations,
// watched marks, searches, collections, Deck skips, intro windows, continue watching) and its
// channel edits, each stored under the profile's own keys.
#include "state/app_state.h"

#include "store/prefs_store.h"
#include "sources/xtream_client.h"
#include "sources/xtream_parse.h"
#include "state/app_state_p.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/text.h"
#include "util/log.h"

namespace kv {

using namespace appstate;

namespace {

// markWatched puts the newest item first and cuts the list to this size, so the entry at the far
// end drops out.
constexpr int kMaxRecents = 20;
// savePosition moves a changed duration to the end by removing and inserting it again, then trims
// from the front of the map once it holds more than this many.
constexpr int kMaxDurations = 3000;
// rememberSearch keeps the newest searches first and drops the oldest beyond this count.
constexpr int kMaxSearches = 8;
// deckSkippedKeys counts a skip only while it is no older than this. The stored map itself is not
// pruned by age anywhere in this file.
constexpr qint64 kDeckSkipMs = 2'592'000'000; // 30 days

// Turns an ordered text-to-number map into a JSON object with the same keys. readNumberMap reads
// this form back.
Json numberMap(const OrderedMap<QString, qint64> &map) {
    Json j = Json::object();
    for (const auto &[k, v] : map)
        j[toStd(k)] = v;
    return j;
}

// A stored JSON object of whole numbers; members of another kind are skipped one by one.
OrderedMap<QString, qint64> readNumberMap(const PrefsStore &store, const QString &key) {
    OrderedMap<QString, qint64> out;
    const std::optional<Json> j = storedJson(store, key);
    // A missing, unreadable or non-object value gives an empty map, so damaged data resets that
    // map instead of stopping the load.
    if (!j || !j->is_object()) return out;
    for (auto it = j->begin(); it != j->end(); ++it)
        if (const auto n = wholeNumber(it.value())) out.insert(fromStd(it.key()), *n);
    return out;
}

// Used for duplicate checks on searches and collection names, so "News" and "news" count as the
// same.
bool sameIgnoringCase(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the path of an address starts (after "scheme://authority"); 0 for a bare path.
qsizetype pathStart(const QString &address) {
    const qsizetype scheme = address.indexOf(u"://");
    if (scheme < 0) return 0;
    const qsizetype slash = address.indexOf(u'/', scheme + 3);
    return slash < 0 ? address.size() : slash;
}

bool sameServer(const QString &server, const QUrl &address) {
    const QUrl s(server);
    return s.host().compare(address.host(), Qt::CaseInsensitive) == 0 &&
           s.port(s.scheme() == u"https" ? 443 : 80) == address.port(address.scheme() == u"https" ? 443 : 80);
}

} // namespace

// Clears every personal field before reading anything, so data from the previous profile never
// survives a profile switch. Without a preferences store, everything stays empty. Each key goes
// through _k, so only the current profile's entries are read. Damaged entries are skipped one at a
// time and the rest still load.
void AppState::_loadPersonal() {
    m_favorites.clear();
    _setRecents({});
    m_positions.clear();
    m_durations.clear();
    m_watched.clear();
    m_reminders.clear();
    m_searches.clear();
    m_collections.clear();
    m_deckSkips.clear();
    m_edits.clear();
    m_introSkips.clear();
    if (!m_prefs) return;
    const PrefsStore &store = *m_prefs;

    if (const auto j = storedJson(store, _k(QStringLiteral("channelEdits"))))
        m_edits = ChannelEdits::fromJson(*j);
    // Each intro window is parsed on its own. One that throws a std::exception is logged and left
    // out, and the others still load.
    if (const auto j = storedJson(store, _k(QStringLiteral("introSkips"))); j && j->is_object()) {
        for (auto it = j->begin(); it != j->end(); ++it) {
            try {
                m_introSkips.insert(fromStd(it.key()), IntroWindow::fromJson(it.value()));
            } catch (const std::exception &) {
                logFailure(lcState(), QStringLiteral("A damaged intro window was skipped"));
            }
        }
    }
    m_deckSkips = readNumberMap(store, _k(QStringLiteral("deckSkips")));
    if (const auto j = storedJson(store, _k(QStringLiteral("collections"))); j && j->is_object()) {
        for (auto it = j->begin(); it != j->end(); ++it) {
            // A collection whose value is not an array is dropped. Inside an array, nulls, objects
            // and arrays are skipped, and the other values are kept as the text jsonText gives
            // them.
            if (!it.value().is_array()) continue;
            QStringList keys;
            for (const Json &k : it.value())
                if (!k.is_null() && !k.is_structured()) keys.append(jsonText(k));
            m_collections.insert(fromStd(it.key()), keys);
        }
    }
    m_searches = textList(store, _k(QStringLiteral("searches")));
    m_positions = readNumberMap(store, _k(QStringLiteral("positions")));
    m_durations = readNumberMap(store, _k(QStringLiteral("durations")));
    m_watched.setList(textList(store, _k(QStringLiteral("watched"))));
    ReminderList reminders;
    // Each reminder is stored as its own JSON text. Reminder::fromJson may give none, in which
    // case the entry is skipped, or it may throw, in which case the entry is logged and skipped.
    // Only the survivors go through keepCurrent.
    for (const QString &text : textList(store, _k(QStringLiteral("reminders")))) {
        try {
            if (const auto r = Reminder::fromJson(parseJson(text.toStdString()))) reminders.append(*r);
        } catch (const std::exception &) {
            logFailure(lcState(), QStringLiteral("A damaged reminder was skipped"));
        }
    }
    m_reminders = keepCurrent(reminders);
    m_favorites.setList(textList(store, _k(QStringLiteral("favorites"))));
    ItemList::Vector recents;
    // Recent items are stored as JSON texts with blanked addresses. _withLogins can refill a
    // password only for logins it knows at this moment, from the saved sources and the current and
    // extra clients; an address with no matching login stays blank.
    for (const QString &text : textList(store, _k(QStringLiteral("recents")))) {
        try {
            MediaItem item = MediaItem::fromJson(parseJson(text.toStdString()));
            // Stored without the account's password; it comes back from the source.
            if (item.url) item.url = _withLogins(*item.url);
            recents.push_back(makeItem(std::move(item)));
        } catch (const std::exception &) {
            logFailure(lcState(), QStringLiteral("A damaged recent item was skipped"));
        }
    }
    _setRecents(ItemList(std::move(recents)));
    // Run after the recents are in place, so that a Watch Next publish sees the loaded list and
    // not an empty one.
    _watchNextSoon();
}

// ---------------------------------------------------------------------------------------------
// Storing

void AppState::_saveFavorites() {
    storeList(_k(QStringLiteral("favorites")), m_favorites.list());
}

// Each recent item is stored with its address passed through _withoutLogins, so the passwords of
// known accounts are not written into the stored list. _loadPersonal puts them back.
void AppState::_saveRecents() {
    QStringList list;
    for (const MediaItemPtr &item : m_recents) {
        Json j = item->toJson();
        if (item->url) j["url"] = toStd(_withoutLogins(*item->url));
        list.append(jsonTextOf(j));
    }
    storeList(_k(QStringLiteral("recents")), list);
}

// Goes through every stored key named "recents" or starting with "recents:", covering every
// profile and not just the current one. It blanks known passwords in each entry's url and writes a
// list back only when at least one of its entries changed. Entries that are not JSON, or that have
// no url, are left untouched.
void AppState::_cleanStoredRecents() {
    if (!m_prefs) return;
    for (const QString &key : m_prefs->keys()) {
        if (key != u"recents" && !key.startsWith(u"recents:")) continue;
        QStringList list = textList(*m_prefs, key);
        bool changed = false;
        for (QString &text : list) {
            std::optional<Json> j = tryParseJson(text.toStdString());
            const std::optional<QString> url = j ? jsonString(*j, "url") : std::nullopt;
            if (!url) continue;
            const QString blank = _withoutLogins(*url);
            // An address that is already blank is skipped, so running this again writes nothing.
            if (blank == *url) continue;
            (*j)["url"] = toStd(blank);
            text = jsonTextOf(*j);
            changed = true;
        }
        if (changed) m_prefs->setStringList(key, list);
    }
}

// Collects logins from the saved sources (Xtream accounts and get.php links, through
// _xtreamLogin), then the primary client, then the extra clients. The list may hold duplicates,
// and its order matters: _withoutLogins stops at the first login that matches.
QList<ProviderLogin> AppState::_knownLogins() const {
    QList<ProviderLogin> out;
    for (const Source &s : m_sources)
        if (const auto login = _xtreamLogin(s)) out.append(*login);
    if (m_client) out.append({m_client->base, m_client->username, m_client->password});
    for (const auto &[name, c] : m_extraClients)
        if (c) out.append({c->base, c->username, c->password});
    return out;
}

QString AppState::_withoutLogins(const QString &address) const {
    const qsizetype from = pathStart(address);
    for (const ProviderLogin &login : _knownLogins()) {
        if (login.password.isEmpty() || login.username.isEmpty()) continue;
        const QString user = xtreamPathSegment(login.username);
        const QString segments = u'/' + user + u'/' + xtreamPathSegment(login.password) + u'/';
        const qsizetype at = address.indexOf(segments, from);
        if (at >= 0) return address.left(at) + u'/' + user + u"//" + address.mid(at + segments.size());
    }
    return address;
}

QString AppState::_withLogins(const QString &address) const {
    const qsizetype from = pathStart(address);
    // An address with no "//" after the start of its path has no blank slot to fill, so it is
    // returned at once.
    if (address.indexOf(u"//", from) < 0) return address;
    const QUrl url(address);
    // The account of the same server, or else the only password known for that user name.
    std::optional<QString> byName;
    bool ambiguous = false;
    qsizetype holeEnd = -1;
    // A login whose server matches the address by host and port fills the blank slot at once.
    // Otherwise the method remembers the password found for that user name and uses it only if
    // every login with a matching user name has the same password.
    for (const ProviderLogin &login : _knownLogins()) {
        if (login.password.isEmpty() || login.username.isEmpty()) continue;
        const QString hole = u'/' + xtreamPathSegment(login.username) + u"//";
        const qsizetype at = address.indexOf(hole, from);
        if (at < 0) continue;
        // holeEnd is the index of the second slash of "//", so the password goes between the two
        // slashes. For example, "/bob//12.ts" becomes "/bob/pw/12.ts".
        holeEnd = at + hole.size() - 1;
        if (sameServer(login.server, url))
            return address.left(holeEnd) + xtreamPathSegment(login.password) + address.mid(holeEnd);
        ambiguous |= byName && *byName != login.password;
        byName = login.password;
    }
    // No matching user name, or two different passwords for it, leaves the address blank rather
    // than filling in a guess.
    if (!byName || ambiguous) return address;
    return address.left(holeEnd) + xtreamPathSegment(*byName) + address.mid(holeEnd);
}

void AppState::_savePositions() {
    storeText(_k(QStringLiteral("positions")), jsonTextOf(numberMap(m_positions)));
}

void AppState::_saveDurations() {
    storeText(_k(QStringLiteral("durations")), jsonTextOf(numberMap(m_durations)));
}

void AppState::_saveWatched() {
    storeList(_k(QStringLiteral("watched")), m_watched.list());
}

// Stores the collections and notifies. storeCollections on its own stores without notifying.
void AppState::_saveCollections() {
    storeCollections();
    notify();
}

// Stored as a JSON object that maps each collection name to an array of item keys; _loadPersonal
// reads it back.
void AppState::storeCollections() {
    Json j = Json::object();
    for (const auto &[name, keys] : m_collections) {
        Json list = Json::array();
        for (const QString &k : keys)
            list.push_back(toStd(k));
        j[toStd(name)] = std::move(list);
    }
    storeText(_k(QStringLiteral("collections")), jsonTextOf(j));
}

// ---------------------------------------------------------------------------------------------
// Favourites and recents

void AppState::toggleFavorite(const MediaItem &item) {
    const QString key = item.key();
    // If the remove succeeds, the item was a favourite and is now removed; otherwise the item is
    // added.
    if (!m_favorites.remove(key)) m_favorites.add(key);
    _saveFavorites();
    notify();
}

void AppState::clearFavorites() {
    m_favorites.clear();
    removeKey(_k(QStringLiteral("favorites")));
    notify();
}

// Puts the item first and drops any earlier entry with the same key, then cuts the list to 20.
// With 20 recents and a new item, the last entry drops out. If the item was already in the list,
// the size stays the same.
void AppState::markWatched(const MediaItemPtr &item) {
    if (!item) return;
    const QString key = item->key();
    ItemList::Vector list;
    list.reserve(size_t(m_recents.size()) + 1);
    list.push_back(item);
    for (const MediaItemPtr &r : m_recents)
        if (r->key() != key) list.push_back(r);
    if (list.size() > size_t(kMaxRecents)) list.resize(size_t(kMaxRecents));
    _setRecents(ItemList(std::move(list)));
    _saveRecents();
    _watchNextSoon();
    notify();
}

// An item counts as started when it has a saved position or appears among the recents.
bool AppState::isStarted(const MediaItem &item) const {
    const QString key = item.key();
    if (m_positions.contains(key)) return true;
    for (const MediaItemPtr &r : m_recents)
        if (r->key() == key) return true;
    return false;
}

void AppState::clearRecents() {
    _setRecents({});
    removeKey(_k(QStringLiteral("recents")));
    _watchNextSoon();
    notify();
}

// ---------------------------------------------------------------------------------------------
// Positions, durations, watched marks

void AppState::savePosition(const MediaItem &item, std::chrono::milliseconds position,
                            std::chrono::milliseconds duration, bool notifyListeners) {
    // Live items are never recorded, and neither are items shorter than a minute.
    if (item.kind == MediaKind::live) return;
    if (duration < std::chrono::seconds(60)) return;
    const qint64 pos = position.count(), dur = duration.count();
    const QString key = item.key();
    // Beyond 97% the item counts as finished: for a 3,600,000 ms film, that is past 3,492,000 ms.
    // Its position is dropped, and the watched list is saved only if the mark is new.
    if (double(pos) > 0.97 * double(dur)) {
        m_positions.remove(key);
        if (m_watched.add(key)) _saveWatched();
    } else if (pos / 1000 > 10) { // more than 10 whole seconds
        m_positions.insert(key, pos);
    }
    const qint64 *known = m_durations.find(key);
    // The duration is written only when it is new or has changed. Removing it first moves it to
    // the end, so the trim below removes entries that were not updated.
    if (!known || *known != dur) {
        m_durations.remove(key);
        m_durations.insert(key, dur);
        while (m_durations.size() > kMaxDurations)
            m_durations.remove(m_durations.entries().first().first);
        _saveDurations();
    }
    // Positions are written on every call, even when nothing changed.
    _savePositions();
    _watchNextSoon();
    // Callers that report often during playback can pass false and skip notifying listeners.
    if (notifyListeners) notifySoon();
}

std::optional<std::chrono::milliseconds> AppState::resumeFor(const MediaItem &item) const {
    if (const qint64 *p = m_positions.find(item.key())) return std::chrono::milliseconds(*p);
    return std::nullopt;
}

std::optional<double> AppState::progressOf(const MediaItem &item) const {
    const QString key = item.key();
    const qint64 *p = m_positions.find(key);
    const qint64 *d = m_durations.find(key);
    // A result needs both a position and a positive duration. It is clamped to 0..1, so 30 minutes
    // of a 60-minute film gives 0.5.
    if (!p || !d || *d <= 0) return std::nullopt;
    return std::clamp(double(*p) / double(*d), 0.0, 1.0);
}

void AppState::clearPositions() {
    m_positions.clear();
    removeKey(_k(QStringLiteral("positions")));
    _watchNextSoon();
    notify();
}

void AppState::dropPosition(const MediaItem &item) {
    // Changes memory only: nothing is saved and no one is notified, so the stored positions keep
    // the entry until the next _savePositions.
    m_positions.remove(item.key());
}

bool AppState::isWatched(const MediaItem &item) const {
    return m_watched.contains(item.key());
}

// Marking an item watched also clears its position, while unmarking leaves any position in place.
// Both lists are saved once, after the loop, whether or not anything changed.
void AppState::setWatched(const QList<MediaItemPtr> &items, bool watched) {
    for (const MediaItemPtr &item : items) {
        if (!item) continue;
        const QString key = item->key();
        if (watched) {
            m_watched.add(key);
            m_positions.remove(key);
        } else {
            m_watched.remove(key);
        }
    }
    _saveWatched();
    _savePositions();
    _watchNextSoon();
    notify();
}

// ---------------------------------------------------------------------------------------------
// Searches

void AppState::rememberSearch(const QString &text) {
    // The text is trimmed, and anything shorter than two characters is ignored. A case-insensitive
    // duplicate is removed before the new text goes first. For example, searching "Tv" after "tv"
    // leaves only "Tv", at the front.
    const QString t = trimmed(text);
    if (t.size() < 2) return;
    m_searches.removeIf([&](const QString &s) { return sameIgnoringCase(s, t); });
    m_searches.prepend(t);
    while (m_searches.size() > kMaxSearches)
        m_searches.removeLast();
    storeList(_k(QStringLiteral("searches")), m_searches);
    notify();
}

void AppState::clearSearches() {
    m_searches.clear();
    removeKey(_k(QStringLiteral("searches")));
    notify();
}

// ---------------------------------------------------------------------------------------------
// Collections

bool AppState::createCollection(const QString &name) {
    const QString n = trimmed(name);
    // An empty name, or one that matches an existing name ignoring case, is refused and returns
    // false.
    if (n.isEmpty()) return false;
    for (const auto &[existing, keys] : m_collections)
        if (sameIgnoringCase(existing, n)) return false;
    m_collections.insert(n, {});
    _saveCollections();
    return true;
}

bool AppState::renameCollection(const QString &oldName, const QString &newName) {
    const QString n = trimmed(newName);
    const QStringList *keys = m_collections.find(oldName);
    if (!keys || n.isEmpty()) return false;
    // Renaming to a different casing of the same name skips the clash check. Any other new name
    // must not match another collection's name, ignoring case.
    if (!sameIgnoringCase(n, oldName)) {
        for (const auto &[existing, k] : m_collections)
            if (existing != oldName && sameIgnoringCase(existing, n)) return false;
    }
    // The keys are copied before the remove, because the pointer points into the map entry that
    // the remove deletes.
    const QStringList kept = *keys;
    m_collections.remove(oldName);
    m_collections.insert(n, kept);
    _saveCollections();
    return true;
}

void AppState::deleteCollection(const QString &name) {
    // Saves only when a collection of that name existed.
    if (!m_collections.remove(name)) return;
    _saveCollections();
}

void AppState::toggleInCollection(const QString &name, const MediaItem &item) {
    QStringList *keys = m_collections.find(name);
    if (!keys) return;
    const QString key = item.key();
    // For an unknown collection name, nothing happens. Otherwise removeOne drops the first
    // matching key, and if there was none the key is appended at the end.
    if (!keys->removeOne(key)) keys->append(key);
    _saveCollections();
}

// ---------------------------------------------------------------------------------------------
// Deck skips and intro windows

void AppState::skipForDeck(const MediaItem &item) {
    // Records the skip at the clock's current time in milliseconds. A later skip of the same item
    // replaces the earlier time.
    m_deckSkips.insert(item.key(), clock().nowMs());
    storeText(_k(QStringLiteral("deckSkips")), jsonTextOf(numberMap(m_deckSkips)));
    notify();
}

void AppState::clearDeckSkips() {
    m_deckSkips.clear();
    removeKey(_k(QStringLiteral("deckSkips")));
    notify();
}

QSet<QString> AppState::deckSkippedKeys() const {
    // A skip exactly 2,592,000,000 ms old still counts, because the comparison is "at or after".
    const qint64 from = clock().nowMs() - kDeckSkipMs;
    QSet<QString> out;
    for (const auto &[key, at] : m_deckSkips)
        if (at >= from) out.insert(key);
    return out;
}

// Rewrites the whole intro map on every call and does not notify.
void AppState::rememberIntro(const QString &seriesKey, const IntroWindow &window) {
    m_introSkips.insert(seriesKey, window);
    Json j = Json::object();
    for (const auto &[key, w] : m_introSkips)
        j[toStd(key)] = w.toJson();
    storeText(_k(QStringLiteral("introSkips")), jsonTextOf(j));
}

// ---------------------------------------------------------------------------------------------
// Continue watching

QList<ContinueEntry> AppState::continueWatching() const {
    // Passes the recents together with lookups of positions, durations and watched marks to
    // continueEntries, which builds the entries.
    return continueEntries(
        m_recents,
        [this](const QString &k) -> std::optional<qint64> {
            const qint64 *p = m_positions.find(k);
            return p ? std::optional<qint64>(*p) : std::nullopt;
        },
        [this](const QString &k) -> std::optional<qint64> {
            const qint64 *d = m_durations.find(k);
            return d ? std::optional<qint64>(*d) : std::nullopt;
        },
        [this](const QString &k) { return m_watched.contains(k); });
}

QCoro::Task<> AppState::publishWatchNext() {
    if (!m_watchNext->canPublish()) co_return;
    // Without settings, the row counts as on. With the row switched off, an empty list is
    // published.
    const bool row = m_settings ? m_settings->watchNextRow() : true;
    QCoro::Task<> publishing = m_watchNext->publish(row ? continueWatching() : QList<ContinueEntry>());
    co_await publishing;
}

void AppState::setWatchNextSink(WatchNextSink *sink) {
    // A null sink is replaced by the no-op sink, so m_watchNext is never null when the methods
    // here call it.
    m_watchNext = sink ? sink : &m_noopWatchNext;
}

void AppState::_watchNextSoon() {
    // Nothing is scheduled when the sink cannot publish. Otherwise the timer starts with
    // watchNextDelay.
    if (!m_watchNext->canPublish()) return;
    m_watchNextTimer.start(watchNextDelay);
}

// ---------------------------------------------------------------------------------------------
// Moving an entry among the visible ones

std::optional<QStringList> AppState::_moved(const QStringList &list, const QString &key, int steps,
                                            bool toFront, const QSet<QString> *visible) {
    // Steps are counted among the visible entries only, hidden ones are passed over, and a move
    // stops at either end of the list. Example: in [a,b,c,d] with a,c,d visible, moving d by -2
    // passes c, then skips the hidden b and reaches a, so d goes to index 0 and the result is
    // [d,a,b,c].
    const qsizetype b = list.indexOf(key);
    if (b < 0) return std::nullopt;
    qsizetype t = b;
    if (toFront) {
        t = 0;
    } else if (steps != 0) {
        const int d = steps > 0 ? 1 : -1;
        for (int i = 0; i < std::abs(steps); ++i) {
            qsizetype f = t + d;
            while (visible && f >= 0 && f < list.size() && !visible->contains(list[f]))
                f += d;
            if (f < 0 || f >= list.size()) break;
            t = f;
        }
    }
    // None means the key is absent or does not move, so callers skip saving.
    if (t == b) return std::nullopt;
    QStringList out = list;
    out.removeAt(b);
    out.insert(t, key);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Channel edits

ChannelEdit AppState::_editOf(const MediaItem &channel) const {
    // The stored edit for the channel, or a fresh one that holds the provider's name so that a
    // rename can be compared against it.
    if (const ChannelEdit *e = m_edits.edits.find(channel.key())) return *e;
    ChannelEdit fresh;
    fresh.providerName = channel.name;
    return fresh;
}

void AppState::_putEdit(const QString &key, const ChannelEdit &edit) {
    // An edit with no custom name that is not hidden is removed, so the stored edits hold only
    // real changes.
    if (!edit.name && !edit.hidden)
        m_edits.edits.remove(key);
    else
        m_edits.edits.insert(key, edit);
}

void AppState::_saveChannelEdits() {
    storeText(_k(QStringLiteral("channelEdits")), jsonTextOf(m_edits.toJson()));
    // m_editVersion goes up on every save of the edits.
    ++m_editVersion;
    notify();
}

void AppState::renameChannel(const MediaItem &channel, const QString &text) {
    const ChannelEdit edit = _editOf(channel);
    const QString t = trimmed(text);
    // An empty text, or one equal to the provider's name, sets the custom name to none. The outer
    // optional passed to copyWith is filled even then, unlike the std::nullopt that hideChannel
    // passes in the same place.
    const std::optional<QString> name =
        t.isEmpty() || t == edit.providerName ? std::nullopt : std::optional<QString>(t);
    _putEdit(channel.key(), edit.copyWith(std::optional<std::optional<QString>>(std::in_place, name)));
    _saveChannelEdits();
}

void AppState::hideChannel(const MediaItem &channel) {
    const QString key = channel.key();
    // Hiding a channel also removes it from the pins.
    _putEdit(key, _editOf(channel).copyWith(std::nullopt, true));
    m_edits.pins.removeAll(key);
    _saveChannelEdits();
}

void AppState::pinChannel(const MediaItem &channel) {
    const QString key = channel.key();
    // A channel is pinned at most once, and new pins go at the end.
    if (m_edits.pins.contains(key)) return;
    m_edits.pins.append(key);
    _saveChannelEdits();
}

void AppState::unpinChannel(const QString &key) {
    if (m_edits.pins.removeAll(key) == 0) return;
    _saveChannelEdits();
}

void AppState::movePinned(const QString &key, int steps) {
    // No visibility filter is passed, so every pin counts as a step.
    const std::optional<QStringList> order = _moved(m_edits.pins, key, steps, false);
    if (!order) return;
    m_edits.pins = *order;
    _saveChannelEdits();
}

void AppState::resetChannel(const QString &key) {
    // Saves only when the channel had an edit or a pin.
    const bool hadEdit = m_edits.edits.remove(key);
    const bool hadPin = m_edits.pins.removeAll(key) > 0;
    if (hadEdit || hadPin) _saveChannelEdits();
}

void AppState::resetAllChannelEdits() {
    // Does nothing when there are no edits, so no empty save and no version bump happen.
    if (m_edits.isEmpty()) return;
    m_edits.clear();
    _saveChannelEdits();
}

} // namespace kv
