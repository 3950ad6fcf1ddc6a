/*
 * Backs the control room's list: ControlCategories is the chip column (names, per-chip counts, the
 * chosen row), and ControlViewModel lists one kind of the shown catalogue after the app's filters
 * and the chosen category. refresh is the single rebuild, run on app changes, language changes, a
 * new kind and a chosen category; it recounts the chips, replaces or re-marks the rows and then
 * settles the previewed item. Channel rows on screen and the previewed channel are shown to a
 * short-guide queue shared per app and hidden again when they leave. When a guide arrives, only
 * the row holding it and the preview pane are refreshed.
 */
#include "control_view_model.h"

#include "control_rules.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "shared_short_guides.h"
#include "shell/category_chips.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/time_format.h"

namespace kv {

// --- ControlCategories ---

int ControlCategories::rowCount(const QModelIndex &parent) const {
    // The list is flat: any valid parent has no rows.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant ControlCategories::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size()) return {};
    switch (role) {
    case NameRole:
    case Qt::DisplayRole:
        return m_names.at(index.row());
    case CountRole:
        // A counts list shorter than the names reads 0 for the missing rows.
        return m_counts.value(index.row());
    case ChosenRole:
        return index.row() == m_chosen;
    default:
        return {};
    }
}

QHash<int, QByteArray> ControlCategories::roleNames() const {
    return {{NameRole, "name"}, {CountRole, "count"}, {ChosenRole, "chosen"}};
}

void ControlCategories::setChosen(int chosen) {
    // Only the rows that lose and gain the mark are refreshed; the bounds test skips a -1 or a row
    // past the end.
    if (chosen == m_chosen) return;
    const int before = m_chosen;
    m_chosen = chosen;
    for (int row : {before, chosen})
        if (row >= 0 && row < m_names.size()) Q_EMIT dataChanged(index(row), index(row), {ChosenRole});
}

void ControlCategories::set(const QStringList &names, const QList<int> &counts, int chosen) {
    // New names change the rows themselves and need a reset; with the same names each row only
    // gets dataChanged for the roles that actually moved.
    if (names != m_names) {
        beginResetModel();
        m_names = names;
        m_counts = counts;
        m_chosen = chosen;
        endResetModel();
        return;
    }
    const QList<int> before = m_counts;
    const int chosenBefore = m_chosen;
    m_counts = counts;
    m_chosen = chosen;
    for (int row = 0; row < m_names.size(); ++row) {
        QList<int> roles;
        if (before.value(row) != counts.value(row)) roles << CountRole;
        // A row's chosen state changes only if it was the chosen row before or is the chosen row
        // now.
        if ((row == chosenBefore) != (row == chosen)) roles << ChosenRole;
        if (!roles.isEmpty()) Q_EMIT dataChanged(index(row), index(row), roles);
    }
}

// --- ControlViewModel ---

ControlViewModel::ControlViewModel(QObject *parent) : MarkedRowsModel(parent) {
    // Row and pane texts go through kv::tr, so a language switch rebuilds the rows and re-reads
    // the pane.
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        refresh();
        Q_EMIT previewChanged();
    });
    follow();
}

ControlViewModel::~ControlViewModel() {
    // Every key this model showed to the shared queue is hidden before the model goes away.
    hideAll();
}

AppState *ControlViewModel::app() const {
    return m_app.get();
}

SettingsState *ControlViewModel::settings() const {
    // Until setStates runs, the QML-wide settings are used; after it, exactly the object given,
    // even a null one.
    return m_settingsSet ? m_settings.data() : QmlStates::objects().settings;
}

ShortGuideQueue *ControlViewModel::guides() const {
    return m_guides.data();
}

void ControlViewModel::setStates(AppState *app, SettingsState *settings) {
    // The queue depends on the app, so the old queue's keys must be hidden before follow replaces
    // m_guides.
    hideAll();
    m_app.set(app);
    m_settings = settings;
    m_settingsSet = true;
    follow();
}

void ControlViewModel::follow() {
    // follow may run more than once, so the old links are dropped first to avoid connecting the
    // same signal twice.
    for (const QMetaObject::Connection &c : std::as_const(m_settingsLinks))
        disconnect(c);
    m_settingsLinks.clear();
    // The times of the pane follow the 12/24-hour setting.
    if (SettingsState *s = settings())
        m_settingsLinks << connect(s, &SettingsState::changed, this, &ControlViewModel::previewChanged);
    disconnect(m_guidesLink);
    // A new app may have a different shared queue, so it is fetched again and ready is linked to
    // it.
    m_guides = sharedShortGuides(app());
    if (m_guides)
        m_guidesLink = connect(m_guides.data(), &ShortGuideQueue::ready, this, &ControlViewModel::guideReady);
    m_app.follow(this, [this] { refresh(); });
}

