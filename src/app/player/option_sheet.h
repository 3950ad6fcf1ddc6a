#pragma once
// The entries of one of the full-screen player's option sheets (sleep timer, speed, tracks,
// shaders, chapters, catch-up, subtitle results). The session fills it and keeps what each entry
// does; the page shows it with OptionSheet.qml. A list sheet closes when an entry is chosen and
// the session then runs that entry; a sheet of switches stays open and runs an entry at each turn.
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kv {

struct SheetEntry {
    QString icon;          // leading icon name; empty for none
    QString title;
    QString subtitle;      // second line; empty for none
    QString number;        // bold number in front; empty for none
    QString trailing;      // grey text at the end; empty for none
    bool checked = false;  // check mark in the accent colour at the end
    bool selected = false; // drawn as the current entry
    bool toggle = false;   // a switch row (sheets of switches)
    bool on = false;       // the switch's state
    int titleLines = 1;    // lines the title may take before its ellipsis
    std::function<void()> action;
};

class OptionSheetModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session makes its sheets.")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged FINAL)
    Q_PROPERTY(bool switches READ switches CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(int focusRow READ focusRow NOTIFY countChanged FINAL)

public:
    enum Role {
        IconRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        NumberRole,
        TrailingRole,
        CheckedRole,
        SelectedRole,
        ToggleRole,
        OnRole,
        TitleLinesRole,
    };

    OptionSheetModel(QString title, QList<SheetEntry> entries, bool switches = false, QObject *parent = nullptr);

    QString title() const { return m_title; }
    bool switches() const { return m_switches; }
    int count() const { return int(m_entries.size()); }
    const QList<SheetEntry> &entries() const { return m_entries; }
    // The entry that takes the focus on arrival: the checked one, else the selected one, else the
    // first.
    int focusRow() const;
    // The titles in order (tests, pictures).
    Q_INVOKABLE QStringList titles() const;

    // Puts new entries in place (the switches of the shader sheet after a settings change);
    // rows that stay keep their place, so the focus stays where it is.
    void setEntries(QList<SheetEntry> entries);
    // Runs a row's action without closing (a switch row); false for a row that is not there.
    Q_INVOKABLE bool toggle(int row);
    // Runs a row's action; false for a row that is not there.
    bool run(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void titleChanged();
    void countChanged();

private:
    QString m_title;
    QList<SheetEntry> m_entries;
    bool m_switches;
};

} // namespace kv
