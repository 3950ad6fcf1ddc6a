/*
 * Backs the programme guide's list and grid as a row model of the live channels in the app state's
 * catalog, filtered by the chosen category chip. Its roles give each row's programme cells for the
 * current window and a short now-and-next line from the shared short-guide queue. follow() binds
 * to the app and settings state and calls refresh, which rebuilds the chips and rows and then
 * calls updatePreview to pick the channel and programme for the preview pane. A 30-second timer
 * moves `now` and the preview; the window moves only on resetWindow. The rows on screen are
 * registered with the queue by showRowsOnScreen and released by hideRowsOnScreen, which keep shows
 * and hides balanced per key.
 */
#include "guide_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "player/mini_channel.h"
#include "qml_states.h"
#include "shared_short_guides.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/time_format.h"
#include "util/unhandled.h"

#include <algorithm>

namespace kv {

// Cells are made only for programmes in the window. `index` keeps the programme's position in the
// full list, the same position that programmeOf takes as `cell`.
QList<GuideCell> guideCells(const ProgrammeList &programmes, qint64 windowStartMs, bool use24h) {
    QList<GuideCell> out;
    for (qsizetype i = 0; i < programmes.size(); ++i) {
        const Programme &p = programmes.at(i);
        if (!guide::inWindow(p.start, p.stop, windowStartMs)) continue;
        const guide::Cell c = guide::cellOf(p.start, p.stop, windowStartMs);
        GuideCell cell;
        cell.title = p.title;
        cell.times = fmtTime(p.start, use24h) + u'\u2013' + fmtTime(p.stop, use24h);
        cell.start = double(p.start);
        cell.stop = double(p.stop);
        cell.left = c.left;
        cell.width = c.width;
        cell.index = int(i);
        out.append(cell);
    }
    return out;
}

namespace {

// Programmes count as the same when start, stop and title match; two empty optionals are equal.
bool sameProgramme(const std::optional<Programme> &a, const std::optional<Programme> &b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->start == b->start && a->stop == b->stop && a->title == b->title;
}

} // namespace

GuideModel::GuideModel(QObject *parent) : ItemRowsModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &GuideModel::refresh);
    // `now` is read before the window is computed, so both use the same instant.
    m_now = clock().nowMs();
    m_tick.setInterval(30'000);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_now = clock().nowMs();
        Q_EMIT nowChanged();
        // The tick leaves the window where it is; it only refreshes the preview, whose current
        // programme depends on `now`.
        updatePreview();
    });
    m_tick.start();
    m_windowStart = guide::windowStart(m_now).toMSecsSinceEpoch();
    follow();
}

GuideModel::~GuideModel() {
    // Releases the queue shows for rows still on screen, so the queue's counts for them do not
    // stay raised.
    hideRowsOnScreen();
}

ShortGuideQueue *GuideModel::shortGuides() const {
    return m_queue.data();
}

AppState *GuideModel::app() const {
    // Until setStates is called, the states are read from the QmlStates registry on every call;
    // after that, the stored pointers are used.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *GuideModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

bool GuideModel::use24h() const {
    const SettingsState *s = settings();
    return !s || s->use24h();
}

void GuideModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    // Any mini-player host built for the old states is dropped; miniPlayer builds a new one when
    // it is next needed.
    m_host.reset();
    follow();
}

void GuideModel::follow() {
    // The old connections go first, so the previous states no longer trigger refresh.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // The rows on screen move to the queue of the state read from now on.
    hideRowsOnScreen();
    disconnect(m_queueReady);
    m_queue = sharedShortGuides(app());
    if (m_queue) m_queueReady = connect(m_queue, &ShortGuideQueue::ready, this, &GuideModel::shortGuideChanged);
    if (AppState *a = app()) m_connections << connect(a, &AppState::changed, this, &GuideModel::refresh);
    if (SettingsState *s = settings()) {
        // The times follow the 12/24-hour setting.
        m_connections << connect(s, &SettingsState::changed, this, [this] {
            // The guard avoids index(−1) when there are no rows.
            if (m_rows > 0) Q_EMIT dataChanged(index(0), index(m_rows - 1), {CellsRole, ShortLineRole});
            Q_EMIT windowChanged();
            Q_EMIT previewChanged();
        });
    }
    refresh();
    showRowsOnScreen();
}

