#pragma once
// The central observable store of the application: the saved providers and the loading pipeline
// that turns the active one (and the extra sources) into the library; the profile's personal data
// (favourites, recents, positions, watched marks, searches, collections, Deck skips, intro
// windows, channel edits, reminders); the shown library view with its lookups and filters; the
// programme guide, catch-up and reminders; the dead-stream check; poster look-ups; backup export
// and import.
//
// Every changing operation changes the state in memory, hands the changed keys to the preferences
// store and then emits `changed` once. Operations on the source list and activations wait for
// their stores before they emit. Asynchronous operations are coroutines on the interface loop.
//
// Provider passwords never rest outside the keychain: the source list is stored with every
// password taken out of its addresses, and what was taken out is kept in the source's keychain
// entry ("pass:" and the source name) and put back when the sources are read.
#include "guide/reminders.h"
#include "library/channel_filter.h"
#include "library/language.h"
#include "library/name_match.h"
#include "library/recommendations.h"
#include "library/item_index.h"
#include "library/search.h"
#include "library/vod_filter.h"
#include "metadata/tmdb_client.h"
#include "models/guide.h"
#include "models/media.h"
#include "net/provider_url.h"
#include "playback/intro_memory.h"
#include "playback/watch_logic.h"
#include "sources/channel_edits.h"
#include "sources/xtream_client.h"
#include "util/ordered_map.h"
#include "util/task_scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

namespace kv {

class HttpClient;
class PrefsStore;
class ProfilesState;
class SecretStore;
class SettingsState;

// A list of texts that keeps the order of insertion and tells membership at once.
class KeyList {
public:
    bool contains(const QString &k) const { return m_set.contains(k); }
    // Appends when absent; true when added.
    bool add(const QString &k);
    bool remove(const QString &k);
    void clear() {
        m_list.clear();
        m_set.clear();
    }
    void setList(const QStringList &keys);
    const QStringList &list() const { return m_list; }
    const QSet<QString> &set() const { return m_set; }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }

private:
    QStringList m_list;
    QSet<QString> m_set;
};

// A KeyList whose every change moves a counter, so that results worked out from the keys can tell
// when they are stale.
class CountedKeyList : public KeyList {
public:
    bool add(const QString &k) { return counted(KeyList::add(k)); }
    bool remove(const QString &k) { return counted(KeyList::remove(k)); }
    void clear() {
        KeyList::clear();
        ++m_revision;
    }
    void setList(const QStringList &keys) {
        KeyList::setList(keys);
        ++m_revision;
    }
    quint64 revision() const { return m_revision; }

private:
    bool counted(bool changed) {
        if (changed) ++m_revision;
        return changed;
    }
    quint64 m_revision = 0;
};

class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ errorString NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QString refreshError READ refreshErrorText NOTIFY changed)
    Q_PROPERTY(QDateTime savedAt READ savedAtValue NOTIFY changed)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
    Q_PROPERTY(QString currentName READ currentName NOTIFY changed)
    Q_PROPERTY(QStringList sourceNames READ sourceNames NOTIFY changed)
    Q_PROPERTY(QStringList extraSources READ extraSourceNames NOTIFY changed)
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY changed)
    Q_PROPERTY(QString secretError READ secretError NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY changed)
    Q_PROPERTY(QString profileId READ profileId NOTIFY changed)
    Q_PROPERTY(int editVersion READ editVersion NOTIFY changed)
    Q_PROPERTY(bool guideLoading READ guideLoading NOTIFY changed)
    Q_PROPERTY(QString guideError READ guideErrorText NOTIFY changed)
    Q_PROPERTY(bool guideLoaded READ guideLoaded NOTIFY changed)
    Q_PROPERTY(bool hasGuideSource READ hasGuideSource NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(int checkDone READ checkDone NOTIFY changed)
    Q_PROPERTY(int checkTotal READ checkTotal NOTIFY changed)
    Q_PROPERTY(int checkDead READ checkDead NOTIFY changed)
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
    Q_PROPERTY(QString pendingOpen READ pendingOpenText NOTIFY changed)
    Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY changed)
    Q_PROPERTY(int reminderLead READ reminderLead NOTIFY changed)
    Q_PROPERTY(bool animeVisible READ animeVisible NOTIFY changed)
    Q_PROPERTY(bool pellixVisible READ pellixVisible NOTIFY changed)
    Q_PROPERTY(bool canResolvePosters READ canResolvePosters NOTIFY changed)

