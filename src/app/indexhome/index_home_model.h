#pragma once
// The index home's view-model: the word list (one row per destination with its count and tab,
// index_rules.h) as a list model, the selection (stored while the view lives, else the default
// rule), the inline list's flag, the size of the words, the preview panel of the selection
// (heading, notice, icon or poster, up to three items) and the narrow form's inline list and
// resume bar. The item lists are models over the shared catalogue items.
//
//   focusEntry(i): a word gained the focus; the selection moves to it
//   activate(i):   a word with a tab gives that tab (the view switches to it); "Continue" opens
//                  the most recent title when wide and unfolds or folds the inline list when narrow
//
// Everything is worked out again on each rebuild: a change of the state, of the settings, of the
// language or of the model's own choices.
#include "indexhome/index_rules.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;
class SettingsState;

// Up to three items with the line under each name. Roles: the shared ones and `sub`.
class IndexItemsModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by IndexHomeModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { SubRole = OwnRole };
    using ItemRowsModel::ItemRowsModel;

    // Shows these items with their lines (the same items keep their rows; only the lines are read
    // again).
    void show(const ItemList &items, AppState *app);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QStringList m_subs;
};

class IndexHomeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide.
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // The window's logical width (the words' size in the narrow form).
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed FINAL)
    Q_PROPERTY(double wordSize READ wordSize NOTIFY changed FINAL)
    // The counts' size: 20 beside words above 50, else 15.
    Q_PROPERTY(double countSize READ countSize NOTIFY changed FINAL)
    Q_PROPERTY(int selection READ selection NOTIFY changed FINAL)
    Q_PROPERTY(int continueRow READ continueRow CONSTANT FINAL)
    Q_PROPERTY(bool inlineOpen READ inlineOpen NOTIFY changed FINAL)
    // The panel of the selection: its heading (English: the heading looks it up), its notice when
    // it has no items (translated), its icon and the poster of its first item ("image://net/...",
    // empty for none).
    Q_PROPERTY(QString heading READ heading NOTIFY changed FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed FINAL)
    Q_PROPERTY(QString icon READ icon NOTIFY changed FINAL)
    Q_PROPERTY(QUrl poster READ poster NOTIFY changed FINAL)
    Q_PROPERTY(bool hasPoster READ hasPoster NOTIFY changed FINAL)
    Q_PROPERTY(kv::IndexItemsModel *panelItems READ panelItems CONSTANT FINAL)
    // The first three recent titles (the narrow form's inline list).
    Q_PROPERTY(kv::IndexItemsModel *inlineItems READ inlineItems CONSTANT FINAL)
    // The most recent title (the resume bar), with the bar's spoken label.
    Q_PROPERTY(bool hasResume READ hasResume NOTIFY changed FINAL)
    Q_PROPERTY(kv::TileItem resumeItem READ resumeItem NOTIFY changed FINAL)
    Q_PROPERTY(QString resumeLabel READ resumeLabel NOTIFY changed FINAL)

public:
    enum Role { LabelRole = Qt::UserRole + 1, WordRole, CountRole, CountTextRole, TabRole, SelectedRole };

    explicit IndexHomeModel(QObject *parent = nullptr);

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double wordSize() const;
    double countSize() const { return wordSize() > 50 ? 20 : 15; }
    int selection() const { return m_selection; }
    int continueRow() const { return indexhome::continueRow; }
    bool inlineOpen() const { return m_inlineOpen; }
    QString heading() const { return m_heading; }
    QString emptyText() const { return m_emptyText; }
    QString icon() const { return m_icon; }
    QUrl poster() const { return m_poster; }
    bool hasPoster() const { return !m_poster.isEmpty(); }
    IndexItemsModel *panelItems() const { return m_panelItems; }
    IndexItemsModel *inlineItems() const { return m_inlineItems; }
    bool hasResume() const { return bool(m_resume); }
    TileItem resumeItem() const { return TileItem(m_resume); }
    QString resumeLabel() const;

    // The label of row i ("" outside the list).
    QString label(int i) const;

    // A word gained the focus: the selection moves to it.
    Q_INVOKABLE void focusEntry(int i);
    // Runs word i; gives the tab to switch to, or -1 when the word does its work here.
    Q_INVOKABLE int activate(int i);
    // Opens a title of the inline list / the most recent title (no queue).
    Q_INVOKABLE void openInline(int row);
    Q_INVOKABLE void resume();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();

private:
    AppState *app() const;
    SettingsState *settings() const;
    void follow();
    void rebuild();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;

    bool m_wide = true;
    double m_windowWidth = 0;
    std::optional<int> m_stored;
    bool m_inlineOpen = false;

    QList<indexhome::Entry> m_rows;
    int m_selection = 0;
    QString m_heading;
    QString m_emptyText;
    QString m_icon;
    QUrl m_poster;
    MediaItemPtr m_resume;
    IndexItemsModel *m_panelItems;
    IndexItemsModel *m_inlineItems;
};

} // namespace kv
