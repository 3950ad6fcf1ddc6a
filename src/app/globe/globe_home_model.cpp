/*
 * Builds the globe home from the shown library's live channels: country groups for the map, the
 * shown country, its category chips and its channel rows. rebuild runs on every state change,
 * country pick, chip pick or language change. It regroups only when the live list is another list
 * or has another length, then decides the shown country. updateList rebuilds the chips and rows
 * only when the country, the chip or the groups changed. The rows on screen are mirrored to a
 * shared short-guide queue, whose ready signal refreshes a row's subtitle. Those rows are hidden
 * again on a state swap or on destruction.
 */
#include "globe_home_model.h"

#include "globe/world_map.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "shared_short_guides.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "util/clock.h"

#include <algorithm>

namespace kv {

GlobeHomeModel::GlobeHomeModel(QObject *parent) : ItemRowsModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        m_listDirty = true; // "General" in the new language
        rebuild();
    });
    follow();
}

GlobeHomeModel::~GlobeHomeModel() {
    // Tells the shared queue to stop serving every row this model showed it.
    hideAll();
}

AppState *GlobeHomeModel::app() const {
    // Until setState is called, the application's state is looked up each time. After that only
    // the state that was set is used, even a null one.
    return m_stateSet ? m_app.data() : QmlStates::objects().app;
}

void GlobeHomeModel::setState(AppState *app) {
    // The rows are hidden from the current queue before follow replaces it.
    hideAll();
    m_app = app;
    m_stateSet = true;
    // Forces the groups to be made again from the new state.
    m_groupsLength = -1;
    follow();
}

void GlobeHomeModel::follow() {
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_queue = nullptr;
    if (AppState *a = app()) {
        m_links << connect(a, &AppState::changed, this, &GlobeHomeModel::rebuild);
        // The queue is shared per state, so hideAll and syncRowsOnScreen must balance every show
        // with a hide.
        m_queue = sharedShortGuides(a);
        m_links << connect(m_queue, &ShortGuideQueue::ready, this, &GlobeHomeModel::guideReady);
    }
    rebuild();
}

void GlobeHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT changed();
}

void GlobeHomeModel::rebuild() {
    AppState *a = app();
    // A missing state or shown catalogue becomes the empty catalogue, so the code below never
    // checks for null.
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    if (!shown) shown = emptyCatalog();
    // The label tables are also rebuilt while empty, which happens on the first rebuild.
    if (shown->liveCategories != m_categories || m_catLabels.isEmpty()) {
        m_categories = shown->liveCategories;
        m_catLabels.clear();
        m_catCountry.clear();
        for (const Category &c : std::as_const(m_categories)) {
            m_catLabels.insert(c.id, categoryLabel(c.name));
            m_catCountry.insert(c.id, countryOf(c.name));
        }
        m_listDirty = true;
    }
    bool groupsNew = false;
    // A negative length forces regrouping. Otherwise a new list object or a changed length
    // regroups.
    if (m_groupsLength < 0 || !shown->live.sameAs(m_groupsFrom) || shown->live.size() != m_groupsLength) {
        m_groupsFrom = shown->live;
        m_groupsLength = shown->live.size();
        m_groups = groupByCountry(*shown);
        m_groupOf.clear();
        // Maps each country to its group index, which startIndex uses to count recents.
        for (qsizetype i = 0; i < m_groups.size(); ++i)
            m_groupOf.insert(m_groups.at(i).country, int(i));
        m_listDirty = true;
        groupsNew = true;
    }
    const auto selected = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                       [this](const CountryGroup &g) { return g.country->code == m_selected; });
    // A selected code that no group names stays in m_selected while the start country is shown.
    // When that country returns, it is shown again.
    m_shown = selected != m_groups.cend() ? int(selected - m_groups.cbegin()) : startIndex();
    updateList();
    // The groups were made again or another country is shown: the map paints again.
    const QString code = countryCode();
    // The map repaints on a new country or new groups even when the code is the same.
    if (code != m_mapCode || groupsNew) {
        m_mapCode = code;
        Q_EMIT mapChanged();
    }
    Q_EMIT changed();
}

