/*
 * Holds one option sheet's entries for a QML list view, exposing each SheetEntry field as a role.
 * run and toggle call an entry's action. setEntries lets the session refresh the rows while the
 * sheet is open.
 */
#include "option_sheet.h"

namespace kv {

OptionSheetModel::OptionSheetModel(QString title, QList<SheetEntry> entries, bool switches, QObject *parent)
    : QAbstractListModel(parent), m_title(std::move(title)), m_entries(std::move(entries)), m_switches(switches) {}

// The first checked entry wins, then the first selected one. With neither, or no entries, the
// result is 0.
int OptionSheetModel::focusRow() const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].checked) return i;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].selected) return i;
    return 0;
}

QStringList OptionSheetModel::titles() const {
    QStringList out;
    for (const SheetEntry &e : m_entries)
        out << e.title;
    return out;
}

void OptionSheetModel::setEntries(QList<SheetEntry> entries) {
    // When the row count is unchanged, only dataChanged is sent, so the view keeps its current
    // item and focus. A different count needs a full reset, and countChanged also re-notifies
    // focusRow.
    if (entries.size() == m_entries.size()) {
        m_entries = std::move(entries);
        // With no entries, index(-1) would be invalid, so no signal is sent.
        if (!m_entries.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1));
        return;
    }
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    Q_EMIT countChanged();
}

// Behaves exactly like run; the difference from a list choice lies in the sheet staying open.
bool OptionSheetModel::toggle(int row) {
    return run(row);
}

bool OptionSheetModel::run(int row) const {
    if (row < 0 || row >= m_entries.size()) return false;
    // A copy: the action may put new entries in place.
    const std::function<void()> action = m_entries[row].action;
    if (action) action();
    return true;
}

QVariant OptionSheetModel::data(const QModelIndex &index, int role) const {
    // Qt::DisplayRole is answered with the title, the same as TitleRole.
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const SheetEntry &e = m_entries[index.row()];
    switch (role) {
    case IconRole:
        return e.icon;
    case TitleRole:
    case Qt::DisplayRole:
        return e.title;
    case SubtitleRole:
        return e.subtitle;
    case NumberRole:
        return e.number;
    case TrailingRole:
        return e.trailing;
    case CheckedRole:
        return e.checked;
    case SelectedRole:
        return e.selected;
    case ToggleRole:
        return e.toggle;
    case OnRole:
        return e.on;
    case TitleLinesRole:
        return e.titleLines;
    default:
        return {};
    }
}

// These names are the properties that OptionSheet.qml's delegate reads.
QHash<int, QByteArray> OptionSheetModel::roleNames() const {
    return {{IconRole, "icon"},         {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {NumberRole, "number"},     {TrailingRole, "trailing"}, {CheckedRole, "checked"},
            {SelectedRole, "selected"}, {ToggleRole, "toggle"},     {OnRole, "on"},
            {TitleLinesRole, "titleLines"}};
}

} // namespace kv
