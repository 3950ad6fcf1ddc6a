/*
 * Builds the bento home's tiles from the application state. rebuild() reads the shown catalogue,
 * recents, saved positions and favourites into cached fields that the getters return, then emits
 * changed(). follow() binds the model to whichever AppState and SettingsState are current, so it
 * must run again whenever they are swapped; the constructor and setStates() both call it. tap()
 * acts on the items that the last rebuild chose.
 */
#include "bento_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "state/settings_state.h"
#include "util/time_format.h"

#include <algorithm>

namespace kv {

// Rows outside the current list give an empty value; the rest use ItemRowsModel's shared item
// roles.
QVariant BentoGuideChannels::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    return itemData(m_items.at(index.row()), role);
}

QHash<int, QByteArray> BentoGuideChannels::roleNames() const {
    return itemRoles({});
}

// A language change rebuilds, so the translated sub-lines and the favourites line are made again.
// follow() then binds to the default states and makes the first rebuild.
BentoHomeModel::BentoHomeModel(QObject *parent) : QObject(parent), m_guide(new BentoGuideChannels(this)) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &BentoHomeModel::rebuild);
    follow();
}

BentoHomeModel::~BentoHomeModel() = default;

// Once setStates() has run, its pointers are used even when they are null or their objects were
// destroyed, since QPointer then gives null. Only before that does it fall back to the
// application's shared objects.
AppState *BentoHomeModel::app() const {
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *BentoHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

// Without a settings object the 24-hour form is assumed.
bool BentoHomeModel::use24h() const {
    const SettingsState *s = settings();
    return !s || s->use24h();
}

void BentoHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    follow();
}

// Old connections are dropped first, so swapping states never leaves two rebuilds per
// notification. A settings change only re-emits changed(), because rebuild() caches nothing that
// depends on settings. Clearing m_numberedIn forces the next rebuild to look up the channel number
// again.
void BentoHomeModel::follow() {
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    if (AppState *a = app()) m_links << connect(a, &AppState::changed, this, &BentoHomeModel::rebuild);
    if (SettingsState *s = settings()) m_links << connect(s, &SettingsState::changed, this, &BentoHomeModel::changed);
    m_numberedIn.reset();
    rebuild();
}

void BentoHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    rebuild();
}

QString BentoHomeModel::continueHeading() const {
    return kv::tr(m_resume ? QStringLiteral("Continue") : QStringLiteral("Start with"));
}

void BentoHomeModel::rebuild() {
    AppState *a = app();
    // A null catalogue is replaced by the empty one, so every later line can read shown's lists
    // without checks.
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    if (!shown) shown = emptyCatalog();
    const ItemList recents = a ? a->recents() : ItemList();

    // Continue: the latest played item, else the first film.
    m_resume = !recents.isEmpty();
    m_continue = m_resume ? recents.at(0) : (shown->movies.isEmpty() ? MediaItemPtr() : shown->movies.at(0));
    m_continueSub.clear();
    if (m_continue) {
        // A saved position is truncated to whole minutes: 754,000 ms gives "Resume at 12 min".
        const std::optional<std::chrono::milliseconds> at = a ? a->resumeFor(*m_continue) : std::nullopt;
        if (at) {
            m_continueSub = QStringLiteral("Resume at ") +
                            QString::number(std::chrono::duration_cast<std::chrono::minutes>(*at).count()) +
                            QStringLiteral(" min");
        } else {
            switch (m_continue->kind) {
            case MediaKind::series:
                m_continueSub = kv::tr(QStringLiteral("Series"));
                break;
            case MediaKind::live:
                m_continueSub = kv::tr(QStringLiteral("Live"));
                break;
            case MediaKind::movie:
                m_continueSub = kv::tr(QStringLiteral("Movie"));
                break;
            }
        }
    }

    // Live: the latest played channel, else the first channel; its number in the shown list.
    const auto recent = std::find_if(recents.begin(), recents.end(),
                                     [](const MediaItemPtr &i) { return i && i->kind == MediaKind::live; });
    m_live = recent != recents.end() ? *recent : (shown->live.isEmpty() ? MediaItemPtr() : shown->live.at(0));
    const QString liveKey = m_live ? m_live->key() : QString();
    // The linear search runs only when the catalogue object or the channel key changed since the
    // last lookup. A match by pointer or by key at index 4 gives number 5; no match gives 0.
    if (shown != m_numberedIn || liveKey != m_numberedKey) {
        m_numberedIn = shown;
        m_numberedKey = liveKey;
        m_liveNumber = 0;
        if (m_live) {
            for (qsizetype i = 0; i < shown->live.size(); ++i) {
                const MediaItemPtr &c = shown->live.at(i);
                if (c == m_live || c->key() == liveKey) {
                    m_liveNumber = int(i) + 1;
                    break;
                }
            }
        }
    }
    // Kept as the player queue for tap("live").
    m_shownLive = shown->live;

    // Example: a wide home with 2 live channels shows 2 cells; with 10 channels it shows 4, and a
    // narrow home shows 3.
    const qsizetype cells = std::min<qsizetype>(m_wide ? 4 : 3, shown->live.size());
    m_guide->set(ItemList(ItemList::Vector(shown->live.begin(), shown->live.begin() + cells)));

    m_movies = int(shown->movies.size());
    m_series = int(shown->series.size());
    m_channels = int(shown->live.size());

    const ItemList favorites = a ? a->favoriteItems() : ItemList();
    m_favorites = int(favorites.size());
    QStringList names;
    // Only the first two favourite names are listed, but all favourites are counted.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, favorites.size()); ++i)
        names << favorites.at(i)->name;
    m_favoritesLine = names.isEmpty() ? kv::tr(QStringLiteral("Nothing saved yet")) : names.join(QStringLiteral(", "));
    Q_EMIT changed();
}

// A tile with an item opens it through ItemRouter and returns Done. A continue or live tile
// without an item returns a tab number instead. An unknown tile name also returns Done.
int BentoHomeModel::tap(const QString &tile) {
    if (tile == u"continue") {
        if (!m_continue) return 3;
        // Continue opens with an empty queue, while the live tile passes the shown live list.
        ItemRouter::instance().openItem(*m_continue, ItemList());
        return Done;
    }
    if (tile == u"live") {
        if (!m_live) return 1;
        ItemRouter::instance().openItem(*m_live, m_shownLive);
        return Done;
    }
    if (tile == u"search") return 5;
    if (tile == u"library") return 3;
    if (tile == u"mylist") return OpenLists;
    if (tile == u"guide") return 2;
    return Done;
}

// startMs is truncated to whole milliseconds before formatting.
QString BentoHomeModel::nextLine(double startMs, const QString &title, bool use24h) const {
    return kv::trf(QStringLiteral("Next {time}  {title}"), {{QStringLiteral("time"), fmtTime(qint64(startMs), use24h)}, {QStringLiteral("title"), title}});
}

} // namespace kv