void GuideModel::setEmbedded(bool on) {
    if (on == m_embedded) return;
    m_embedded = on;
    Q_EMIT embeddedChanged();
}

int GuideModel::chip() const {
    if (!m_category) return 0;
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        if (m_categories.at(i).id == *m_category) return int(i) + 1;
    return 0;
}

void GuideModel::chooseChip(int index) {
    std::optional<QString> next;
    // Index 0 or an index out of range means no category, which is "All".
    if (index > 0 && index <= m_categories.size()) next = m_categories.at(index - 1).id;
    if (next == m_category) return;
    m_category = next;
    refresh();
}

void GuideModel::setGridMode(bool grid) {
    if (grid == m_grid) return;
    m_grid = grid;
    showRowsOnScreen();
    Q_EMIT statusChanged();
}

bool GuideModel::hasGuideSource() const {
    const AppState *a = app();
    return a && a->hasGuideSource();
}

bool GuideModel::guideLoading() const {
    const AppState *a = app();
    return a && a->guideLoading();
}

QString GuideModel::guideError() const {
    const AppState *a = app();
    return a ? a->guideErrorText() : QString();
}

QStringList GuideModel::labels() const {
    QStringList out;
    const bool h24 = use24h();
    for (int i = 0; i < guide::labelCount; ++i)
        out << fmtTime(m_windowStart + qint64(i) * 30 * 60'000, h24);
    return out;
}

void GuideModel::requestGuide() {
    // The guide is requested once per model; retry forces a new load whenever it is called.
    if (m_asked) return;
    m_asked = true;
    if (AppState *a = app()) startDetached(a->loadGuide(false));
}

void GuideModel::retry() {
    if (AppState *a = app()) startDetached(a->loadGuide(true));
}

void GuideModel::resetWindow() {
    m_now = clock().nowMs();
    m_windowStart = guide::windowStart(m_now).toMSecsSinceEpoch();
    Q_EMIT nowChanged();
    Q_EMIT windowChanged();
    // Only the cells depend on the window, so the short lines are not re-read.
    if (m_rows > 0) Q_EMIT dataChanged(index(0), index(m_rows - 1), {CellsRole});
}

void GuideModel::refresh() {
    AppState *a = app();
    // Without an app state the catalog is empty, and the chips come down to "All".
    const CatalogPtr catalog = a ? a->shown() : emptyCatalog();
    const ItemList &all = catalog->live;
    m_categories = catalog->liveCategories;
    QStringList chips{L10n::instance().t(QStringLiteral("All"))};
    for (const Category &c : std::as_const(m_categories))
        chips << c.name;
    if (chips != m_chips) {
        m_chips = chips;
        Q_EMIT chipsChanged();
    }
    m_nothing = all.isEmpty();

    const ItemList filtered =
        inCategory(a && !all.isEmpty() ? a->filterChannels(all) : ItemList(), m_category);
    if (!showing(filtered)) {
        replaceRows(filtered);
        // Row indexes change, so the key-to-row map is cleared; shortGuideChanged rebuilds it when
        // it is next needed.
        m_rowOfKey.clear();
        // The channels now in the rows on screen (the list reports its new place after this).
        showRowsOnScreen();
        Q_EMIT replaced();
    }
    // A guide that arrived (or went) gives the rows new cells.
    const bool loading = guideLoading();
    // Cells are re-read only when loading goes from true to false.
    if (m_wasLoading && !loading && m_rows > 0) Q_EMIT dataChanged(index(0), index(m_rows - 1), {CellsRole, NoGuideRole});
    m_wasLoading = loading;
    // A guide that came makes a grid of the list: its rows leave the screen.
    if (gridWanted() && !m_onScreen.isEmpty()) showRowsOnScreen();
    Q_EMIT listChanged();
    Q_EMIT statusChanged();
    updatePreview();
}

void GuideModel::updatePreview() {
    // The selected channel while it is in the list, else the first channel.
    int row = -1;
    // The selection is found by key, not by pointer, so it survives a rebuilt item list.
    if (m_selected) {
        const QString key = m_selected->key();
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (m_items.at(i)->key() == key) {
                row = int(i);
                break;
            }
    }
    if (row < 0 && !m_items.isEmpty()) row = 0;
    m_previewRow = row;
    m_shown.reset();
    m_next.reset();
    m_shownIsCurrent = false;
    if (row >= 0 && app()) {
        const MediaItemPtr &channel = m_items.at(row);
        const ProgrammeList programmes = app()->programmesFor(*channel);
        const qint64 now = clock().nowMs();
        std::optional<Programme> current;
        for (const Programme &p : programmes) {
            // In list order, the first programme covering `now` is current and the first that
            // starts after `now` is next.
            if (!current && p.start <= now && p.stop > now) current = p;
            if (!m_next && p.start > now) m_next = p;
        }
        // The chosen programme applies only when the preview row is the selected channel. If the
        // selection has left the list, the first channel shows its current programme instead.
        const bool chosen = m_selected && m_selected->key() == channel->key() && m_selectedProgramme;
        m_shown = chosen ? m_selectedProgramme : current;
        // previewNext uses this: a "Next" line is written only while the current programme is
        // shown.
        m_shownIsCurrent = m_shown && current && sameProgramme(m_shown, current);
    }
    Q_EMIT previewChanged();
}

TileItem GuideModel::previewTile() const {
    return m_previewRow >= 0 ? TileItem(m_items.at(m_previewRow)) : TileItem();
}

QString GuideModel::previewName() const {
    return m_previewRow >= 0 ? m_items.at(m_previewRow)->name : QString();
}

QString GuideModel::previewLogo() const {
    if (m_previewRow < 0) return {};
    const OptText &logo = m_items.at(m_previewRow)->poster;
    return logo ? QString(*logo) : QString();
}

QString GuideModel::previewTitle() const {
    return m_shown ? m_shown->title : kv::tr(QStringLiteral("No guide data"));
}

QString GuideModel::previewTimes() const {
    if (!m_shown) return {};
    return fmtTime(m_shown->start, use24h()) + QStringLiteral(" \u2013 ") + fmtTime(m_shown->stop, use24h());
}

QString GuideModel::previewNext() const {
    if (!m_shown || !m_next || !m_shownIsCurrent) return {};
    return trf(QStringLiteral("   Next {time} {title}"),
               {{QStringLiteral("time"), fmtTime(m_next->start, use24h())}, {QStringLiteral("title"), m_next->title}});
}

void GuideModel::select(const MediaItemPtr &channel, const std::optional<Programme> &programme) {
    m_selected = channel;
    m_selectedProgramme = programme;
    updatePreview();
}

std::optional<Programme> GuideModel::programmeOf(int row, int cell) const {
    if (row < 0 || row >= m_items.size() || cell < 0 || !app()) return std::nullopt;
    const ProgrammeList programmes = app()->programmesFor(*m_items.at(row));
    if (cell >= programmes.size()) return std::nullopt;
    return programmes.at(cell);
}

bool GuideModel::pick(int row, int cell) {
    if (row < 0 || row >= m_items.size()) return false;
    if (m_embedded) return false;
    const MediaItemPtr &channel = m_items.at(row);
    // Picking the channel that is already selected returns false, so activate opens it: the first
    // activation selects, a second one opens. An embedded model also returns false and opens at
    // once.
    if (m_selected && m_selected->key() == channel->key()) return false;
    select(channel, programmeOf(row, cell));
    return true;
}

void GuideModel::activate(int row, int cell) {
    if (!pick(row, cell)) open(row);
}

void GuideModel::focused(int row, int cell) {
    if (row < 0 || row >= m_items.size()) return;
    const MediaItemPtr &channel = m_items.at(row);
    const std::optional<Programme> programme = programmeOf(row, cell);
    if (m_embedded) {
        // No pane of its own: the programme cells of the grid are told, nothing else.
        if (programme && gridWanted()) Q_EMIT programmeFocused(TileItem(channel), GuideProgramme(*programme));
        return;
    }
    // select() and its previewChanged run only when the channel or the programme actually differs.
    if (!m_selected || m_selected->key() != channel->key() || !sameProgramme(m_selectedProgramme, programme))
        select(channel, programme);
}

void GuideModel::open(int row) {
    if (row < 0 || row >= m_items.size()) return;
    ItemRouter::instance().openItem(*m_items.at(row), m_items);
}

void GuideModel::watchPreview() {
    open(m_previewRow);
}

bool GuideModel::miniPlayer() {
    if (m_previewRow < 0 || !app() || !settings()) return false;
    if (!m_host) m_host = std::make_unique<StatePlayerHost>(app(), settings(), nullptr, nullptr);
    const bool ok = playChannelInMini(*m_host, *m_items.at(m_previewRow), m_items);
    if (!ok) Q_EMIT miniPlayerFailed();
    return ok;
}

QString GuideModel::keyAt(int row) const {
    return row >= 0 && row < m_items.size() ? m_items.at(row)->key() : QString();
}

QStringList GuideModel::queueKeys() const {
    QStringList out;
    out.reserve(m_items.size());
    for (const MediaItemPtr &i : m_items)
        out << i->key();
    return out;
}

QVariantMap GuideModel::programmeAt(int row, int cell) const {
    const std::optional<Programme> p = programmeOf(row, cell);
    if (!p) return {};
    return {{QStringLiteral("title"), p->title},
            {QStringLiteral("start"), double(p->start)},
            {QStringLiteral("stop"), double(p->stop)},
            {QStringLiteral("desc"), p->desc.value_or(QString())}};
}

double GuideModel::revealTo(double offset, double viewport, double left, double width, double maxScroll) const {
    // QML gets −1 for "no scroll needed", since the optional has no value there.
    return guide::revealTo(offset, viewport, left, width, maxScroll).value_or(-1);
}

int GuideModel::cellAt(int row, double x) const {
    if (row < 0 || row >= m_items.size() || !app()) return -1;
    // The geometry alone, in the order of the row's cells (no texts made).
    QList<guide::Cell> geometry;
    for (const Programme &p : app()->programmesFor(*m_items.at(row)))
        if (guide::inWindow(p.start, p.stop, m_windowStart)) geometry.append(guide::cellOf(p.start, p.stop, m_windowStart));
    return guide::cellAt(geometry, x);
}

QPointF GuideModel::cellSpan(int row, int count, double from, double to) const {
    // {0, −1} has the same meaning as an empty span.
    if (row < 0 || row >= m_items.size() || !app() || count <= 0) return {0, -1};
    QList<guide::Cell> geometry;
    for (const Programme &p : app()->programmesFor(*m_items.at(row))) {
        // At most `count` in-window cells are collected; later programmes are never looked at.
        if (geometry.size() >= count) break;
        if (guide::inWindow(p.start, p.stop, m_windowStart)) geometry.append(guide::cellOf(p.start, p.stop, m_windowStart));
    }
    const guide::Span span = guide::cellSpan(geometry, from, to);
    return {double(span.first), double(span.last)};
}

void GuideModel::setRowsOnScreen(int first, int last) {
    m_onFirst = first;
    m_onLast = last;
    showRowsOnScreen();
}

void GuideModel::showRowsOnScreen() {
    // The grid has no short guides: a list that went leaves nothing shown.
    if (gridWanted()) {
        m_onFirst = 0;
        m_onLast = -1;
    }
    const int first = std::max(0, m_onFirst);
    // The range is clamped to the items; last < first shows nothing.
    const int last = std::min(int(m_items.size()) - 1, m_onLast);
    if (!m_queue) {
        m_onScreen.clear();
        return;
    }
    // Only the difference: channels that stay on screen keep their one show.
    QHash<QString, int> had;
    for (const QString &key : std::as_const(m_onScreen))
        ++had[key];
    QStringList now;
    QList<const MediaItem *> come;
    for (int i = first; i <= last; ++i) {
        const MediaItem &item = *m_items.at(i);
        const QString key = item.key();
        now << key;
        auto it = had.find(key);
        if (it != had.end() && *it > 0)
            --*it;
        else
            come << &item;
    }
    m_onScreen = now;
    for (const MediaItem *item : std::as_const(come))
        m_queue->show(*item);
    for (auto it = had.cbegin(); it != had.cend(); ++it)
        for (int n = 0; n < it.value(); ++n)
            m_queue->hide(it.key());
}

void GuideModel::hideRowsOnScreen() {
    // m_onScreen is emptied even when there is no queue.
    const QStringList keys = std::exchange(m_onScreen, {});
    if (!m_queue) return;
    for (const QString &key : keys)
        m_queue->hide(key);
}

void GuideModel::shortGuideChanged(const QString &key) {
    if (m_rowOfKey.isEmpty())
        for (qsizetype i = 0; i < m_items.size(); ++i)
            m_rowOfKey.insert(m_items.at(i)->key(), int(i));
    const int row = m_rowOfKey.value(key, -1);
    // Only rows currently in the model are updated.
    if (row >= 0 && row < m_rows) Q_EMIT dataChanged(index(row), index(row), {ShortPendingRole, ShortLineRole});
}

QString GuideModel::shortLine(const MediaItem &item) const {
    const QString key = item.key();
    const bool known = m_queue && m_queue->known(key);
    const QList<EpgEntry> entries = m_queue ? m_queue->entries(key) : QList<EpgEntry>();
    const qint64 now = clock().nowMs();
    const EpgEntry *current = nullptr;
    const EpgEntry *next = nullptr;
    for (const EpgEntry &e : entries) {
        if (!current && e.isNow(now)) current = &e;
        if (!next && e.start > now) next = &e;
    }
    // A key the queue does not know yet shows an ellipsis; a known key without a current entry
    // shows "No guide data".
    if (!current)
        return known ? kv::tr(QStringLiteral("No guide data")) : QStringLiteral("\u2026");
    const bool h24 = use24h();
    QString line = fmtTime(current->start, h24) + u'\u2013' + fmtTime(current->stop, h24) + QStringLiteral("  ") +
                   current->title;
    if (next)
        line += u'\n' + kv::tr(QStringLiteral("Next ")) + fmtTime(next->start, h24) + QStringLiteral("  ") +
                next->title;
    return line;
}

QVariant GuideModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    if (QVariant shared = itemData(item, role); shared.isValid()) return shared;
    switch (role) {
    case LogoRole:
        return item->poster ? QString(*item->poster) : QString();
    case CellsRole: {
        // Counts every build of a row's cells, a const read that changes a member.
        ++m_cellBuilds;
        const QList<GuideCell> cells =
            app() ? guideCells(app()->programmesFor(*item), m_windowStart, use24h()) : QList<GuideCell>();
        QVariantList out;
        out.reserve(cells.size());
        for (const GuideCell &c : cells)
            out.append(QVariant::fromValue(c));
        return out;
    }
    case CellCountRole: {
        int n = 0;
        if (app())
            for (const Programme &p : app()->programmesFor(*item)) n += guide::inWindow(p.start, p.stop, m_windowStart);
        return n;
    }
    case NoGuideRole:
        return !app() || app()->programmesFor(*item).isEmpty();
    case ShortPendingRole:
        // A row counts as pending until the queue knows its key, and always when there is no
        // queue.
        return !m_queue || !m_queue->known(item->key());
    case ShortLineRole:
        return shortLine(*item);
    default:
        return {};
    }
}

QHash<int, QByteArray> GuideModel::roleNames() const {
    return itemRoles({{LogoRole, "logo"},
                      {CellsRole, "cells"},
                      {CellCountRole, "cellCount"},
                      {NoGuideRole, "noGuide"},
                      {ShortPendingRole, "shortPending"},
                      {ShortLineRole, "shortLine"}});
}

} // namespace kv
