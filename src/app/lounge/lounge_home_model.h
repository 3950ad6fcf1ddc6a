#pragma once
// The lounge home's view-model: the channel strip (the live channels of the shown library, or of
// the chosen category, through the shared channel filter) as a list model over the shared
// catalogue, the current channel with its number, name and caption, and the category chips.
//
//   start:        the first build with channels takes the place of the first live channel among
//                 the recently played (by item key); 0 when there is none or the list lacks it
//   pickChip(i):  0 = all categories, i = the category at i - 1; always back to the first channel
//   activate(r):  the current tile opens its channel (the strip as the queue); another becomes current
//   focusRow(r):  TV mode: a tile that gains the focus becomes current
//
// The list is made again only when the library, the category or the filter changes (and, for a
// filter on favourites or guide data, when the state notifies), never per row or per key. The
// caption reads the current channel's short guide from the shared queue: the channel is shown to
// the queue while it is current and hidden when another takes its place or the model goes. The
// caption is worked out again when the answer arrives, when the state or the settings notify and
// when the current channel changes; no timer.
#include "guide/short_guide_queue.h"
#include "library/channel_filter.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;
class SettingsState;

class LoungeHomeModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // The shown library has no live channel at all.
    Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    // "All" (translated) and the names of the live categories.
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged FINAL)
    Q_PROPERTY(int chip READ chip NOTIFY changed FINAL)
    // The current tile; -1 while the strip is empty.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed FINAL)
    Q_PROPERTY(int number READ number NOTIFY changed FINAL)
    // The current channel (not valid without one); told only when it is another channel.
    Q_PROPERTY(kv::TileItem tile READ tile NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    // The preview's spoken label: "Watch" and the name, or "No channel".
    Q_PROPERTY(QString label READ label NOTIFY changed FINAL)
    // "Now: {title}  ·  until {stop}" for the programme on now; "Press OK to watch" without one
    // and while the guide is asked for.
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged FINAL)

public:
    enum Role { NumberRole = OwnRole, CurrentRole, LogoRole };

    explicit LoungeHomeModel(QObject *parent = nullptr);
    ~LoungeHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool empty() const { return m_empty; }
    QStringList chips() const { return m_chips; }
    int chip() const;
    int currentIndex() const { return count() > 0 ? m_current : -1; }
    int number() const { return m_current + 1; }
    TileItem tile() const { return TileItem(currentItem()); }
    QString currentKey() const { return m_currentKey; }
    QString name() const;
    QString label() const;
    QString caption() const { return m_caption; }
    MediaItemPtr currentItem() const;
    // The category chosen now (none: all).
    const std::optional<QString> &category() const { return m_category; }
    // The queue the current channel is shown to (tests).
    ShortGuideQueue *queue() const { return m_queue; }

    Q_INVOKABLE void pickChip(int chip);
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void focusRow(int row);
    // Opens the current channel with the strip as its queue; nothing without one.
    Q_INVOKABLE void open();
    Q_INVOKABLE QString keyAt(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();
    void chipsChanged();
    void currentChanged();
    void captionChanged();
    // Another list (a category, a filter, a library): the strip shows it from its start.
    void replaced();

private:
    AppState *app() const;
    SettingsState *settings() const;
    bool use24h() const;
    void follow();
    void rebuild();
    void setCurrent(int row);
    void showCurrent();
    void readCaption();
    void release();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_links;

    bool m_wide = true;
    std::optional<QString> m_category;
    std::optional<int> m_stored;

    // What the list was made from.
    CatalogPtr m_catalog;
    std::optional<QString> m_listCategory;
    ChannelFilter m_listFilter;
    bool m_listMade = false;
    bool m_empty = true;
    CategoryList m_categories;
    QStringList m_chips;
    int m_current = 0;
    QString m_currentKey;

    QPointer<ShortGuideQueue> m_queue;
    QString m_shownKey;
    QString m_caption;
};

} // namespace kv