void ControlViewModel::setKind(const QString &kind) {
    const MediaKind k = chips::tabKind(kind);
    if (k == m_kind) return;
    // Categories and rows belong to a kind, so guides, category and selection are all dropped
    // before the rebuild.
    hideAll();
    m_kind = k;
    m_category.reset();
    m_selected.reset();
    Q_EMIT kindChanged();
    refresh();
}

QString ControlViewModel::noun() const {
    return chips::filterNoun(m_kind);
}

int ControlViewModel::chip() const {
    return chips::chipOf(m_categories, m_category);
}

void ControlViewModel::setPreviewShown(bool shown) {
    if (shown == m_previewShown) return;
    m_previewShown = shown;
    syncPreviewGuide();
    Q_EMIT previewShownChanged();
}

qint64 ControlViewModel::now() const {
    return clock().nowMs();
}

bool ControlViewModel::use24h() const {
    const SettingsState *s = settings();
    // Without settings the 24-hour clock is used.
    return !s || s->use24h();
}

void ControlViewModel::refresh() {
    AppState *a = app();
    // Without an app an empty catalogue is used, so the list is empty and m_nothing is set.
    const CatalogPtr catalog = a ? a->shown() : emptyCatalog();
    const ItemList &all = catalog->itemsOf(m_kind);
    const CategoryList &categories = catalog->categoriesOf(m_kind);
    const bool categoriesChanged = categories != m_categories;
    m_categories = categories;
    // A category that the library no longer has is given up for "All".
    if (m_category && chips::chipOf(m_categories, m_category) == 0) {
        m_category.reset();
        m_selected.reset();
    }
    const QStringList labels = chips::labels(m_categories);
    const bool labelsChanged = labels != m_chips;
    if (labelsChanged) {
        m_chips = labels;
        Q_EMIT chipsChanged();
    }
    // m_nothing means the kind has no items at all, before any filter is applied.
    m_nothing = all.isEmpty();

    ItemList filtered;
    if (a && !all.isEmpty())
        filtered = m_kind == MediaKind::live ? a->filterChannels(all) : a->filterVod(kindName(m_kind), all);
    // The rows count as unchanged if either test matches; only a real change, or changed
    // categories or labels, leads to a recount.
    const bool filteredChanged = !(filtered.sameAs(m_filtered) || filtered.vector() == m_filtered.vector());
    m_filtered = filtered;
    if (filteredChanged || categoriesChanged || labelsChanged)
        updateCategories();
    else
        m_categoryRows.setChosen(chip());

    const ItemList shown = inCategory(filtered, m_category);
    // When showing accepts the list, the rows stay and only their marks are renewed; otherwise the
    // rows are replaced and replaced is emitted.
    if (showing(shown)) {
        renewMarks();
    } else {
        replaceRows(shown);
        Q_EMIT replaced();
    }
    // "No match" is an empty list on a non-empty kind: always for channels, but for films and
    // series only when the filters removed something. For example, 10 films all kept with an empty
    // category is not "no match".
    m_noMatch = shown.isEmpty() && !m_nothing && (m_kind == MediaKind::live || filtered.size() < all.size());
    // Rows may have moved, so the same first..last range is mapped to keys again.
    syncRowsOnScreen();
    updatePreview();
    Q_EMIT listChanged();
}

void ControlViewModel::updateCategories() {
    QHash<QString, int> byCategory;
    byCategory.reserve(m_categories.size());
    // Items whose category is missing from the list add only to the total.
    for (const MediaItemPtr &item : m_filtered)
        ++byCategory[item->cat];
    QList<int> counts;
    counts.reserve(m_categories.size() + 1);
    // The first count belongs to the "All" chip, so counts line up with the chip labels from
    // position 0.
    counts << int(m_filtered.size());
    for (const Category &c : std::as_const(m_categories))
        counts << byCategory.value(c.id);
    m_categoryRows.set(m_chips, counts, chip());
}

void ControlViewModel::updatePreview() {
    int row = -1;
    // The selection is matched by pointer, not by key; a selected item that is no longer among the
    // rows falls back to row 0, or to none (-1) when the list is empty.
    if (m_selected) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).get() == m_selected.get()) {
                row = int(i);
                break;
            }
        }
    }
    if (row < 0 && !m_items.isEmpty()) row = 0;
    const MediaItemPtr next = row >= 0 ? m_items.at(row) : MediaItemPtr();
    const bool another = next != m_preview;
    m_preview = next;
    m_previewRow = row;
    syncPreviewGuide();
    // previewItemChanged fires only for a different item; previewChanged always fires, since guide
    // and time texts may have changed.
    if (another) Q_EMIT previewItemChanged();
    Q_EMIT previewChanged();
}

void ControlViewModel::chooseCategory(int row) {
    // Clearing the selection makes the preview fall back to the category's first row.
    m_selected.reset();
    m_category = chips::categoryAt(m_categories, row);
    refresh();
}

