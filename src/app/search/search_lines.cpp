/*
 * Cuts the three result sections into lines of tiles and keeps one SearchLine model per line.
 * layOut turns the column counts into a Spec (kind, start, size) per line and then reuses lines by
 * index. Lines past the new count are removed and deleted later, and lines that stay get their new
 * slice. Lines still needed are made and appended. Each SearchLine adds a position role, its start
 * plus its row, and reads its marks through the owning SearchLines' state.
 */
#include "search_lines.h"

#include "search_rules.h"
#include "state/app_state.h"

namespace kv {

// ---------------------------------------------------------------------------------------------
// One line

SearchLine::SearchLine(SearchLines *lines) : MarkedRowsModel(lines), m_lines(lines) {}

void SearchLine::show(const ItemList &items, int start) {
    // The rows are kept only when both the start and the items are unchanged. If the same items
    // sit at a new start, the rows are still replaced so that the position values follow the new
    // start.
    if (start == m_start && showing(items)) return;
    m_start = start;
    replaceRows(items);
}

QVariant SearchLine::data(const QModelIndex &index, int role) const {
    if (role != PositionRole) return MarkedRowsModel::data(index, role);
    // Rows the line does not hold give an empty value rather than a position.
    if (!index.isValid() || !hasRow(index.row())) return {};
    // The position is counted over the whole section: in a line that starts at 12, the rows report
    // 12, 13, and so on.
    return m_start + index.row();
}

QHash<int, QByteArray> SearchLine::roleNames() const {
    QHash<int, QByteArray> names = MarkedRowsModel::roleNames();
    names.insert(PositionRole, "position");
    return names;
}

AppState *SearchLine::markState() const {
    return m_lines->app();
}

// ---------------------------------------------------------------------------------------------
// The lines

SearchLines::SearchLines(QObject *parent) : QAbstractListModel(parent) {}

SearchLines::~SearchLines() = default;

void SearchLines::setLiveColumns(int n) {
    // Counts below 1 become 1, so the stride in layOut is always at least 1 and its loop ends.
    n = std::max(1, n);
    if (n == m_columns[0]) return;
    m_columns[0] = n;
    layOut();
    Q_EMIT columnsChanged();
}

void SearchLines::setPosterColumns(int n) {
    n = std::max(1, n);
    if (n == m_columns[1]) return;
    m_columns[1] = n;
    layOut();
    Q_EMIT columnsChanged();
}

void SearchLines::setSections(const ItemList &live, const ItemList &films, const ItemList &series) {
    m_sections = {live, films, series};
    layOut();
}

void SearchLines::renewMarks() {
    for (const auto &line : m_lines)
        line->renewMarks();
}

void SearchLines::layOut() {
    // Each section gives ceil(n / columns) specs, in the order channels, films, series. For
    // example, 10 channels at 4 columns give starts 0, 4 and 8, with sizes 4, 4 and 2.
    std::vector<Spec> specs;
    for (MediaKind kind : {MediaKind::live, MediaKind::movie, MediaKind::series}) {
        const int n = int(m_sections[size_t(kind)].size());
        const int columns = columnsOf(kind);
        for (int start = 0; start < n; start += columns)
            specs.push_back(Spec{kind, start, std::min(columns, n - start)});
    }
    const int before = count();
    const int after = int(specs.size());
    if (after < before) {
        // The lines that go outlive the views' notice of it.
        beginRemoveRows({}, after, before - 1);
        // Releasing the pointer keeps resize from destroying the object at once; deleteLater frees
        // it afterwards.
        for (size_t i = size_t(after); i < m_lines.size(); ++i)
            m_lines[i].release()->deleteLater();
        m_lines.resize(size_t(after));
        m_specs.resize(size_t(after));
        endRemoveRows();
    }
    // Copies the item pointers of one stretch, from the spec's start for its size, into a new
    // list.
    auto slice = [this](const Spec &s) {
        const ItemList::Vector &all = m_sections[size_t(s.kind)].vector();
        return ItemList(ItemList::Vector(all.begin() + s.start, all.begin() + s.start + s.size));
    };
    // Rows that exist both before and after keep their SearchLine object, so the view's delegates
    // stay and only their contents change.
    for (int i = 0; i < std::min(before, after); ++i) {
        const Spec was = m_specs[size_t(i)];
        const Spec &now = specs[size_t(i)];
        m_lines[size_t(i)]->show(slice(now), now.start);
        m_specs[size_t(i)] = now;
        // The kind, or the header (on the first line, with the section's size), changed.
        if (was.kind != now.kind || was.start != now.start || now.start == 0)
            Q_EMIT dataChanged(index(i), index(i), {KindRole, HeaderRole, LiveRole});
    }
    if (after > before) {
        // All missing lines are made and appended under one insert notice, each already showing
        // its slice.
        beginInsertRows({}, before, after - 1);
        for (int i = before; i < after; ++i) {
            auto line = std::make_unique<SearchLine>(this);
            line->show(slice(specs[size_t(i)]), specs[size_t(i)].start);
            m_lines.push_back(std::move(line));
            m_specs.push_back(specs[size_t(i)]);
        }
        endInsertRows();
    }
}

SearchLine *SearchLines::lineAt(int row) const {
    // A row out of range gives null.
    return row >= 0 && row < count() ? m_lines[size_t(row)].get() : nullptr;
}

MediaKind SearchLines::kindAt(int row) const {
    // A row out of range falls back to live.
    return row >= 0 && row < count() ? m_specs[size_t(row)].kind : MediaKind::live;
}

QString SearchLines::headerAt(int row) const {
    // Only a line that starts at 0 carries a header, and the header counts the whole section
    // rather than the line.
    if (row < 0 || row >= count() || m_specs[size_t(row)].start != 0) return {};
    const MediaKind kind = m_specs[size_t(row)].kind;
    return search::sectionHeader(kind, m_sections[size_t(kind)].size());
}

int SearchLines::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SearchLines::data(const QModelIndex &index, int role) const {
    // An invalid index or a row past the last line gives an empty value.
    if (!index.isValid() || index.row() >= count()) return {};
    const int row = index.row();
    switch (role) {
    case LineRole:
        return QVariant::fromValue<QObject *>(m_lines[size_t(row)].get());
    case KindRole:
        return kindName(kindAt(row));
    case HeaderRole:
        return headerAt(row);
    case LiveRole:
        return kindAt(row) == MediaKind::live;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchLines::roleNames() const {
    return {{LineRole, "line"}, {KindRole, "kind"}, {HeaderRole, "header"}, {LiveRole, "live"}};
}

} // namespace kv
