#pragma once
// My lists: the favourites ("My list") and each named list, one at a time, in their own order or
// from A to Z. The page keeps only which list is selected and the order flag; the titles, the
// chips and every change belong to the application state, and the model follows its notices (a
// list deleted or renamed elsewhere falls back to My list).
#include "title_grid_model.h"

#include <QStringList>
#include <QVariantList>

namespace kv {

class MyListsModel : public kv::TitleGridModel {
    Q_OBJECT
    QML_ELEMENT
    // The list shown: its name, empty for My list.
    Q_PROPERTY(QString shownList READ shownList NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool isList READ isList NOTIFY shownChanged FINAL)
    // The top bar's title: the list's name, or "My lists".
    Q_PROPERTY(QString title READ title NOTIFY shownChanged FINAL)
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged FINAL)
    Q_PROPERTY(int chip READ chip NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool aToZ READ aToZ WRITE setAToZ NOTIFY aToZChanged FINAL)
    // The hint of an empty list (My list's own, or the lists').
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY shownChanged FINAL)

public:
    explicit MyListsModel(QObject *parent = nullptr);

    QString shownList() const { return m_shown; }
    bool isList() const { return !m_shown.isEmpty(); }
    QString title() const;
    QStringList chips() const { return m_chips; }
    int chip() const;
    bool aToZ() const { return m_aToZ; }
    void setAToZ(bool on);
    QString emptyHint() const;

    // Chip 0 selects My list, chip i the (i-1)-th list.
    Q_INVOKABLE void chooseChip(int index);
    // Selects a list by name (empty: My list).
    Q_INVOKABLE void select(const QString &name);

    // The title menu of the title at `index`: {id, title, icon} per entry.
    Q_INVOKABLE QVariantList menuEntries(int index) const;
    // Runs an entry of the title menu ("top", "earlier", "later", "remove") on the title with
    // this key; false when the title is not shown any more or the entry is not offered.
    Q_INVOKABLE bool act(const QString &key, const QString &entry);
    // Opens the title; a live channel takes the live channels shown as its queue.
    Q_INVOKABLE void open(int index);

    // New list: "" when made (and now selected), else the message to show.
    Q_INVOKABLE QString createList(const QString &name);
    // Renames the list shown: "" when done or unchanged (the list stays selected under its new
    // name), else the message to show.
    Q_INVOKABLE QString renameList(const QString &name);
    // Deletes the list shown; My list is selected.
    Q_INVOKABLE void deleteList();
    // The delete question's title: Delete "name"? (as written).
    Q_INVOKABLE QString deleteQuestion() const;

Q_SIGNALS:
    void shownChanged();
    void chipsChanged();
    void aToZChanged();

protected:
    void rebuild() override;

private:
    QString m_selected;
    QString m_shown;
    bool m_aToZ = false;
    QStringList m_names;
    QStringList m_chips;
};

} // namespace kv
