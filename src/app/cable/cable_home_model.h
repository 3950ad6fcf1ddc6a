#pragma once
// The cable home's view-model: the channel list (the live channels of the shown library, or those
// of the chosen category) as a list model over the shared catalogue, the stored channel index and
// the current channel with its number, name, category and clock, the channels beside it, the
// category chips, and the current channel's short guide (on now, next, elapsed share, minutes
// left) asked through the shared queue.
//
//   start:      the first rebuild with channels looks up the first live recent (cable_rules.h)
//   step(d):    one channel up or down, stopping at the ends; nothing on an empty list
//   pickChip:   0 = all channels, i = the category at i - 1; the view goes to channel 1
//   pickNeighbour(i): the current channel opens, another becomes current
//
// Only the current channel's guide is wanted: it is shown to the queue while current and hidden
// when another channel takes its place or the model goes. Clock, elapsed share and minutes left
// are worked out on each rebuild (a change of the state, of the settings, of the language or of
// the model's own choices), not on a timer.
#include "row_list_model.h"
#include "guide/short_guide_queue.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;
class SettingsState;

struct CableNeighbour {
    int index = 0;
    QString name;
    bool current = false;
    bool operator==(const CableNeighbour &o) const = default;
};

// The channels beside the current one, at most five, in ascending order. Roles: `position` (the
// position in the channel list), `number`, `name`, `current`. The same number of rows updates the
// rows in place, so that the tiles (and a focused one) stay.
class CableNeighbours : public kv::RowListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CableHomeModel")
public:
    enum Role { PositionRole = Qt::UserRole + 1, NumberRole, NameRole, CurrentRole };
    using Row = CableNeighbour;
    using RowListModel::RowListModel;

    void setRows(const QList<Row> &rows) { replaceRows(m_rows, rows); }
    const QList<Row> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override { return sizeOf(m_rows, parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> m_rows;
};

class CableHomeModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // Wide form (TV mode, or a window at least 800 wide): the hint asks for OK, not a tap.
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // The shown library has no live channel at all.
    Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    // "ALL" and the upper-cased names of the live categories.
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged FINAL)
    // The chip of the chosen category: 0 for all channels, -1 when the chosen one is gone.
    Q_PROPERTY(int chip READ chip NOTIFY changed FINAL)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed FINAL)
    Q_PROPERTY(int number READ number NOTIFY changed FINAL)
    // The current channel (not valid when the list is empty); changes only with another channel.
    Q_PROPERTY(kv::TileItem tile READ tile NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY currentChanged FINAL)
    // The channel's name in upper case; empty without a channel.
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed FINAL)
    // "{name}  ·  press OK to watch" (wide) or "{name}  ·  tap to watch" with the category name.
    Q_PROPERTY(QString hint READ hint NOTIFY changed FINAL)
    Q_PROPERTY(QString clock READ clock NOTIFY changed FINAL)
    // The picture's spoken label.
    Q_PROPERTY(QString label READ label NOTIFY changed FINAL)
    // The channels beside the current one (CableNeighbours).
    Q_PROPERTY(kv::CableNeighbours *neighbours READ neighbours CONSTANT FINAL)
    // The NOW line: the programme's title and times, "No guide data for this channel" when none
    // runs, empty while the guide is still asked for.
    Q_PROPERTY(QString nowText READ nowText NOTIFY guideChanged FINAL)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY guideChanged FINAL)
    // "{n} min left" while a programme runs, else empty.
    Q_PROPERTY(QString leftText READ leftText NOTIFY guideChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY guideChanged FINAL)
    Q_PROPERTY(QString nextText READ nextText NOTIFY guideChanged FINAL)

public:
    explicit CableHomeModel(QObject *parent = nullptr);
    ~CableHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool empty() const { return m_empty; }
    QStringList chips() const { return m_chips; }
    int chip() const;
    int currentIndex() const { return m_current; }
    int number() const { return m_current + 1; }
    TileItem tile() const { return TileItem(currentItem()); }
    QString currentKey() const { return m_currentKey; }
    QString name() const;
    QString categoryName() const { return m_categoryName; }
    QString hint() const;
    QString clock() const { return m_clock; }
    QString label() const;
    CableNeighbours *neighbours() const { return m_neighbours; }
    QString nowText() const { return m_nowText; }
    bool hasNow() const { return m_hasNow; }
    QString leftText() const { return m_leftText; }
    double progress() const { return m_progress; }
    QString nextText() const { return m_nextText; }

    MediaItemPtr currentItem() const;
    // The category chosen now (none: all channels).
    std::optional<QString> category() const { return m_category; }
    // The guide queue the current channel is shown to (tests).
    ShortGuideQueue *queue() const { return m_queue; }

    Q_INVOKABLE void step(int delta);
    Q_INVOKABLE void swipe(double velocityY);
    Q_INVOKABLE void pickChip(int chip);
    Q_INVOKABLE void pickNeighbour(int index);
    // Opens the current channel in the player, with the channel list as its queue.
    Q_INVOKABLE void open();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();
    // Only when the labels changed (the chips stay, and a focused one with them).
    void chipsChanged();
    void currentChanged();
    void guideChanged();

private:
    AppState *app() const;
    SettingsState *settings() const;
    bool use24h() const;
    void follow();
    void rebuild();
    // Shows the current channel to the queue (and hides the one before), then reads its guide.
    void showCurrent();
    void readGuide();
    void release();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;

    bool m_wide = true;
    std::optional<QString> m_category;
    std::optional<int> m_stored;

    CatalogPtr m_catalog;                  // the library the list was made from
    std::optional<QString> m_listCategory; // ... and the category
    bool m_listMade = false;
    bool m_empty = true;
    QStringList m_chips;
    int m_current = 0;
    QString m_currentKey;
    QString m_categoryName;
    QString m_clock;

    CableNeighbours *m_neighbours;
    QPointer<ShortGuideQueue> m_queue;
    QString m_shownKey;
    QString m_nowText;
    bool m_hasNow = false;
    QString m_leftText;
    double m_progress = 0;
    QString m_nextText;
};

} // namespace kv
