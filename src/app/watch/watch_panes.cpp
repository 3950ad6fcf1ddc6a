/*
 * Builds the text and row lists for the watch page's panes from a WatchSession and the AppState.
 * For a title these are the heading, facts, buttons, description, credits, episodes and related
 * titles; for a channel they are now and next from the guide and a window of channel rows. Each
 * session signal and each change of the followed AppState calls rebuild, which runs rebuildLive or
 * rebuildTitle and then emits changed once. setClock, setInfo and setGuide replace the clock, the
 * details or the guide, each followed by a rebuild. The pane actions pass keys on to the session
 * (switching or tuning) or to the AppState (favourite and watched marks).
 */
#include "watch_panes.h"

#include <algorithm>

#include "details/title_common.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "metadata/detail_logic.h"
#include "playback/watch_logic.h"
#include "playback/watch_page_rules.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "watch_session.h"

#include <QLocale>

namespace kv {

namespace {

// The most similar titles listed, and the most cast names in the cast line.
constexpr int kRelatedMax = 24;
constexpr int kCastShown = 6;

// A guide time as a local time of day in the interface's language, 24-hour or not as the system
// prefers.
QString timeOfDay(qint64 ms) {
    const QTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time();
    const QString systemFormat = QLocale::system().timeFormat(QLocale::ShortFormat);
    // A system short format that contains an AM/PM marker ('a' or 'A') picks the 12-hour form. The
    // digits and the AM/PM text come from the interface locale.
    const bool twelveHours = systemFormat.contains(u'a', Qt::CaseInsensitive);
    return L10n::locale().toString(time, twelveHours ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm"));
}

QString timesOf(const EpgEntry &entry) {
    return timeOfDay(entry.start) + QStringLiteral(" – ") + timeOfDay(entry.stop);
}

} // namespace

// --- WatchChannelRows ---

void WatchChannelRows::set(const QList<Row> &rows) {
    // Both lists are windows of one channel list, numbered in order: the rows of the part both
    // windows show stay (and a tile its focus), the rest goes or comes at either end. Windows
    // that do not overlap, or that disagree on a channel, start the list anew.
    const int oldFirst = m_rows.isEmpty() ? 0 : m_rows.constFirst().number;
    const int newFirst = rows.isEmpty() ? 0 : rows.constFirst().number;
    // Example: old numbers 10..19 and new numbers 15..29 give lo 15 and hi 20. Rows 10..14 are
    // removed, 15..19 are updated in place, and 20..29 are appended.
    const int lo = std::max(oldFirst, newFirst);
    const int hi = std::min(oldFirst + int(m_rows.size()), newFirst + int(rows.size()));
    // With rows numbered from 1, as rebuildLive makes them, an empty list on either side leaves lo
    // >= hi, so the model resets.
    bool same = lo < hi;
    for (int n = lo; same && n < hi; ++n)
        same = m_rows.at(n - oldFirst).key == rows.at(n - newFirst).key;
    if (!same) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // The tail is removed first, while positions still count from oldFirst.
    if (const int end = oldFirst + int(m_rows.size()); hi < end) {
        beginRemoveRows({}, hi - oldFirst, end - oldFirst - 1);
        m_rows.resize(hi - oldFirst);
        endRemoveRows();
    }
    // The head is removed next. After this, m_rows holds numbers lo..hi-1 from index 0.
    if (lo > oldFirst) {
        beginRemoveRows({}, 0, lo - oldFirst - 1);
        m_rows.remove(0, lo - oldFirst);
        endRemoveRows();
    }
    // Only rows that differ signal dataChanged, so unchanged delegates keep their state.
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = rows.at(lo - newFirst + i);
        if (m_rows.at(i) == row) continue;
        m_rows[i] = row;
        Q_EMIT dataChanged(index(i), index(i));
    }
    // New rows before the overlap are prepended in one insert.
    if (lo > newFirst) {
        beginInsertRows({}, 0, lo - newFirst - 1);
        m_rows = rows.mid(0, lo - newFirst) + m_rows;
        endInsertRows();
    }
    // New rows after the overlap are appended. m_rows now ends at number hi-1, so the rest of the
    // new list starts at hi.
    if (const int end = newFirst + int(rows.size()); hi < end) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()) + end - hi - 1);
        m_rows += rows.mid(hi - newFirst);
        endInsertRows();
    }
}

int WatchChannelRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WatchChannelRows::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return r.key;
    case NumberRole:
        return r.number;
    case NameRole:
        return r.name;
    case LogoRole:
        return r.logo;
    case CategoryRole:
        return r.category;
    case CurrentRole:
        return r.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> WatchChannelRows::roleNames() const {
    return {{KeyRole, "key"},   {NumberRole, "number"},     {NameRole, "name"},
            {LogoRole, "logo"}, {CategoryRole, "category"}, {CurrentRole, "current"}};
}

// --- WatchPanes ---

WatchPanes::WatchPanes(AppState *app, SettingsState *settings, WatchSession *session, QObject *parent)
    : QObject(parent), m_settings(settings), m_session(session),
      m_clock([] { return QDateTime::currentDateTime(); }) {
    if (app) m_app.set(app);
    if (session) {
        connect(session, &WatchSession::itemChanged, this, &WatchPanes::rebuild);
        connect(session, &WatchSession::infoChanged, this, &WatchPanes::rebuild);
        connect(session, &WatchSession::guideChanged, this, &WatchPanes::rebuild);
        connect(session, &WatchSession::paneStateChanged, this, &WatchPanes::rebuild);
    }
    // Rebuilds whenever the followed AppState changes.
    m_app.follow(this, [this] { rebuild(); });
}

void WatchPanes::setClock(Clock clock) {
    m_clock = std::move(clock);
    // Rebuilds at once so that now and next follow the new clock.
    rebuild();
}

// The outer optional empty means the session's details are used. Set with an empty inner value, it
// forces "no details".
void WatchPanes::setInfo(std::optional<std::optional<TmdbInfo>> info) {
    m_infoOverride = std::move(info);
    rebuild();
}

void WatchPanes::setGuide(std::optional<QList<EpgEntry>> guide) {
    m_guideOverride = std::move(guide);
    rebuild();
}

const std::optional<TmdbInfo> &WatchPanes::info() const {
    static const std::optional<TmdbInfo> none;
    // The static empty value gives a reference to return when there is neither an override nor a
    // session.
    if (m_infoOverride) return *m_infoOverride;
    return m_session ? m_session->info() : none;
}

MediaItem WatchPanes::subject() const {
    if (!m_session) return {};
    // While an episode plays, the subject is its series, so favourite, description and related
    // titles refer to the show. A film is its own subject.
    if (m_session->series()) return *m_session->series();
    return m_session->current();
}

MediaItemPtr WatchPanes::findItem(const QString &key) const {
    AppState *app = m_app.get();
    if (!app || key.isEmpty()) return nullptr;
    return app->_byKey(key);
}

void WatchPanes::toggleFavorite() {
    AppState *app = m_app.get();
    if (!app || !m_session) return;
    // On live the channel itself is marked; otherwise the subject is, which is the series for an
    // episode.
    app->toggleFavorite(m_session->live() ? m_session->current() : subject());
}

void WatchPanes::toggleWatched() {
    AppState *app = m_app.get();
    if (!app || !m_session) return;
    const MediaItem &cur = m_session->current();
    // Flips the watched mark of the playing item only, never the series.
    app->setWatched({std::make_shared<const MediaItem>(cur)}, !app->isWatched(cur));
}

void WatchPanes::openTrailer() {
    const std::optional<TmdbInfo> &details = info();
    // A trailer key that is blank after trimming opens nothing.
    if (!details || !details->trailerKey || details->trailerKey->trimmed().isEmpty()) return;
    titles::openInBrowser(titles::trailerAddress(details->trailerKey->trimmed()));
}

void WatchPanes::chooseSeason(int index) {
    if (!m_session) return;
    // The index counts in watchSeasons order, the same order in which rebuildTitle builds the
    // season labels.
    const QList<int> seasons = watchSeasons(m_session->episodes());
    if (index < 0 || index >= seasons.size()) return;
    m_session->setSeason(seasons[index]);
}

void WatchPanes::playEpisode(const QString &key) {
    if (m_session && !key.isEmpty()) m_session->switchToKey(key);
}

void WatchPanes::playCopy(const QString &key) {
    if (m_session && !key.isEmpty()) m_session->switchToKey(key);
}

void WatchPanes::tuneTo(const QString &key) {
    if (m_session && !key.isEmpty()) m_session->tuneToKey(key);
}

void WatchPanes::openRelated(const QString &key) {
    if (!m_session || key.isEmpty()) return;
    // The key is looked up among the related rows to learn its kind. A series opens through the
    // router; a film plays in this session.
    for (const QVariant &v : std::as_const(m_related)) {
        const QVariantMap row = v.toMap();
        if (row.value(QStringLiteral("key")).toString() != key) continue;
        if (row.value(QStringLiteral("series")).toBool()) {
            if (MediaItemPtr series = findItem(key)) ItemRouter::instance().openItem(*series);
        } else {
            m_session->switchToKey(key);
        }
        return;
    }
}

