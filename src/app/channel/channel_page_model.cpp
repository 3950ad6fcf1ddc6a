/*
 * Builds a live channel's page data: rebuild recomputes every shown list and string from AppState
 * and the clock, at construction, on each AppState change and once a minute. The actions read what
 * rebuild stored (the day's programmes, the current index) and hand playback to the item router.
 * ChannelRoute answers the router's "channel" requests by opening a page model for the requested
 * key, using its own AppState or else the one registered for QML.
 */
#include "channel_page_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "library/country.h"
#include "library/language.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "util/clock.h"

#include <algorithm>

namespace kv {

namespace {

// A fact row as a two-element list, label then value.
QVariantList fact(const QString &label, const QString &value) {
    return {label, value};
}

QVariantMap channelRow(const MediaItem &item, bool showQuality) {
    QVariantMap row{{QStringLiteral("key"), item.key()}, {QStringLiteral("name"), item.name}};
    // When showQuality is false the quality key is still set, to an empty string, so every row has
    // the same fields.
    const std::optional<QString> quality = showQuality ? channel::qualityLabel(item.name) : std::nullopt;
    row.insert(QStringLiteral("quality"), quality.value_or(QString()));
    return row;
}

} // namespace

ChannelPageModel::ChannelPageModel(AppState *app, MediaItemPtr channel, QObject *parent)
    : PageModel(parent), m_app(app), m_channel(std::move(channel)) {
    Q_ASSERT(m_channel);
    if (m_app) connect(m_app, &AppState::changed, this, &ChannelPageModel::rebuild);
    m_minute.setInterval(60'000);
    connect(&m_minute, &QTimer::timeout, this, &ChannelPageModel::rebuild);
    m_minute.start();
    rebuild();
}

const QUrl &ChannelPageModel::page() {
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Channel/ChannelDetailsScreen.qml"));
    return url;
}

ChannelPageModel *ChannelPageModel::open(AppState *app, MediaItemPtr channel) {
    if (!channel) return nullptr;
    auto *model = new ChannelPageModel(app, std::move(channel));
    // The model goes to the page as its model property; open also returns it so the caller can act
    // on the new page.
    Pages::instance().push(page(), model, {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}});
    return model;
}

void ChannelPageModel::setTab(int tab) {
    // Out-of-range tabs are pulled to the nearest of 0 to 3 (7 becomes 3), and no signal fires
    // when that lands on the current tab.
    tab = std::clamp(tab, 0, 3);
    if (tab == m_tab) return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

QString ChannelPageModel::nowDescription() const {
    if (!hasNow()) return {};
    return m_day[m_current].desc.value_or(QString()).trimmed();
}

ItemList ChannelPageModel::liveQueue() const {
    return m_app ? m_app->shown()->live : ItemList();
}

void ChannelPageModel::rebuild() {
    // The library's own copy of the channel, which carries a new name given meanwhile.
    if (m_app) {
        // The held pointer is replaced only when the library has a different object for the same
        // key, so a renamed channel shows its new name; a channel missing from the library keeps
        // the old copy.
        if (MediaItemPtr fresh = m_app->_byKey(m_channel->key()); fresh && fresh != m_channel) m_channel = fresh;
    }
    const MediaItem &ch = *m_channel;
    // Now is read once so that the day, the current and next programme and every mark below agree
    // on one instant.
    m_now = clock().nowMs();
    m_day = m_app ? channel::dayProgrammes(m_app->programmesFor(ch), m_now) : ProgrammeList();
    m_current = channel::currentIndex(m_day, m_now);
    const int next = channel::nextIndex(m_day, m_now);

    const QString category = m_app ? m_app->liveCategoryName(ch) : QString();
    // The country is looked for in the category name first, then in the channel name when the
    // category gives none.
    const Country *country = category.isEmpty() ? nullptr : countryOf(category);
    if (!country) country = countryOf(ch.name);
    const std::optional<QString> language = languageCodeOf(ch, category);
    const std::optional<QString> quality = channel::qualityLabel(ch.name);
    const ChannelEdit *edit = m_app ? m_app->edits().edits.find(ch.key()) : nullptr;
    const bool dead = m_app && m_app->isDead(ch);
    m_favourite = m_app && m_app->isFavorite(ch);

    // Chips keep this order: category, quality, country, language, catch-up days, offline.
    m_chips.clear();
    if (!category.isEmpty()) m_chips << categoryLabel(category);
    if (quality) m_chips << *quality;
    if (country) m_chips << country->name;
    if (language) m_chips << languageName(*language);
    if (ch.arch > 0) m_chips << QString::number(ch.arch) + QStringLiteral(" days of catch-up");
    if (dead) m_chips << QStringLiteral("Offline at the last check");

    m_nowLine.clear();
    m_startOver = false;
    if (m_current >= 0) {
        const Programme &now = m_day[m_current];
        // Without a later programme the line gives only the end; a show stopping at 21:30 local
        // time reads "until 9:30 PM".
        if (next < 0)
            m_nowLine = kv::trf(QStringLiteral("until {end}"), {{QStringLiteral("end"), channel::clockTime(now.stop)}});
        else
            m_nowLine = kv::trf(QStringLiteral("until {end}  ·  Next: {title} {start}"),
                                {{QStringLiteral("end"), channel::clockTime(now.stop)},
                                 {QStringLiteral("title"), m_day[next].title},
                                 {QStringLiteral("start"), channel::clockTime(m_day[next].start)}});
        // Start over is offered only for the programme on now, and only when AppState grants
        // catch-up for it.
        m_startOver = m_app && m_app->catchUpFor(ch, now, m_now);
    }

    m_programmes.clear();
    for (int i = 0; i < m_day.size(); ++i) {
        const Programme &p = m_day[i];
        QString mark;
        // The now mark wins over catch-up, reminder and upcoming; a past programme with none of
        // these gets an empty mark.
        if (i == m_current || (p.start <= m_now && p.stop > m_now))
            mark = QStringLiteral("now");
        else if (m_app && m_app->catchUpFor(ch, p, m_now))
            mark = QStringLiteral("catchUp");
        else if (m_app && m_app->hasReminder(ch, p))
            mark = QStringLiteral("reminder");
        else if (p.start > m_now)
            mark = QStringLiteral("upcoming");
        m_programmes << QVariantMap{{QStringLiteral("title"), p.title},
                                    {QStringLiteral("time"), channel::clockTime(p.start)},
                                    {QStringLiteral("description"), p.desc.value_or(QString()).trimmed()},
                                    {QStringLiteral("mark"), mark}};
    }

    m_facts.clear();
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Name")), ch.name));
    // The provider's own name is listed only when an edit has given the channel a name.
    if (edit && edit->name) m_facts << QVariant(fact(kv::tr(QStringLiteral("Provider name")), edit->providerName));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Category")), category));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Country")), country ? country->name : QString()));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Language")), language ? languageName(*language) : QString()));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Picture")), quality.value_or(QString())));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Guide id")), ch.epg.value_or(QString())));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Catch-up")),
                             ch.arch < 1 ? kv::tr(QStringLiteral("Not kept by the provider"))
                                         : QString::number(ch.arch) + QStringLiteral(" days")));
    QString lastCheck;
    // Last check reads Offline for a dead channel, Online when some channels are recorded dead but
    // not this one, and empty when none is recorded dead.
    if (dead)
        lastCheck = kv::tr(QStringLiteral("Offline"));
    else if (m_app && !m_app->deadKeys().isEmpty())
        lastCheck = kv::tr(QStringLiteral("Online"));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Last check")), lastCheck));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("In My list")),
                             m_favourite ? kv::tr(QStringLiteral("Yes")) : kv::tr(QStringLiteral("No"))));
    m_facts << QVariant(fact(kv::tr(QStringLiteral("Pinned")),
                             m_app && m_app->isPinned(ch.key()) ? kv::tr(QStringLiteral("Yes")) : QString()));

    m_copies.clear();
    m_similar.clear();
    if (m_app) {
        for (const MediaItemPtr &copy : m_app->alternatesFor(ch))
            if (copy) m_copies << channelRow(*copy, true);
        const QString key = ch.key();
        for (const MediaItemPtr &other : m_app->shown()->live) {
            // Similar channels share the category, exclude this channel by key, follow the shown
            // library's live order and stop at kSimilarMax.
            if (m_similar.size() == kSimilarMax) break;
            if (other && other->cat == ch.cat && other->key() != key) m_similar << channelRow(*other, false);
        }
    }
    Q_EMIT changed();
}

