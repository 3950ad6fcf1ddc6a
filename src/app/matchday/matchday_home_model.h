#pragma once
// The matchday home's view-model: the sport events of the loaded guide from now until 04:00 the
// next morning (guide/matchday.h), with the sport tabs above them, the event rows, the selected
// event's channels for the details panel and the channel sheet; without events, the sports
// channels of the library with a word on the guide; without live channels, nothing but a note.
//
//   pickTab(i):     0 = all sport, i = the i-th present sport; the first row becomes the selected one
//   focusRow(i):    in TV mode the focused row becomes the selected one; elsewhere nothing
//   activateRow(i): opens the event's first channel (TV mode, or a single channel), else fills the
//                   sheet's channels and answers true (the view opens the sheet)
//
// The chosen sport outlives its events: while none of its events is listed the tabs show
// "All sport" as active, and the choice holds again once one is. The selected row is clamped to
// the rows shown. Events are worked out again on the minute timer and when the library, the guide
// (a load starting or ending), the favourites or the channel edits change; the labels also follow
// the 24-hour setting and the language.
#include "row_list_model.h"
#include "guide/matchday.h"
#include "tiles/item_rows_model.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;
class SettingsState;

namespace matchday {
// The sports present among the events, in the declared order.
QList<Sport> presentSports(const QList<MatchEvent> &events);
// The chosen sport while it is present, else none (all sport).
std::optional<Sport> activeSport(std::optional<Sport> selected, const QList<Sport> &present);
// The events of the sport (all of them for none), in their order.
QList<MatchEvent> ofSport(const QList<MatchEvent> &events, std::optional<Sport> sport);
// The row held within 0 .. count - 1 (0 without rows).
int clampRow(int row, int count);
// The line under a title: the sport, "  ·  ", the first channel's name and "  +N" for N more.
QString mutedLine(const MatchEvent &event);
// The live channels, in order, whose category name names a sport.
ItemList sportsChannels(const ItemList &live, const CategoryNameOf &categoryName);
// How many sports channels the page lists.
constexpr int shownSportsChannels = 40;
} // namespace matchday

struct MatchdayEvent {
    QString time;
    bool live = false;
    QString title;
    QString line;
    int channels = 0;
    bool current = false;
    bool operator==(const MatchdayEvent &o) const = default;
};

// The rows of the event list. Roles: `time` (the time label), `live`, `title`, `line` (the muted
// line), `label` (the spoken label), `channels` (how many carry it), `current` (the selected row).
// The same number of rows updates them in place, so that the delegates (and a focused one) stay.
class MatchdayEvents : public kv::RowListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MatchdayHomeModel")
public:
    enum Role { TimeRole = Qt::UserRole + 1, LiveRole, TitleRole, LineRole, LabelRole, ChannelsRole, CurrentRole };
    using Row = MatchdayEvent;
    using RowListModel::RowListModel;

    void setRows(const QList<Row> &rows) { replaceRows(m_rows, rows); }
    const QList<Row> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override { return sizeOf(m_rows, parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> m_rows;
};

// A list of channels over the shared items (roles `tile`, `key`, `name`).
class MatchdayChannels : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MatchdayHomeModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    using ItemRowsModel::ItemRowsModel;
    void setItems(const ItemList &items);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QStringList names() const;

Q_SIGNALS:
    void countChanged();
};

class MatchdayHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged FINAL)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged FINAL)
    // "none" (no live channels), "channels" (no events: the sports channels) or "events".
    Q_PROPERTY(QString page READ page NOTIFY changed FINAL)
    // The word on the guide over the sports channels.
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    // "All sport", then the label of each present sport.
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY tabsChanged FINAL)
    Q_PROPERTY(int activeTab READ activeTab NOTIFY changed FINAL)
    Q_PROPERTY(kv::MatchdayEvents *events READ events CONSTANT FINAL)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed FINAL)
    // The event at the current index, for the details panel.
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString panelSport READ panelSport NOTIFY changed FINAL)
    Q_PROPERTY(kv::MatchdayChannels *panelChannels READ panelChannels CONSTANT FINAL)
    // The event whose channels the sheet offers.
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged FINAL)
    Q_PROPERTY(kv::MatchdayChannels *sheetChannels READ sheetChannels CONSTANT FINAL)
    // The first sports channels; all of them are the queue.
    Q_PROPERTY(kv::MatchdayChannels *sportsChannels READ sportsChannels CONSTANT FINAL)