void WatchPanes::rebuild() {
    AppState *app = m_app.get();
    if (m_session) {
        // Without a session nothing is rebuilt, but changed is still emitted.
        if (m_session->live())
            rebuildLive(app);
        else
            rebuildTitle(app);
    }
    Q_EMIT changed();
}

void WatchPanes::rebuildTitle(AppState *app) {
    const WatchSession &s = *m_session;
    const MediaItem &cur = s.current();
    const MediaItem subj = subject();
    const std::optional<TmdbInfo> &details = info();
    const std::optional<WatchEpisode> playing = s.episode();
    const std::optional<Episode> episode = playing ? std::optional<Episode>(playing->episode) : std::nullopt;
    // A non-null series here means an episode is playing; film copies are then skipped.
    const MediaItem *series = s.series() ? &*s.series() : nullptr;

    // Heading and facts.
    const WatchHeading heading = watchHeading(episode, cur, series);
    m_title = heading.title;
    m_secondLine = heading.episodeLine.value_or(QString());
    m_facts = watchFacts(details, subj, cur).join(kFactSeparator);

    // Buttons.
    m_subjectKey = subj.key();
    m_favorite = app && app->isFavorite(subj);
    m_watched = app && app->isWatched(cur);
    // The subject counts as in a collection when any collection's keys hold its key.
    m_inCollection = false;
    if (app)
        for (const auto &[name, keys] : app->collections())
            if (keys.contains(m_subjectKey)) m_inCollection = true;
    m_copies.clear();
    const CatalogPtr shown = app ? app->shown() : nullptr;
    // Lists other copies of the film among the shown movies. Each is labelled with its quality
    // tag, or its full name when it has none.
    if (shown && !series) {
        for (const MediaItemPtr &copy : versionsOf(cur, shown->movies)) {
            if (!copy) continue;
            const QString label = qualityTagOf(copy->name).value_or(copy->name);
            m_copies << QVariantMap{{QStringLiteral("key"), copy->key()}, {QStringLiteral("label"), label}};
        }
    }
    m_trailer = details && details->trailerKey ? details->trailerKey->trimmed() : QString();

    // Description and credits.
    const WatchDescription d = watchDescription(details, subj, s.plotOpen());
    m_description = d.text;
    m_placeholder = d.placeholder;
    m_descriptionLines = d.maxLines;
    // Maps the button enum to the strings that QML compares against.
    m_moreButton = d.button == MoreButton::showMore   ? QStringLiteral("more")
                   : d.button == MoreButton::showLess ? QStringLiteral("less")
                                                      : QStringLiteral("none");
    m_genres.clear();
    m_directors.clear();
    m_castLine.clear();
    if (details) {
        for (const QString &g : details->genres)
            if (!g.trimmed().isEmpty()) m_genres << g.trimmed();
        QStringList directors;
        for (const QString &n : details->directors)
            if (!n.trimmed().isEmpty()) directors << n.trimmed();
        if (!directors.isEmpty())
            m_directors = kv::tr(QStringLiteral("Directed by")) + QLatin1Char(' ') +
                          directors.join(QStringLiteral(", "));
        QStringList cast;
        for (const Person &p : details->cast)
            if (!p.name.trimmed().isEmpty()) cast << p.name.trimmed();
        // castNames is used only when no Person has a non-blank name. Either way, at most
        // kCastShown names are joined.
        if (cast.isEmpty())
            for (const QString &n : details->castNames)
                if (!n.trimmed().isEmpty()) cast << n.trimmed();
        m_castLine = cast.mid(0, kCastShown).join(QStringLiteral(", "));
    }

    // Episodes of the season shown.
    const QList<WatchEpisode> &episodes = s.episodes();
    m_seasonLabels.clear();
    m_seasonIndex = -1;
    m_episodeRows.clear();
    if (!episodes.isEmpty()) {
        const QList<int> seasons = watchSeasons(episodes);
        const std::optional<int> picked = seasonPickerValue(episodes, s.season());
        // Season labels appear only when seasonPickerValue gives a season. m_seasonIndex is that
        // season's position, or -1 if it is not in the list.
        if (picked) {
            for (int n : seasons)
                m_seasonLabels << kv::trf(QStringLiteral("Season {n}"), {{QStringLiteral("n"), n}});
            m_seasonIndex = int(seasons.indexOf(*picked));
        }
        // Without a picked season, episodes come from the first listed season, or from the
        // session's season when the list is empty.
        const int shownSeason = picked ? *picked : (seasons.isEmpty() ? s.season() : seasons.first());
        const QString curKey = cur.key();
        for (const WatchEpisode &e : inSeason(episodes, shownSeason)) {
            const QString key = e.item ? e.item->key() : QString();
            const bool watched = app && e.item && app->isWatched(*e.item);
            // Progress is read only for unwatched episodes. -1.0 tells QML there is none.
            const std::optional<double> progress =
                app && e.item && !watched ? app->progressOf(*e.item) : std::nullopt;
            m_episodeRows << QVariantMap{
                {QStringLiteral("key"), key},
                {QStringLiteral("number"), e.episode.episodeNum},
                {QStringLiteral("title"),
                 QString(QString::number(e.episode.episodeNum) + QStringLiteral(". ") + e.episode.title)},
                {QStringLiteral("facts"), episodeFactsLine(e.episode)},
                {QStringLiteral("image"), e.episode.image.value_or(QString()).trimmed()},
                {QStringLiteral("current"), !key.isEmpty() && key == curKey},
                {QStringLiteral("watched"), watched},
                {QStringLiteral("progress"), progress ? *progress : -1.0}};
        }
    }

    // Related titles: films beside a film, series beside an episode.
    m_related.clear();
    if (shown) {
        // The candidates are series while an episode plays, films otherwise.
        const ItemList &pool = series ? shown->series : shown->movies;
        for (const MediaItemPtr &other : similarTo(subj, pool, kRelatedMax)) {
            if (!other) continue;
            // shown is only set when app exists, so app is non-null in this loop.
            const bool watched = app->isWatched(*other);
            const std::optional<double> progress = watched ? std::nullopt : app->progressOf(*other);
            m_related << QVariantMap{
                {QStringLiteral("key"), other->key()},
                {QStringLiteral("name"), other->name},
                {QStringLiteral("line"), relatedLine(app->vodCategoryName(*other), other->rating)},
                {QStringLiteral("poster"), other->poster.value_or(QString()).trimmed()},
                {QStringLiteral("watched"), watched},
                {QStringLiteral("progress"), progress ? *progress : -1.0},
                {QStringLiteral("series"), other->kind == MediaKind::series}};
        }
    }
    // Clearing the channel rows keeps a previous channel list from showing beside a title.
    m_channels.set({});
    m_channelList = false;
}

