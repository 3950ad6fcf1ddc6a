/*
 * Shows search language chips as a list model, with a chosen flag for each chip read from the
 * chosen codes. show replaces both together and picks the cheapest notification that still covers
 * what changed.
 */
#include "search_languages.h"

namespace kv {

void SearchLanguages::show(const QList<search::LanguageChip> &chips, const QStringList &chosen) {
    // A different chip list resets the whole model together with the chosen codes.
    if (chips != m_chips) {
        beginResetModel();
        m_chips = chips;
        m_chosen = chosen;
        endResetModel();
        return;
    }
    // Same chips with different chosen codes only signal the chosen role across all rows.
    if (chosen == m_chosen) return;
    m_chosen = chosen;
    // The empty check avoids signalling with index(-1), which is invalid.
    if (!m_chips.isEmpty()) Q_EMIT dataChanged(index(0), index(count() - 1), {ChosenRole});
}

int SearchLanguages::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SearchLanguages::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const search::LanguageChip &chip = m_chips.at(index.row());
    switch (role) {
    case CodeRole:
        return chip.code;
    case LabelRole:
    case Qt::DisplayRole:
        return chip.label;
    case ChosenRole:
        // A chip is chosen when its code is among the chosen codes.
        return m_chosen.contains(chip.code);
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchLanguages::roleNames() const {
    return {{CodeRole, "code"}, {LabelRole, "label"}, {ChosenRole, "chosen"}};
}

} // namespace kv