void ControlViewModel::select(int row) {
    if (!hasRow(row)) return;
    const MediaItemPtr &item = m_items.at(row);
    // Selecting the same item again does nothing; if the preview already shows it, only the
    // selection is recorded.
    if (m_selected == item) return;
    m_selected = item;
    if (m_preview == item) return;
    m_preview = item;
    m_previewRow = row;
    syncPreviewGuide();
    Q_EMIT previewItemChanged();
    Q_EMIT previewChanged();
}

void ControlViewModel::open(int row) {
    chips::open(m_items, row);
}

void ControlViewModel::toggleFavorite(int row) {
    if (AppState *a = app(); a && hasRow(row)) a->toggleFavorite(*m_items.at(row));
}

QString ControlViewModel::keyAt(int row) const {
    return chips::keyAt(m_items, row);
}

void ControlViewModel::openPreview() {
    // The item opens with an empty queue.
    if (m_preview) ItemRouter::instance().openItem(*m_preview, ItemList());
}

void ControlViewModel::togglePreviewFavorite() {
    if (AppState *a = app(); a && m_preview) a->toggleFavorite(*m_preview);
}

bool ControlViewModel::isWide(bool tv, double width) const {
    return control::isWide(tv, width);
}

// --- Short guides ---

void ControlViewModel::setRowsOnScreen(int first, int last) {
    // The view's range is stored as given; syncRowsOnScreen clamps it to the existing rows.
    m_first = first;
    m_last = last;
    syncRowsOnScreen();
}

void ControlViewModel::syncRowsOnScreen() {
    ShortGuideQueue *queue = guides();
    QHash<QString, int> next;
    // Only channel rows have short guides; for other kinds next stays empty, so every key shown
    // before is hidden.
    if (queue && m_kind == MediaKind::live) {
        const int from = std::max(0, m_first);
        const int to = std::min(m_last, count() - 1);
        for (int row = from; row <= to; ++row)
            next.insert(m_items.at(row)->key(), row);
    }
    if (queue) {
        // Only keys that are new are shown and only keys that left are hidden; unchanged keys are
        // not sent to the queue again.
        for (auto it = next.cbegin(); it != next.cend(); ++it)
            if (!m_onScreen.contains(it.key())) queue->show(*m_items.at(it.value()));
        for (auto it = m_onScreen.cbegin(); it != m_onScreen.cend(); ++it)
            if (!next.contains(it.key())) queue->hide(it.key());
    }
    m_onScreen = next;
}

void ControlViewModel::syncPreviewGuide() {
    ShortGuideQueue *queue = guides();
    // A key is wanted only with a queue, the pane shown and a live item in the preview.
    const QString key = queue && m_previewShown && previewLive() ? m_preview->key() : QString();
    if (key == m_previewGuideKey) return;
    // The new key is shown before the old one is hidden.
    if (!key.isEmpty()) queue->show(*m_preview);
    if (!m_previewGuideKey.isEmpty() && queue) queue->hide(m_previewGuideKey);
    m_previewGuideKey = key;
}

void ControlViewModel::hideAll() {
    // guides() still gives the queue the keys were shown to, which is why setStates calls this
    // before follow.
    if (ShortGuideQueue *queue = guides()) {
        for (auto it = m_onScreen.cbegin(); it != m_onScreen.cend(); ++it)
            queue->hide(it.key());
        if (!m_previewGuideKey.isEmpty()) queue->hide(m_previewGuideKey);
    }
    m_onScreen.clear();
    m_previewGuideKey.clear();
}

void ControlViewModel::guideReady(const QString &key) {
    // Only an on-screen row holding the key is refreshed; the pane is handled separately below.
    if (const auto it = m_onScreen.constFind(key); it != m_onScreen.cend() && hasRow(*it))
        Q_EMIT dataChanged(index(*it), index(*it),
                           {GuideLineRole, HasNowRole, ProgressRole, LeftRole, PendingRole});
    if (key == m_previewGuideKey) Q_EMIT previewChanged();
}

// --- Rows ---