void WatchPanes::rebuildLive(AppState *app) {
    const WatchSession &s = *m_session;
    const MediaItem &cur = s.current();
    m_title = cur.name;
    m_secondLine.clear();
    m_subjectKey = cur.key();
    m_favorite = app && app->isFavorite(cur);
    m_watched = false;
    m_channelName = cur.name;
    m_logo = cur.poster.value_or(QString()).trimmed();
    m_categoryName = app ? app->liveCategoryName(cur) : QString();

    // A set guide override replaces the session's guide. m_clock supplies the current time used to
    // pick now and next.
    const auto nn = nowAndNext(m_guideOverride ? *m_guideOverride : s.guide(), m_clock());
    m_hasNow = nn.now.has_value();
    m_nowTitle = m_hasNow ? nn.now->title : QString();
    m_nowTimes = m_hasNow ? timesOf(*nn.now) : QString();
    // Progress is 0 when no programme is on now.
    m_nowProgress = m_hasNow ? nn.progress : 0;
    m_hasNext = nn.next.has_value();
    m_nextTitle = m_hasNext ? nn.next->title : QString();
    m_nextTimes = m_hasNext ? timesOf(*nn.next) : QString();

    const ItemList &list = s.channels();
    const QString curKey = cur.key();
    QList<WatchChannelRows::Row> rows;
    // channelRows gives list indices and the current flag. Numbering rows index + 1 gives each row
    // a fixed position in the full list, which set() uses to line up successive windows.
    for (const ChannelRow &r : channelRows(list, curKey)) {
        const MediaItemPtr &ch = list[r.index];
        if (!ch) continue;
        rows.append({ch->key(), r.index + 1, ch->name, ch->poster.value_or(QString()).trimmed(),
                     app ? app->liveCategoryName(*ch) : QString(), r.current});
    }
    // The channel list is shown only when the window has rows.
    m_channelList = !rows.isEmpty();
    m_channels.set(rows);
}

} // namespace kv
