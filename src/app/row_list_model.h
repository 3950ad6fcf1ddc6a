#pragma once
// The base of the small list models over rows of plain values, for the lists a view-model works
// out in full on each rebuild (a timeline's lines, a day's events, the channels beside the
// current one). `replaceRows` tells the view only what changed: the rows that differ when the
// number stays, a reset (and `count`) when it does not.
//
//   struct Line { QString time; QString title; bool operator==(const Line &) const = default; };
//   class Lines : public kv::RowListModel {
//       Q_OBJECT
//   public:
//       void setRows(const QList<Line> &rows) { replaceRows(m_rows, rows); }
//       int rowCount(const QModelIndex &parent = {}) const override { return sizeOf(m_rows, parent); }
//       QVariant data(const QModelIndex &index, int role) const override; // rowAt(m_rows, index)
//   private:
//       QList<Line> m_rows;
//   };
#include <QAbstractListModel>
#include <QList>

namespace kv {

class RowListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    using QAbstractListModel::QAbstractListModel;
    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

protected:
    template <typename Row>
    void replaceRows(QList<Row> &stored, const QList<Row> &rows) {
        if (rows.size() != stored.size()) {
            beginResetModel();
            stored = rows;
            endResetModel();
            Q_EMIT countChanged();
            return;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i) == stored.at(i)) continue;
            stored[i] = rows.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }
    template <typename Row>
    static int sizeOf(const QList<Row> &rows, const QModelIndex &parent) {
        return parent.isValid() ? 0 : int(rows.size());
    }
    // The row of a valid index, or null.
    template <typename Row>
    static const Row *rowAt(const QList<Row> &rows, const QModelIndex &index) {
        return index.isValid() && index.row() < rows.size() ? &rows.at(index.row()) : nullptr;
    }
};

} // namespace kv