QVariant ControlViewModel::data(const QModelIndex &index, int role) const {
    // Roles below OwnMarkedRole belong to the base model.
    if (role < OwnMarkedRole) return MarkedRowsModel::data(index, role);
    if (!index.isValid() || !hasRow(index.row())) return {};
    if (role == NumberRole) return index.row() + 1;
    const MediaItemPtr &item = m_items.at(index.row());
    // Film and series rows get no queue, so they read as pending with a blank guide line.
    const ShortGuideQueue *queue = item->kind == MediaKind::live ? guides() : nullptr;
    const QString key = item->key();
    const bool known = queue && queue->known(key);
    if (role == PendingRole) return !known;
    const QList<EpgEntry> entries = queue ? queue->entries(key) : QList<EpgEntry>();
    const qint64 t = now();
    const int running = control::runningIndex(entries, t);
    switch (role) {
    case GuideLineRole:
        if (running >= 0) return entries.at(running).title;
        // A known guide with nothing running reads "No guide data"; a guide not yet known shows a
        // single space.
        return known ? kv::tr(QStringLiteral("No guide data")) : QStringLiteral(" ");
    case HasNowRole:
        return running >= 0;
    case ProgressRole:
        // For example, a start of 10:00, a stop of 11:00 and now 10:15 give 0.25.
        return running >= 0 ? control::progress(entries.at(running).start, entries.at(running).stop, t) : 0.0;
    case LeftRole:
        return running >= 0 ? control::timeLeft(entries.at(running).stop, t) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ControlViewModel::roleNames() const {
    QHash<int, QByteArray> roles = MarkedRowsModel::roleNames();
    roles.insert(NumberRole, "number");
    roles.insert(GuideLineRole, "guideLine");
    roles.insert(HasNowRole, "hasNow");
    roles.insert(ProgressRole, "progress");
    roles.insert(LeftRole, "remaining");
    roles.insert(PendingRole, "pending");
    return roles;
}

// --- Preview ---

bool ControlViewModel::previewFavorite() const {
    AppState *a = app();
    return a && m_preview && a->isFavorite(*m_preview);
}

QString ControlViewModel::previewAction() const {
    if (!m_preview) return {};
    switch (m_preview->kind) {
    case MediaKind::live:
        return kv::tr(QStringLiteral("Watch"));
    case MediaKind::series:
        return kv::tr(QStringLiteral("Episodes"));
    case MediaKind::movie:
        break;
    }
    return kv::tr(QStringLiteral("Play"));
}

namespace {

// The previewed channel's guide as the queue holds it.
struct PaneGuide {
    QList<EpgEntry> entries;
    bool known = false;
    int running = -1;
    QList<int> next;
};

// Non-live items, a missing item or a missing queue give an empty guide with running -1.
PaneGuide paneGuide(const ShortGuideQueue *queue, const MediaItemPtr &item, qint64 now) {
    PaneGuide g;
    if (!queue || !item || item->kind != MediaKind::live) return g;
    const QString key = item->key();
    g.entries = queue->entries(key);
    g.known = queue->known(key);
    g.running = control::runningIndex(g.entries, now);
    // Upcoming entries are those starting after now, whether or not one is running.
    g.next = control::nextIndexes(g.entries, now, 3);
    return g;
}

} // namespace

bool ControlViewModel::previewHasNow() const {
    return paneGuide(guides(), m_preview, now()).running >= 0;
}

QString ControlViewModel::previewNowTimes() const {
    // Each pane getter rebuilds the guide with its own call to now(), so separate getters can see
    // slightly different times.
    const PaneGuide g = paneGuide(guides(), m_preview, now());
    if (g.running < 0) return {};
    const EpgEntry &e = g.entries.at(g.running);
    return fmtTime(e.start, use24h()) + QStringLiteral(" \u2013 ") + fmtTime(e.stop, use24h());
}

QString ControlViewModel::previewNowTitle() const {
    const PaneGuide g = paneGuide(guides(), m_preview, now());
    return g.running >= 0 ? g.entries.at(g.running).title : QString();
}

double ControlViewModel::previewProgress() const {
    const qint64 t = now();
    // A single t is used for both the lookup and the share, so the running entry and its progress
    // match.
    const PaneGuide g = paneGuide(guides(), m_preview, t);
    if (g.running < 0) return 0;
    return control::progress(g.entries.at(g.running).start, g.entries.at(g.running).stop, t);
}

QStringList ControlViewModel::previewNextTimes() const {
    const PaneGuide g = paneGuide(guides(), m_preview, now());
    QStringList out;
    for (int i : g.next)
        out << fmtTime(g.entries.at(i).start, use24h());
    return out;
}

QStringList ControlViewModel::previewNextTitles() const {
    const PaneGuide g = paneGuide(guides(), m_preview, now());
    QStringList out;
    for (int i : g.next)
        out << g.entries.at(i).title;
    return out;
}

QString ControlViewModel::previewNote() const {
    const PaneGuide g = paneGuide(guides(), m_preview, now());
    // The note appears only for a live preview whose guide is known and has no current or coming
    // entries; a pending guide gets no note.
    if (!previewLive() || g.running >= 0 || !g.next.isEmpty() || !g.known) return {};
    return kv::tr(QStringLiteral("No guide data for this channel."));
}

QString ControlViewModel::previewText() const {
    // Channels have no rating or plot text; their pane shows the guide instead.
    if (!m_preview || m_preview->kind == MediaKind::live) return {};
    return control::vodText(m_preview->rating, m_preview->plot);
}

} // namespace kv