// The group of most live recents (newest first, the first counted winning a tie); the first group
// when none is counted; -1 without groups.
int GlobeHomeModel::startIndex() {
    if (m_groups.isEmpty()) return -1;
    AppState *a = app();
    if (!a) return 0;
    QList<int> counts(m_groups.size(), 0);
    QList<int> firstSeen; // the groups in the order they were first counted
    for (const MediaItemPtr &recent : a->recents()) {
        if (!recent || recent->kind != MediaKind::live) continue;
        // Recents are resolved through the current catalogue by key; a recent that finds no
        // channel is skipped.
        const MediaItemPtr channel = a->_byKey(recent->key());
        if (!channel) continue;
        const Country *country = m_catCountry.value(channel->cat, nullptr);
        // The category's country is used first; the channel itself is tried only when its category
        // names no country.
        if (!country) country = nameCountryOf(*channel);
        const auto group = m_groupOf.constFind(country);
        if (!country || group == m_groupOf.cend()) continue;
        // A group is recorded the first time it is counted, so firstSeen follows the recents'
        // order.
        if (counts[*group]++ == 0) firstSeen.append(*group);
    }
    int best = -1;
    for (int g : std::as_const(firstSeen))
        if (best < 0 || counts.at(g) > counts.at(best)) best = g;
    // When no recent maps to a group, the first group is shown.
    return best >= 0 ? best : 0;
}

QString GlobeHomeModel::labelOf(const MediaItem &channel) const {
    const auto it = m_catLabels.constFind(channel.cat);
    return it != m_catLabels.cend() ? *it : kv::tr(QStringLiteral("General"));
}

// The chip labels and the channel list of the shown country, made again only when the country,
// the chip or the groups change.
void GlobeHomeModel::updateList() {
    const Country *country = m_shown >= 0 ? m_groups.at(m_shown).country : nullptr;
    // m_listDirty forces a rebuild after new groups, new categories or a language change, even for
    // the same country.
    const bool otherCountry = m_listDirty || country != m_listCountry;
    if (otherCountry) {
        m_labels.clear();
        m_labelCounts.clear();
        if (country) {
            QHash<QString, int> counts;
            QStringList order;
            for (const MediaItemPtr &c : m_groups.at(m_shown).channels) {
                const QString label = labelOf(*c);
                auto it = counts.find(label);
                if (it == counts.end()) {
                    order.append(label);
                    counts.insert(label, 1);
                } else
                    ++*it;
            }
            // Most channels first; equal counts keep the order they first appear in.
            std::stable_sort(order.begin(), order.end(),
                             [&counts](const QString &x, const QString &y) { return counts.value(x) > counts.value(y); });
            // At most five labels become chips; stable_sort keeps first-appearance order among
            // equal counts.
            for (const QString &label : order.mid(0, 5)) {
                m_labels.append(label);
                m_labelCounts.append(counts.value(label));
            }
        }
    }
    // The chip is clamped to 0..label count. For example, chip 7 with 3 labels gives chip 3, the
    // last label.
    const int chip = std::clamp(m_selectedChip, 0, int(m_labels.size()));
    // Same country and same chip: the rows are left as they are.
    if (!otherCountry && chip == m_listChip) return;
    m_chip = chip;
    m_listCountry = country;
    m_listChip = chip;
    m_listDirty = false;
    ItemList list;
    if (country) {
        const ItemList &all = m_groups.at(m_shown).channels;
        if (chip == 0)
            list = all;
        else {
            // Chip 0 is "All", so label chips are offset by one.
            const QString label = m_labels.at(chip - 1);
            ItemList::Vector picked;
            for (const MediaItemPtr &c : all)
                if (labelOf(*c) == label) picked.push_back(c);
            list = ItemList(std::move(picked));
        }
    }
    // The rows are replaced, and replaced is emitted, only when they don't already show this list.
    if (!showing(list)) {
        replaceRows(list);
        Q_EMIT replaced();
    }
    // Runs even when the rows stay, so the queue follows the current rows.
    syncRowsOnScreen();
}

QString GlobeHomeModel::countryCode() const {
    return m_shown >= 0 ? m_groups.at(m_shown).country->code : QString();
}

QString GlobeHomeModel::countryName() const {
    return m_shown >= 0 ? m_groups.at(m_shown).country->name : QString();
}

QString GlobeHomeModel::countText() const {
    const qsizetype n = m_shown >= 0 ? m_groups.at(m_shown).channels.size() : 0;
    // Only exactly one channel reads singular; zero reads "0 channels".
    return QString::number(n) + (n == 1 ? QStringLiteral(" channel") : QStringLiteral(" channels"));
}

QStringList GlobeHomeModel::chipLabels() const {
    return QStringList{kv::tr(QStringLiteral("All"))} + m_labels;
}

QList<int> GlobeHomeModel::chipCounts() const {
    const int all = m_shown >= 0 ? int(m_groups.at(m_shown).channels.size()) : 0;
    return QList<int>{all} + m_labelCounts;
}

QList<QPointF> GlobeHomeModel::pinCentres(QSizeF box) const {
    const worldmap::Fit f = worldmap::fit(box);
    QList<QPointF> out;
    out.reserve(m_groups.size());
    for (const CountryGroup &g : m_groups)
        out.append(f.map(worldmap::pos(*g.country)));
    return out;
}

