/*
 * Builds the film page's state. rebuild recomputes every shown field and then emits changed once;
 * it runs from the constructor, on application-state and settings notifications, and when the
 * details load changes. Presses and play-sheet requests go to the item router, and FilmRoute
 * listens on that router to push a new page model for each film request. FilmButtonList applies
 * each new button set row by row, keyed by id, instead of resetting.
 */
#include "film_page_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "library/language.h"
#include "metadata/detail_logic.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "title_common.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Each row becomes a two-element list [label, value], with a missing value given as the empty
// string.
QVariantList factList(const QList<std::pair<QString, std::optional<QString>>> &rows) {
    QVariantList out;
    for (const auto &[label, value] : rows)
        out << QVariant(QVariantList{label, value.value_or(QString())});
    return out;
}

QString text(const std::optional<QString> &value) {
    return value ? value->trimmed() : QString();
}

} // namespace

void FilmButtonList::set(const QList<film::FilmButton> &buttons) {
    const auto indexOf = [](const QList<film::FilmButton> &list, const QString &id) -> qsizetype {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i].id == id) return i;
        return -1;
    };
    // The rows whose button is gone.
    for (qsizetype i = m_buttons.size() - 1; i >= 0; --i) {
        if (indexOf(buttons, m_buttons[i].id) >= 0) continue;
        beginRemoveRows({}, int(i), int(i));
        m_buttons.removeAt(i);
        endRemoveRows();
    }
    // Then row by row: a new button is inserted, one further down is moved up to its place.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (i < m_buttons.size() && m_buttons[i].id == buttons[i].id) {
            // The same id but an unequal button updates the row in place, which keeps its
            // delegate.
            if (!(m_buttons[i] == buttons[i])) {
                m_buttons[i] = buttons[i];
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
            continue;
        }
        const qsizetype at = indexOf(m_buttons, buttons[i].id);
        if (at < 0) {
            beginInsertRows({}, int(i), int(i));
            m_buttons.insert(i, buttons[i]);
            endInsertRows();
        } else {
            // With unique ids the found row lies below i, because the rows before i already match,
            // so the move is upward and Qt's destination row is i itself. Its content may differ,
            // so the row is refreshed after the move.
            beginMoveRows({}, int(at), int(at), {}, int(i));
            m_buttons.move(at, i);
            endMoveRows();
            m_buttons[i] = buttons[i];
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }
}

int FilmButtonList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_buttons.size());
}

QVariant FilmButtonList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_buttons.size()) return {};
    const film::FilmButton &b = m_buttons[index.row()];
    switch (role) {
    case IdRole:
        return b.id;
    case LabelRole:
        return b.text;
    case GlyphRole:
        return b.icon;
    case LookRole:
        return b.filled ? QStringLiteral("filled") : QStringLiteral("outlined");
    default:
        return {};
    }
}

QHash<int, QByteArray> FilmButtonList::roleNames() const {
    return {{IdRole, "buttonId"}, {LabelRole, "label"}, {GlyphRole, "glyph"}, {LookRole, "look"}};
}

// Without a loader, the default captures the states through QPointer, so a load still running
// after a state is destroyed receives null instead of a dangling pointer.
FilmPageModel::FilmPageModel(AppState *app, SettingsState *settings, MediaItemPtr film, DetailsLoad::Loader loader,
                             QObject *parent)
    : PageModel(parent), m_app(app), m_settings(settings), m_film(std::move(film)) {
    Q_ASSERT(m_film);
    if (m_app) connect(m_app, &AppState::changed, this, &FilmPageModel::rebuild);
    if (m_settings) connect(m_settings, &SettingsState::changed, this, &FilmPageModel::rebuild);
    connect(&m_details, &DetailsLoad::stateChanged, this, &FilmPageModel::rebuild);
    if (!loader) {
        QPointer<AppState> a(m_app);
        QPointer<SettingsState> s(m_settings);
        loader = [a, s](MediaItem item) { return loadDetails(a.data(), s.data(), std::move(item)); };
    }
    m_details.setLoader(std::move(loader));
    // The page is first drawn from the item alone, before the details load starts.
    rebuild();
    m_details.start(*m_film);
}

const QUrl &FilmPageModel::page() {
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Title/FilmScreen.qml"));
    return url;
}

FilmPageModel *FilmPageModel::open(AppState *app, SettingsState *settings, MediaItemPtr film) {
    if (!film) return nullptr;
    auto *model = new FilmPageModel(app, settings, std::move(film));
    Pages::instance().push(page(), model, {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}});
    return model;
}