void ChannelPageModel::watchLive() {
    ItemRouter::instance().openItem(*m_channel, liveQueue());
}

void ChannelPageModel::startOver() {
    // Nothing happens unless the last rebuild found a programme on now with catch-up.
    if (m_current < 0 || !m_startOver) return;
    ItemRouter::instance().openCatchUp(*m_channel, m_day[m_current]);
}

void ChannelPageModel::toggleFavourite() {
    if (m_app) m_app->toggleFavorite(*m_channel);
}

QString ChannelPageModel::activateProgramme(int index) {
    if (index < 0 || index >= m_day.size()) return {};
    // The programme is copied and the time read afresh, so the choice fits the present moment
    // rather than the last rebuild, which may be up to a minute old.
    const Programme p = m_day[index];
    const qint64 now = clock().nowMs();
    if (p.start <= now && p.stop > now) {
        watchLive();
        return QStringLiteral("live");
    }
    if (m_app && m_app->catchUpFor(*m_channel, p, now)) {
        ItemRouter::instance().openCatchUp(*m_channel, p);
        return QStringLiteral("catchUp");
    }
    if (p.start > now) {
        Q_EMIT programmeSheetRequested({{QStringLiteral("title"), p.title},
                                        {QStringLiteral("start"), double(p.start)},
                                        {QStringLiteral("stop"), double(p.stop)},
                                        {QStringLiteral("desc"), p.desc.value_or(QString())}});
        return QStringLiteral("sheet");
    }
    return {};
}

void ChannelPageModel::openChannel(const QString &key) {
    if (!m_app) return;
    MediaItemPtr item = m_app->_byKey(key);
    // A key not in the library is looked for among this channel's alternates; the last matching
    // alternate wins.
    if (!item) {
        for (const MediaItemPtr &copy : m_app->alternatesFor(*m_channel))
            if (copy && copy->key() == key) item = copy;
    }
    if (item) ItemRouter::instance().openItem(*item, liveQueue());
}

QStringList ChannelPageModel::queueKeys() const {
    QStringList keys;
    for (const MediaItemPtr &item : liveQueue())
        if (item) keys << item->key();
    return keys;
}

ChannelRoute::ChannelRoute(AppState *app, QObject *parent) : QObject(parent), m_app(app) {
    connect(&ItemRouter::instance(), &ItemRouter::requested, this, [this](const QVariantMap &request) {
        if (request.value(QStringLiteral("route")).toString() != u"channel") return;
        // An AppState given to the route is preferred; if it is null or gone the QML-registered
        // one is used, and an unknown key opens nothing.
        AppState *app = m_app ? m_app.data() : QmlStates::objects().app;
        if (!app) return;
        if (MediaItemPtr channel = app->_byKey(request.value(QStringLiteral("key")).toString()))
            ChannelPageModel::open(app, std::move(channel));
    });
}

} // namespace kv