bool GlobeHomeModel::moveOnMap(int key) {
    if (m_shown < 0) return false;
    QPointF direction;
    switch (key) {
    case Qt::Key_Left: direction = {-1, 0}; break;
    case Qt::Key_Right: direction = {1, 0}; break;
    case Qt::Key_Up: direction = {0, -1}; break;
    case Qt::Key_Down: direction = {0, 1}; break;
    default: return false;
    }
    QList<QPointF> positions;
    positions.reserve(m_groups.size());
    for (const CountryGroup &g : std::as_const(m_groups))
        positions.append(worldmap::pos(*g.country));
    const int to = worldmap::moveFrom(positions, positions.at(m_shown), direction);
    // A negative index means there is no country in that direction.
    if (to < 0) return false;
    selectCountry(m_groups.at(to).country->code);
    return true;
}

bool GlobeHomeModel::tapMap(double x, double y, double width, double height) {
    const int pin = worldmap::pinAt(pinCentres(QSizeF(width, height)), QPointF(x, y));
    if (pin < 0) return false;
    selectCountry(m_groups.at(pin).country->code);
    return true;
}

void GlobeHomeModel::selectCountry(const QString &code) {
    // Re-selecting the same country keeps the current chip.
    if (code == m_selected) return;
    m_selected = code;
    m_selectedChip = 0;
    rebuild();
}

void GlobeHomeModel::pickChip(int chip) {
    // Returns only when both the requested chip and the effective chip match, so re-picking a chip
    // that was clamped still rebuilds. A negative chip becomes 0.
    if (chip == m_selectedChip && chip == m_chip) return;
    m_selectedChip = std::max(0, chip);
    rebuild();
}

void GlobeHomeModel::activate(int row) {
    if (!hasRow(row)) return;
    // The whole channel list on screen becomes the zapping queue.
    ItemRouter::instance().openItem(*m_items.at(row), m_items);
}

QString GlobeHomeModel::keyAt(int row) const {
    return hasRow(row) ? m_items.at(row)->key() : QString();
}

QString GlobeHomeModel::subtitleAt(int row) const {
    if (!hasRow(row)) return {};
    const MediaItemPtr &item = m_items.at(row);
    if (m_queue && m_queue->known(item->key())) {
        const qint64 now = clock().nowMs();
        for (const EpgEntry &e : m_queue->entries(item->key()))
            if (e.isNow(now)) return QStringLiteral("now: ") + e.title;
    }
    const auto it = m_catLabels.constFind(item->cat);
    // Falls back to "Live" here, while labelOf falls back to "General".
    return it != m_catLabels.cend() ? *it : kv::tr(QStringLiteral("Live"));
}

// --- Short guides ---

void GlobeHomeModel::setRowsOnScreen(int first, int last) {
    m_first = first;
    m_last = last;
    syncRowsOnScreen();
}

void GlobeHomeModel::syncRowsOnScreen() {
    QHash<QString, int> next;
    if (m_queue) {
        const int from = std::max(0, m_first);
        // The range is clipped to the existing rows; last below first leaves it empty, and every
        // row is then hidden.
        const int to = std::min(m_last, count() - 1);
        for (int row = from; row <= to; ++row)
            next.insert(m_items.at(row)->key(), row);
        for (auto it = next.cbegin(); it != next.cend(); ++it)
            if (!m_onScreen.contains(it.key())) m_queue->show(*m_items.at(it.value()));
        for (auto it = m_onScreen.cbegin(); it != m_onScreen.cend(); ++it)
            if (!next.contains(it.key())) m_queue->hide(it.key());
    }
    m_onScreen = next;
}

void GlobeHomeModel::hideAll() {
    if (m_queue)
        for (auto it = m_onScreen.cbegin(); it != m_onScreen.cend(); ++it)
            m_queue->hide(it.key());
    m_onScreen.clear();
}

void GlobeHomeModel::guideReady(const QString &key) {
    // Only a row still on screen is refreshed, and only its subtitle role.
    if (const auto it = m_onScreen.constFind(key); it != m_onScreen.cend() && hasRow(*it))
        Q_EMIT dataChanged(index(*it), index(*it), {SubtitleRole});
}

// --- Rows ---

QVariant GlobeHomeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    switch (role) {
    // Rows are numbered from 1.
    case NumberRole: return index.row() + 1;
    case SubtitleRole: return subtitleAt(index.row());
    default: return itemData(m_items.at(index.row()), role);
    }
}

QHash<int, QByteArray> GlobeHomeModel::roleNames() const {
    return itemRoles({{NumberRole, "number"}, {SubtitleRole, "subtitle"}});
}

} // namespace kv
