#pragma once
// The free playlists picker: four tabs of public playlists (categories, countries, languages and
// two more), the lists the chosen tab shows (the countries filtered by name), and the selection,
// which spans every tab and keeps the order in which lists were ticked. Adding turns the
// selection into one playlist source with one address per line.
#include "sources/free_playlists.h"
#include "state/app_state.h"
#include "util/task_scope.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class FreePlaylistsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY appChanged FINAL)
    // The tab labels in English: "Categories", "Countries", "Languages", "More".
    Q_PROPERTY(QStringList tabs READ tabs CONSTANT FINAL)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
    // The name filter of the Countries tab.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool searchable READ searchable NOTIFY tabChanged FINAL)
    // False while the Countries tab waits for the country lists.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged FINAL)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool allShownSelected READ allShownSelected NOTIFY selectionChanged FINAL)
    // "Select all <n> shown" or "Clear all <n> shown" (as written).
    Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY selectionChanged FINAL)
    // The bottom bar: the count text ("" when nothing is selected) and the button's label, empty
    // for "Add" (translated by the screen).
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY selectionChanged FINAL)
    // A big list or more than 12 lists: adding asks first.
    Q_PROPERTY(bool needsConfirm READ needsConfirm NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY selectionChanged FINAL)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, DescriptionRole, CheckedRole };
    // More than this many lists ask before adding.
    static constexpr int kQuietMax = 12;

    explicit FreePlaylistsModel(QObject *parent = nullptr);
    ~FreePlaylistsModel() override { m_scope.disarm(); }

    // The two lists of the "More" tab: the Free-TV playlist and the whole iptv-org directory.
    static QList<FreeList> moreLists();

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    QStringList tabs() const;
    int tab() const { return m_tab; }
    void setTab(int tab);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    bool searchable() const { return m_tab == 1; }
    bool ready() const { return m_tab != 1 || m_countries.has_value(); }
    int shownCount() const { return int(m_shown.size()); }
    int selectedCount() const { return int(m_selection.size()); }
    bool allShownSelected() const;
    QString selectAllLabel() const;
    QString selectionText() const;
    QString addLabel() const;
    bool needsConfirm() const;
    QString confirmText() const;
    const QList<FreeList> &selection() const { return m_selection; }
    const QList<FreeList> &shown() const { return m_shown; }

    // Ticks or unticks the shown list at `row`; a ticked list goes to the end of the selection.
    Q_INVOKABLE void toggle(int row);
    // Ticks every shown list not yet selected (in display order), or, when all are, unticks them.
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void clear();
    // The source the selection makes: named by freeSourceName, type m3u, the addresses one per line.
    Source source() const;
    Q_INVOKABLE QString sourceName() const { return freeSourceName(m_selection); }
    // Adds that source through the application state (not awaited); gives its name.
    Q_INVOKABLE QString add();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appChanged();
    void tabChanged();
    void filterChanged();
    void readyChanged();
    void selectionChanged();

private:
    QList<FreeList> listsOfTab() const;
    void reshow();
    bool isSelected(const QString &id) const;
    QCoro::Task<> fetchCountries();

    QPointer<AppState> m_app;
    int m_tab = 0;
    QString m_filter;
    std::optional<QList<FreeList>> m_countries;
    bool m_fetching = false;
    QList<FreeList> m_shown;
    QList<FreeList> m_selection;
    TaskScope m_scope;
};

} // namespace kv