public:
    // The record of one load: the catalogue, the client of an Xtream source, and when the saved
    // copy it came from was stored (none for a download and for the demo).
    struct LoadResult {
        CatalogPtr catalog;
        std::shared_ptr<XtreamClient> client;
        std::optional<QDateTime> savedAt;
    };

    struct ReminderAdded {
        bool added = false;
        bool system = false;
    };

    // The preference keys and keychain entries of this object.
    static inline const QString kSecretPrefix = QStringLiteral("pass:");
    // How long a burst of changes waits before continue-watching is published.
    static inline std::chrono::milliseconds watchNextDelay{3000};
    // The period of the reminder check.
    static inline std::chrono::milliseconds reminderCheckPeriod{20000};

    explicit AppState(QObject *parent = nullptr);
    ~AppState() override;

    // The fixed demo source: "Demo", of type demo, with no address.
    static Source demoSource();

    // --- Dependencies (set before init) ---
    // The keychain; without one no password can be kept, which secretError says.
    void setSecretStore(SecretStore *secrets) { m_secrets = secrets; }
    // The web client of provider and guide requests (the shared one when none is set).
    void setHttpClient(HttpClient *http) { m_http = http; }
    HttpClient &http() const;

    // --- Construction and binding ---
    void bindSettings(SettingsState *settings);
    void bindProfiles(ProfilesState *profiles);
    // The restore at start-up; never waits for the library. The store is the process-wide one when
    // none is given.
    QCoro::Task<> init(PrefsStore *store = nullptr);
    // Reads sources, extra sources and personal data again after a sync run wrote them.
    void reloadFromPrefs();

    // --- Sources ---
    const QList<Source> &sources() const { return m_sources; }
    const std::optional<Source> &current() const { return m_current; }
    // Saves the source (replacing one of the same name) and activates it; when that load fails,
    // the saved sources and their keychain entries go back to what they were.
    QCoro::Task<> addSource(Source source);
    QCoro::Task<> removeSource(Source source);
    QCoro::Task<> setSourcePassword(Source source, QString password);
    bool sourceNeedsPassword(const Source &source) const;
    Q_INVOKABLE bool sourceNeedsPasswordByName(const QString &name) const;
    QCoro::Task<> setExtraSource(QString name, bool on);
    const KeyList &extraSourceSet() const { return m_extraSources; }
    int sourceCount() const;
    Q_INVOKABLE void signOut();

    // --- Loading ---
    QCoro::Task<> activate(Source source, bool quiet = false);
    QCoro::Task<bool> activateFromSaved(Source source);
    QCoro::Task<> _refresh(Source source);
    QCoro::Task<LoadResult> _load(Source source);
    std::optional<ProviderLogin> _xtreamLogin(const Source &source) const;
    // The provider accounts this device knows: of its sources and of the clients in use.
    QList<ProviderLogin> _knownLogins() const;
    // A stream address without / with the password of a known account in its account segments
    // ("/<user>/<password>/" rests as "/<user>//").
    QString _withoutLogins(const QString &address) const;
    QString _withLogins(const QString &address) const;
    QCoro::Task<LoadResult> _loadXtream(Source source, std::shared_ptr<XtreamClient> client);
    QCoro::Task<std::optional<LoadResult>> _fromCache(Source source);
    static QString _trimBase(const QString &address);

    const CatalogPtr &catalog() const { return m_catalog; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    bool refreshing() const { return m_refreshing; }
    const std::optional<QDateTime> &savedAt() const { return m_savedAt; }
    const std::optional<QString> &refreshError() const { return m_refreshError; }
    const std::shared_ptr<XtreamClient> &client() const { return m_client; }
    const OrderedMap<QString, QString> &extraErrors() const { return m_extraErrors; }
    const OrderedMap<QString, std::shared_ptr<XtreamClient>> &extraClients() const { return m_extraClients; }
    const QList<QUrl> &extraGuideUris() const { return m_extraGuideUris; }
    const QString &profileId() const { return m_profileId; }
    int editVersion() const { return m_editVersion; }
    // The last keychain failure in plain words; empty when the keychain did what was asked.
    const QString &secretError() const { return m_secretError; }
    // A failure to save the preferences that outlasted its retry, in plain words (told once, by
    // `changed`); empty while saving works.
    QString saveError() const;

    // --- Provider pass-throughs ---
    QCoro::Task<QList<EpgEntry>> epg(MediaItem item);
    QCoro::Task<std::optional<TmdbInfo>> providerInfo(MediaItem item);
    QCoro::Task<QList<Episode>> episodes(MediaItem item);
    std::shared_ptr<XtreamClient> _clientOf(const MediaItem &item) const;
    // How many streams the account of the item's source allows at once: the Xtream account's
    // maximum connections when its sign-in told them (at least 1), else 1.
    int maxConnectionsFor(const MediaItem &item) const;

    // --- Personal data ---
    const KeyList &favorites() const { return m_favorites; }
    const ItemList &recents() const { return m_recents; }
    const OrderedMap<QString, qint64> &positions() const { return m_positions; }
    const OrderedMap<QString, qint64> &durations() const { return m_durations; }
    const KeyList &watched() const { return m_watched; }
    const QStringList &searches() const { return m_searches; }
    // Counters that move on every change of the favourites / of the recently played list (also
    // when a profile switch, a sync or a backup import replaces them), so that results ranked by
    // them can tell when they are stale.
    quint64 favoritesRevision() const { return m_favorites.revision(); }
    quint64 recentsRevision() const { return m_recentsRevision; }
    const OrderedMap<QString, QStringList> &collections() const { return m_collections; }
    const OrderedMap<QString, qint64> &deckSkips() const { return m_deckSkips; }
    const OrderedMap<QString, IntroWindow> &introSkips() const { return m_introSkips; }

    void toggleFavorite(const MediaItem &item);
    Q_INVOKABLE void clearFavorites();
    void markWatched(const MediaItemPtr &item);
    bool isStarted(const MediaItem &item) const;
    Q_INVOKABLE void clearRecents();
    void savePosition(const MediaItem &item, std::chrono::milliseconds position,
                      std::chrono::milliseconds duration, bool notify = false);
    std::optional<std::chrono::milliseconds> resumeFor(const MediaItem &item) const;
    std::optional<double> progressOf(const MediaItem &item) const;
    Q_INVOKABLE void clearPositions();
    // Takes the item's resume position out of the table in memory only (no save, no notice); the
    // next savePosition writes the whole table.
    void dropPosition(const MediaItem &item);
    bool isWatched(const MediaItem &item) const;
    void setWatched(const QList<MediaItemPtr> &items, bool watched);
    Q_INVOKABLE void rememberSearch(const QString &text);
    Q_INVOKABLE void clearSearches();
    Q_INVOKABLE bool createCollection(const QString &name);
    Q_INVOKABLE bool renameCollection(const QString &oldName, const QString &newName);
    Q_INVOKABLE void deleteCollection(const QString &name);
    void toggleInCollection(const QString &name, const MediaItem &item);
    void skipForDeck(const MediaItem &item);
    Q_INVOKABLE void clearDeckSkips();
    QSet<QString> deckSkippedKeys() const;
    void rememberIntro(const QString &seriesKey, const IntroWindow &window);
    QList<ContinueEntry> continueWatching() const;
    QCoro::Task<> publishWatchNext();
    // The sink of continue-watching entries (the no-op one until one is set); not owned.
    void setWatchNextSink(WatchNextSink *sink);
    WatchNextSink &watchNext() const { return *m_watchNext; }
    // The reordered list, or none when nothing moves.
    static std::optional<QStringList> _moved(const QStringList &list, const QString &key, int steps,
                                             bool toFront, const QSet<QString> *visible = nullptr);
    // The stored key of a per-profile base name for the current profile.
    QString _k(const QString &base) const;

    // --- Channel edits ---
    const ChannelEdits &edits() const { return m_edits; }
    void renameChannel(const MediaItem &channel, const QString &text);
    void hideChannel(const MediaItem &channel);
    void pinChannel(const MediaItem &channel);
    Q_INVOKABLE void unpinChannel(const QString &key);
    Q_INVOKABLE bool isPinned(const QString &key) const { return m_edits.pins.contains(key); }
    Q_INVOKABLE void movePinned(const QString &key, int steps);
    Q_INVOKABLE void resetChannel(const QString &key);
    Q_INVOKABLE void resetAllChannelEdits();

    // --- Library views and filters ---
    // A newly loaded library of at least this many items has its view (and the lookup of its
    // items by key) built on a worker before the state tells of it, so that the first screen
    // showing it does not wait for the merge and sort; a smaller one is viewed on first use.
    static inline qsizetype viewAwayItems = 20000;
    // How long a replaced library waits before it is freed on a worker.
    static inline std::chrono::milliseconds oldLibraryDelay{1500};
    CatalogPtr shown();
    // Views built on a worker and taken over when the library arrived (tests).
    int viewsBuiltAway() const { return m_viewsBuiltAway; }
    ItemList alternatesFor(const MediaItem &item);
    MediaItemPtr _byKey(const QString &key);
    QString liveCategoryName(const MediaItem &item);
    QString vodCategoryName(const MediaItem &item);
    const SearchIndex &searchIndex();
    QList<std::pair<const Language *, int>> languagesFor(const QString &viewKey);
    std::pair<CategoryList, ItemList> animeFor(MediaKind kind);
    int animeCount();
    bool animeVisible();
    bool pellixVisible() const;
    std::optional<Recommendation> recommendation();
    bool isFavorite(const MediaItem &item);
    ItemList favoriteItems();
    ItemList collectionItems(const QString &name);
    Q_INVOKABLE void moveFavorite(const QString &key, int steps, bool toFront);
    Q_INVOKABLE void moveInCollection(const QString &name, const QString &key, int steps, bool toFront);
    VodFilter vodFilter(const QString &viewKey) const;
    void setVodFilter(const QString &viewKey, const VodFilter &filter);
    ItemList filterVod(const QString &viewKey, const ItemList &items);
    const ChannelFilter &channelFilter() const { return m_channelFilter; }
    void setChannelFilter(const ChannelFilter &filter);
    ItemList filterChannels(const ItemList &channels);

    // --- Guide, catch-up and reminders ---
    QCoro::Task<> loadGuide(bool force = false);
    QList<QUrl> _guideUris() const;
    bool hasGuideSource() const { return !_guideUris().isEmpty(); }
    ProgrammeList programmesFor(const MediaItem &item) const;
    const XmltvData &guide() const { return m_guide; }
    bool guideLoading() const { return m_guideLoading; }
    const std::optional<QString> &guideError() const { return m_guideError; }
    bool guideLoaded() const { return m_guideLoaded; }
    bool canCatchUp(const MediaItem &item) const;
    bool catchUpFor(const MediaItem &item, const Programme &programme,
                    std::optional<qint64> nowMs = std::nullopt) const;
    std::optional<QString> catchUpUrl(const MediaItem &item, const Programme &programme) const;
    int reminderLead() const;
    const ReminderList &reminders() const { return m_reminders; }
    bool hasReminder(const MediaItem &item, const Programme &programme) const;
    QCoro::Task<ReminderAdded> addReminder(MediaItem item, Programme programme);
    QCoro::Task<> removeReminder(Reminder reminder);
    Q_INVOKABLE void dismissBanner();
    const std::optional<Reminder> &banner() const { return m_banner; }
    bool hasBanner() const { return m_banner.has_value(); }
    // Not owned; lives as long as this object.
    void attachNotifier(ReminderNotifier *notifier);
    ReminderNotifier &notifier() const { return *m_notifier; }
    QCoro::Task<> rescheduleReminders();
    void startReminderWatch();
    Q_INVOKABLE void checkReminders();
    Q_INVOKABLE void openFromNotification(const QString &payload);
    const std::optional<QString> &pendingOpen() const { return m_pendingOpen; }
    // Sets the channel waiting to be opened without notifying (start-up's launch payload); an
    // empty text clears it.
    void setPendingOpen(const QString &payload);
    // Forgets the channel waiting to be opened once it was opened; notifies when there was one.
    Q_INVOKABLE void clearPendingOpen();

    // --- Dead-stream check ---
    QSet<QString> deadKeys() const;
    bool isDead(const MediaItem &item) const;
    bool canCheck() const;
    int checkedCount() const;
    QCoro::Task<> checkLive();
    Q_INVOKABLE void cancelCheck() { m_cancelCheck = true; }
    Q_INVOKABLE void forgetCheck();
    bool checking() const { return m_checking; }
    int checkDone() const { return m_checkDone; }
    int checkTotal() const { return m_checkTotal; }
    int checkDead() const { return m_checkDead; }
    const OrderedMap<QString, QSet<QString>> &deadBySource() const { return m_deadBySource; }
    const OrderedMap<QString, int> &checkedBySource() const { return m_checkedBySource; }

    // --- Poster look-ups ---
    bool canResolvePosters() const;
    QCoro::Task<std::optional<QString>> posterFor(MediaItem item);
    TmdbService tmdb() const;

    // --- Backup ---
    Json exportData() const;
    // Merges a backup's "app" member. Checks the whole backup first: one of the wrong shape
    // throws FormatError in plain words and changes nothing.
    void importData(const Json &data);
    QCoro::Task<> forgetProfile(QString profileId);

    // For QML.
    bool hasError() const { return m_error.has_value(); }
    QString errorString() const { return m_error.value_or(QString()); }
    QString refreshErrorText() const { return m_refreshError.value_or(QString()); }
    QDateTime savedAtValue() const { return m_savedAt.value_or(QDateTime()); }
    bool hasCurrent() const { return m_current.has_value(); }
    QString currentName() const { return m_current ? m_current->name : QString(); }
    QStringList sourceNames() const;
    QStringList extraSourceNames() const { return m_extraSources.list(); }
    QString guideErrorText() const { return m_guideError.value_or(QString()); }
    QString pendingOpenText() const { return m_pendingOpen.value_or(QString()); }

Q_SIGNALS:
    void changed();

private:
    // Forgets the active source and its library: stops loads in flight, drops the clients, empties
    // the catalogue and removes the stored "active". Does not notify.
    void dropCurrentSource();

    struct SourceOutcome {
        std::optional<LoadResult> result;
        QString error;
    };
    enum class SavedShow { shown, none, superseded };
    struct ViewInputs {
        CatalogPtr catalog;
        bool hideAdult = false, sortAz = false, hideDead = false, kids = false, merge = false;
        int editVersion = -1;
        bool operator==(const ViewInputs &o) const = default;
    };
    // A view built away from the interface thread, with what it was built from.
    struct PreparedView {
        ViewInputs inputs;
        CatalogPtr view;
        QHash<QString, ItemList> alternates;
        ItemKeyIndex index;
        QSet<QString> dead; // the dead streams that ranked and hid channels
        QHash<QString, std::shared_ptr<const NameMatchIndex>> names; // by filter ("live", "movie", "series")
        QList<std::pair<QString, qint64>> steps; // the time of each step of the making, in ms
    };
    // The last result of a filter, with the positions of its items in the input (in its order),
    // among which a narrower text is matched.
    struct VodResult {
        ItemList input;
        VodFilter filter;
        ItemList output;
        NameMatchIndex::Positions positions;
    };
    struct ChannelResult {
        ItemList input;
        ChannelFilter filter;
        ItemList output;
        NameMatchIndex::Positions positions;
    };
    // The names of a filtered list made ready for the filter's words, with the view whose category
    // names they hold.
    struct NameIndexSlot {
        CatalogPtr view;
        std::shared_ptr<const NameMatchIndex> index;
    };
    // What a replaced library leaves behind (its catalogue and everything built on it), released on
    // a worker once the screens let it go: freeing some hundred thousand items takes long.
    struct OldLibrary {
        CatalogPtr catalog, shown, searchView, animeView, languagesView;
        QHash<QString, ItemList> alternates;
        ItemKeyIndex index;
        SearchIndex search;
        QHash<int, std::pair<CategoryList, ItemList>> anime;
        QHash<QString, VodResult> vodResults;
        std::optional<ChannelResult> channelResult;
        QHash<QString, NameIndexSlot> nameIndexes;
    };
    // One poster look-up shared by everyone who asks for the same item during this run.
    struct PosterLookup {
        bool done = false;
        std::optional<QString> result;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiting;
    };
    class LookupAwaiter;
    class SlotAwaiter;

    void notify() { Q_EMIT changed(); }
    ViewInputs _viewInputs() const;
    // Builds the view of a newly loaded library of the named source on a worker (none for a small
    // one). Only the worker touches the new items until the view is taken over: the library is not
    // shown before.
    QCoro::Task<std::optional<PreparedView>> _prepareView(CatalogPtr catalog, QString sourceName);
    // Takes over a prepared view of the current library when its inputs are still the current ones.
    void _adoptView(PreparedView prepared);
    // The name index of a filtered list ("live", or a film or series view key), made when missing.
    const NameMatchIndex &_nameIndex(const QString &filter, const ItemList &items);
    void notifySoon();
    // Replaces the library; the guide of the old one goes with it.
    void setCatalog(CatalogPtr catalog);

    // Sources and secrets.
    Json storedSourceJson(const Source &s) const;
    QList<Source> readStoredSources(bool *carriedSecrets) const;
    void _saveSources();
    QCoro::Task<> _writeSecret(Source source);
    QCoro::Task<std::optional<QString>> _readSecret(QString name);
    QCoro::Task<> _deleteSecret(QString name);
    Source withSecret(const Source &stored, const std::optional<QString> &secret) const;
    QCoro::Task<> _fillSecrets();
    void reportSecretError(const QString &text);
    QCoro::Task<> _startActiveLoad(Source source, quint64 generation);
    QCoro::Task<SavedShow> _showSaved(Source source, quint64 generation);
    QCoro::Task<SourceOutcome> _settle(Source source);
    QCoro::Task<CatalogPtr> _downloadPlaylist(Source source, QString address);
    void _rememberClock(const Source &source, qint64 offsetSecs);
    std::optional<qint64> _knownClock(const Source &source) const;
    void _forgetClock(const Source &source);
    const Source *findSource(const QString &name) const;

    // Personal data.
    void _loadPersonal();
    // Every change of the recently played goes through here, which moves their counter.
    void _setRecents(ItemList recents) {
        m_recents = std::move(recents);
        ++m_recentsRevision;
    }
    void _watchNextSoon();
    void _saveCollections();
    void storeCollections();
    void _saveRecents();
    // Takes account passwords out of the recents of every profile stored by an older version.
    void _cleanStoredRecents();
    void _savePositions();
    void _saveDurations();
    void _saveWatched();
    void _saveFavorites();
    void _saveReminders();
    void storeList(const QString &key, const QStringList &list);
    void storeText(const QString &key, const QString &text);
    void removeKey(const QString &key);

    // Channel edits.
    ChannelEdit _editOf(const MediaItem &channel) const;
    void _putEdit(const QString &key, const ChannelEdit &edit);
    void _saveChannelEdits();

    // Views.
    void ensureIndex();
    void ensureVodNames();

    // Reminders.
    QCoro::Task<> scheduleOne(Reminder reminder);
    bool use24h() const;

    // Dead streams.
    void _loadDead();
    void _saveDead();

    // Posters.
    void ensurePosters();
    QCoro::Task<std::optional<QString>> _askTmdb(MediaItem item);
    QCoro::Task<std::optional<QString>> _awaitLookup(std::shared_ptr<PosterLookup> lookup);

    // Dependencies.
    PrefsStore *m_prefs = nullptr;
    SecretStore *m_secrets = nullptr;
    HttpClient *m_http = nullptr;
    QPointer<SettingsState> m_settings;
    QPointer<ProfilesState> m_profiles;

    // Sources and loading.
    QList<Source> m_sources;
    std::optional<Source> m_current;
    CatalogPtr m_catalog;
    bool m_loading = false;
    std::optional<QString> m_error;
    bool m_refreshing = false;
    std::optional<QDateTime> m_savedAt;
    std::optional<QString> m_refreshError;
    std::shared_ptr<XtreamClient> m_client;
    KeyList m_extraSources;
    OrderedMap<QString, QString> m_extraErrors;
    OrderedMap<QString, std::shared_ptr<XtreamClient>> m_extraClients;
    QList<QUrl> m_extraGuideUris;
    QString m_profileId = QStringLiteral("main");
    bool m_kids = false;
    int m_editVersion = 0;
    bool m_lastHideAdult = false, m_lastSortAz = false, m_lastHideDead = false, m_lastMerge = true;
    quint64 m_activation = 0; // numbers activations; only the latest applies its result
    QString m_secretError;

    // Personal data.
    CountedKeyList m_favorites;
    ItemList m_recents;
    quint64 m_recentsRevision = 0;
    OrderedMap<QString, qint64> m_positions;
    OrderedMap<QString, qint64> m_durations;
    KeyList m_watched;
    QStringList m_searches;
    OrderedMap<QString, QStringList> m_collections;
    OrderedMap<QString, qint64> m_deckSkips;
    OrderedMap<QString, IntroWindow> m_introSkips;
    ChannelEdits m_edits;
    NoopWatchNext m_noopWatchNext;
    WatchNextSink *m_watchNext = &m_noopWatchNext;
    QTimer m_watchNextTimer;

    // Views.
    CatalogPtr m_shown;
    ViewInputs m_shownInputs;
    QHash<QString, ItemList> m_alternates;
    ItemKeyIndex m_index;
    int m_viewsBuiltAway = 0;
    std::vector<std::shared_ptr<OldLibrary>> m_oldLibraries;
    CatalogPtr m_liveNamesOf;
    QHash<QString, QString> m_liveNames;
    CatalogPtr m_vodNamesView;
    QHash<QString, QString> m_vodNames;
    CatalogPtr m_searchView;
    SearchIndex m_searchIndex;
    CatalogPtr m_languagesView;
    QHash<QString, QList<std::pair<const Language *, int>>> m_languages;
    CatalogPtr m_animeView;
    QHash<int, std::pair<CategoryList, ItemList>> m_anime;
    QString m_recommendationKey;
    std::optional<Recommendation> m_recommendation;
    bool m_recommendationReady = false;
    ChannelFilter m_channelFilter;
    QHash<QString, VodFilter> m_vodFilters;
    QHash<QString, VodResult> m_vodResults;
    // The last channel list filtered without favourites or guide (which change on their own).
    std::optional<ChannelResult> m_channelResult;
    QHash<QString, NameIndexSlot> m_nameIndexes; // by filter: "live", or a film or series view key

    // Guide and reminders.
    XmltvData m_guide;
    bool m_guideLoading = false;
    std::optional<QString> m_guideError;
    bool m_guideLoaded = false;
    quint64 m_library = 0; // numbers the libraries; a guide load applies only to its own
    ReminderList m_reminders;
    QSet<int> m_bannerShown;
    std::optional<Reminder> m_banner;
    qint64 m_bannerRaisedAt = 0;
    std::optional<QString> m_pendingOpen;
    NoopReminderNotifier m_noopNotifier;
    ReminderNotifier *m_notifier = &m_noopNotifier;
    QTimer m_reminderTimer;
    quint64 m_reschedule = 0; // numbers reschedules; an older one stops when a newer starts

    // Dead streams.
    OrderedMap<QString, QSet<QString>> m_deadBySource;
    OrderedMap<QString, int> m_checkedBySource;
    bool m_checking = false;
    int m_checkDone = 0;
    int m_checkTotal = 0;
    int m_checkDead = 0;
    bool m_cancelCheck = false;

    // Posters.
    bool m_postersLoaded = false;
    OrderedMap<QString, QString> m_posters;
    QHash<QString, std::shared_ptr<PosterLookup>> m_lookups;
    int m_runningLookups = 0;
    std::deque<std::coroutine_handle<>> m_lookupWaiters;

    // The coroutines of this object; disarmed first by the destructor, so that none resumes into
    // a half-destroyed object.
    TaskScope m_scope;
};

} // namespace kv
