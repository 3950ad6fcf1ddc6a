#pragma once
// The language chips of the search tab's filter panel as a small list model: roles `code`,
// `label` (the language's name, two blanks and its number of items) and `chosen`. Other chips
// reset it; the same chips with other choices only renew `chosen`.
#include "search_rules.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class SearchLanguages : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { CodeRole = Qt::UserRole + 1, LabelRole, ChosenRole };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_chips.size()); }
    void show(const QList<search::LanguageChip> &chips, const QStringList &chosen);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<search::LanguageChip> m_chips;
    QStringList m_chosen;
};

} // namespace kv