public:
    explicit MatchdayHomeModel(QObject *parent = nullptr);
    ~MatchdayHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    QString page() const { return m_page; }
    QString message() const { return m_message; }
    QStringList tabs() const { return m_tabs; }
    int activeTab() const { return m_activeTab; }
    MatchdayEvents *events() const { return m_rows; }
    int currentIndex() const { return m_current; }
    QString panelTitle() const;
    QString panelSport() const;
    MatchdayChannels *panelChannels() const { return m_panel; }
    QString sheetTitle() const { return m_sheetTitle; }
    MatchdayChannels *sheetChannels() const { return m_sheet; }
    MatchdayChannels *sportsChannels() const { return m_sports; }

    // The events listed (all sports), the shown ones, the chosen and the active sport.
    const QList<MatchEvent> &allEvents() const { return m_all; }
    const QList<MatchEvent> &shownEvents() const { return m_shown; }
    std::optional<Sport> selectedSport() const { return m_selected; }
    std::optional<Sport> activeSport() const { return m_active; }
    // Every sports channel (the queue of the page).
    const ItemList &allSportsChannels() const { return m_sportsAll; }
    const QTimer &refreshTimer() const { return m_timer; }

    Q_INVOKABLE void pickTab(int tab);
    Q_INVOKABLE void focusRow(int row);
    Q_INVOKABLE bool activateRow(int row);
    Q_INVOKABLE void openPanelChannel(int index);
    Q_INVOKABLE void openSheetChannel(int index);
    Q_INVOKABLE void openSportsChannel(int index);
    // After the first frame: asks for the guide (a load starts only when the source has one, none
    // runs and none has succeeded); from then on once more for each other library shown, whose
    // guide the state drops.
    Q_INVOKABLE void requestGuide();
    // What the minute timer does: the events again at the clock's time.
    void tick();

Q_SIGNALS:
    void changed();
    void tabsChanged();
    void sheetChanged();
    void wideChanged();
    void tvChanged();

private:
    AppState *app() const;
    SettingsState *settings() const;
    bool readUse24h() const;
    void follow();
    void stateChanged();
    // The events from the guide at the clock's time, then what is shown.
    void rebuild();
    // What is shown, from the events worked out last.
    void reshow();
    void open(const QList<MediaItemPtr> &channels, int index);
    void askGuide();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_timer;

    bool m_wide = true;
    bool m_tv = false;
    bool m_use24h = true;
    bool m_guideAsked = false;
    const Catalog *m_askedFor = nullptr; // the library the guide was last asked for
    std::optional<Sport> m_selected;
    int m_selectedRow = 0;

    // What the events were worked out from; another value works them out again.
    struct Inputs {
        const Catalog *shown = nullptr;
        bool guideLoaded = false;
        bool guideLoading = false;
        quint64 favorites = 0;
        int edits = 0;
        qint64 minute = 0;
        bool operator==(const Inputs &o) const = default;
    };
    std::optional<Inputs> m_inputs;
    CatalogPtr m_catalog;
    QDateTime m_now;
    bool m_hasLive = false;
    QList<MatchEvent> m_all;
    QList<Sport> m_present;
    std::optional<Sport> m_active;
    QList<MatchEvent> m_shown;
    int m_current = 0;
    QString m_page;
    QString m_message;
    QStringList m_tabs;
    int m_activeTab = 0;
    MatchdayEvents *m_rows;
    MatchdayChannels *m_panel;
    MatchdayChannels *m_sheet;
    QList<MediaItemPtr> m_sheetQueue;
    QString m_sheetTitle;
    MatchdayChannels *m_sports;
    ItemList m_sportsAll;
    const Catalog *m_sportsFrom = nullptr;
    int m_sportsEdits = -1;
};

} // namespace kv