void FilmPageModel::setTab(int tab) {
    // An out-of-range tab is clamped to the four tabs 0..3, so 7 becomes 3; an unchanged value
    // emits nothing.
    tab = std::clamp(tab, 0, 3);
    if (tab == m_tab) return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

MediaItemPtr FilmPageModel::findFilm(const QString &key) const {
    // Without an application state nothing is found, not even this page's own film, so openItem
    // does nothing.
    if (!m_app) return nullptr;
    if (key == m_film->key()) return m_film;
    return m_app->_byKey(key);
}

void FilmPageModel::rebuild() {
    if (m_app) {
        // The catalogue may hold a different shared item for the same key; it replaces m_film so
        // the fields and later presses use it.
        if (MediaItemPtr fresh = m_app->_byKey(m_film->key()); fresh && fresh != m_film) m_film = fresh;
    }
    const MediaItem &item = *m_film;
    const std::optional<TmdbInfo> &info = m_details.result();
    const QString category = m_app ? m_app->vodCategoryName(item) : QString();
    const std::optional<QString> language = languageCodeOf(item, category);

    // The details' poster wins when present and non-empty; otherwise the item's own poster is
    // used, otherwise the empty string.
    m_poster = info && info->poster && !info->poster->isEmpty() ? *info->poster : item.poster.value_or(QString());
    m_backdrop = info ? text(info->backdrop) : QString();
    m_tagline = info ? text(info->tagline) : QString();
    m_meta = film::metaTexts(info, item, language);

    film::ButtonFacts facts;
    facts.resume = m_app ? m_app->resumeFor(item) : std::nullopt;
    facts.autoResume = m_settings ? m_settings->autoResume() : true;
    facts.watched = m_app && m_app->isWatched(item);
    facts.favourite = m_app && m_app->isFavorite(item);
    if (m_app) {
        const QString key = item.key();
        // The film counts as being in a collection when any collection lists its key.
        for (const auto &[name, keys] : m_app->collections())
            if (keys.contains(key)) facts.inCollection = true;
    }
    facts.trailer = info && info->trailerKey && !info->trailerKey->trimmed().isEmpty();
    m_buttons.set(film::buttons(facts));
    // The resume position is in milliseconds, so a position saved at 90 s gives 90000.
    m_resumeMs = facts.resume ? qint64(facts.resume->count()) : -1;

    m_timeLeft.clear();
    // The time left is only worked out with a saved position; the film's recorded duration, or
    // nullopt when none is recorded, is passed to timeLeftText.
    if (facts.resume && m_app) {
        const qint64 *duration = m_app->durations().find(item.key());
        m_timeLeft = film::timeLeftText(duration ? std::optional<qint64>(*duration) : std::nullopt, m_resumeMs);
    }
    m_progress = m_app ? m_app->progressOf(item) : std::nullopt;

    m_description = titles::description(info, item).value_or(QString()).trimmed();
    m_genres.clear();
    m_directors.clear();
    m_cast.clear();
    if (info) {
        // Blank genres and directors are dropped and the rest are trimmed; the directors are
        // joined into one comma-separated line.
        for (const QString &g : info->genres)
            if (!g.trimmed().isEmpty()) m_genres << g.trimmed();
        QStringList directors;
        for (const QString &d : info->directors)
            if (!d.trimmed().isEmpty()) directors << d.trimmed();
        m_directors = directors.join(QStringLiteral(", "));
        for (const Person &p : info->cast)
            m_cast << QVariantMap{{QStringLiteral("name"), p.name},
                                  {QStringLiteral("character"), p.character.value_or(QString())},
                                  {QStringLiteral("photo"), p.photo.value_or(QString())}};
    }

    m_facts = factList(film::factRows(info, language, category));
    m_fileFacts.clear();
    if (info && info->tech)
        for (const auto &[label, value] : film::fileRows(*info->tech))
            m_fileFacts << QVariant(QVariantList{label, value});

    m_similar.clear();
    m_copies.clear();
    m_versionKeys.clear();
    if (m_app) {
        // Similar films and other copies are both searched among the shown movies, with at most
        // kSimilarMax similar films; null entries are skipped.
        const ItemList films = m_app->shown()->movies;
        for (const MediaItemPtr &other : similarTo(item, films, kSimilarMax))
            if (other)
                m_similar << QVariantMap{{QStringLiteral("key"), other->key()},
                                         {QStringLiteral("name"), other->name},
                                         {QStringLiteral("poster"), other->poster.value_or(QString())}};
        for (const MediaItemPtr &copy : versionsOf(item, films)) {
            if (!copy) continue;
            m_versionKeys << copy->key();
            m_copies << QVariantMap{{QStringLiteral("key"), copy->key()},
                                    {QStringLiteral("title"), film::copyTitle(*copy)},
                                    {QStringLiteral("subtitle"),
                                     film::copySubtitle(*copy, m_app->vodCategoryName(*copy))}};
        }
    }
    Q_EMIT changed();
}

void FilmPageModel::play(const MediaItem &item, std::optional<std::chrono::milliseconds> at,
                         const PlayChoices &choices) {
    ItemRouter::instance().play(item, at, true, {}, choices);
}

bool FilmPageModel::press(const QString &id) {
    const MediaItem &item = *m_film;
    // The saved position is read before any branch, so resume plays from it; it is nullopt when
    // there is no saved position.
    const std::optional<std::chrono::milliseconds> resume = m_app ? m_app->resumeFor(item) : std::nullopt;
    if (id == u"play" || id == u"fromStart") {
        play(item, std::nullopt);
    } else if (id == u"resume") {
        play(item, resume);
    } else if (id == u"startOver") {
        // After dropping the position, rebuild refreshes the buttons and progress, and the call
        // plays *m_film, which rebuild may have replaced.
        if (m_app) m_app->dropPosition(item);
        rebuild();
        play(*m_film, std::nullopt);
    } else if (id == u"mylist") {
        if (m_app) m_app->toggleFavorite(item);
    } else if (id == u"watched") {
        // Flips the current watched state for this film alone.
        if (m_app) m_app->setWatched({m_film}, !m_app->isWatched(item));
    } else if (id == u"trailer") {
        const std::optional<TmdbInfo> &info = m_details.result();
        if (!info || !info->trailerKey) return false;
        titles::openInBrowser(titles::trailerAddress(*info->trailerKey));
    } else {
        return false;
    }
    return true;
}

void FilmPageModel::playChosen(const QVariantMap &request) {
    if (m_closing || !m_app) return;
    const MediaItemPtr chosen = findFilm(request.value(QStringLiteral("itemKey")).toString());
    if (!chosen) return;
    // startMs arrives as a JavaScript number, so it is read as a double and truncated; any
    // negative value, including the default -1, means no start.
    const double startMs = request.value(QStringLiteral("startMs"), -1).toDouble();
    std::optional<std::chrono::milliseconds> start;
    if (startMs >= 0) start = std::chrono::milliseconds(qint64(startMs));
    PlayChoices choices;
    if (const QString audio = request.value(QStringLiteral("audio")).toString(); !audio.isEmpty())
        choices.audioLang = audio;
    if (const QString subtitle = request.value(QStringLiteral("subtitle")).toString(); !subtitle.isEmpty())
        choices.subLang = subtitle;
    // Only 0 and 1 set subsOn; -1 or any other value leaves it unset.
    const int subsOn = request.value(QStringLiteral("subsOn"), -1).toInt();
    if (subsOn == 0 || subsOn == 1) choices.subsOn = subsOn == 1;
    const double speed = request.value(QStringLiteral("speed"), 0).toDouble();
    // Non-positive, NaN and infinite speeds are ignored, so 0 keeps the speed unset.
    if (speed > 0 && std::isfinite(speed)) choices.speed = speed;
    // Playing from the beginning first drops the chosen copy's saved position and rebuilds, so the
    // page stops showing that position.
    if (!start) {
        m_app->dropPosition(*chosen);
        rebuild();
    }
    play(*chosen, start, choices);
}

void FilmPageModel::openItem(const QString &key) {
    if (const MediaItemPtr item = findFilm(key)) ItemRouter::instance().openItem(*item);
}

void FilmPageModel::pageClosing() {
    // After this, playChosen ignores requests, and the details load is closed.
    m_closing = true;
    m_details.close();
}

FilmRoute::FilmRoute(AppState *app, SettingsState *settings, QObject *parent)
    : QObject(parent), m_app(app), m_settings(settings) {
    connect(&ItemRouter::instance(), &ItemRouter::requested, this, [this](const QVariantMap &request) {
        if (request.value(QStringLiteral("route")).toString() != u"film") return;
        // An explicitly given state is used while it lives; a destroyed or absent one falls back
        // to the shared QML states at request time.
        AppState *app = m_app ? m_app.data() : QmlStates::objects().app;
        SettingsState *settings = m_settings ? m_settings.data() : QmlStates::objects().settings;
        // Without an application state, or for a key that _byKey does not find, no page opens;
        // missing settings are passed on as null.
        if (!app) return;
        if (MediaItemPtr film = app->_byKey(request.value(QStringLiteral("key")).toString()))
            FilmPageModel::open(app, settings, std::move(film));
    });
}

} // namespace kv
