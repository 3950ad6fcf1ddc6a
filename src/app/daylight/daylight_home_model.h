#pragma once
// The daylight home's view-model: the featured title with what its card shows (the eyebrow, the
// kind and rating line, the plot when wide, the poster, the favourite mark) and the live-now strip
// of the first 20 live channels as a list model over the shared items, whose cards show the running
// programme and its progress from the application state's shared short-guide queue. The shelves
// below come from HomeModel { home: "daylight" }.
//
//   featured:  the first recently watched item (offered for resuming), else the first film of the
//              shown library, else its first live channel, else none
//   card text: the running programme's title; "Live" while the guide is asked for, when it failed
//              or when nothing runs
//   progress:  whole seconds since the programme started over its length in whole seconds (a
//              length of 0 counts as 1), held within 0 to 1; 0 when nothing runs
//
// Only the cards on screen are shown to the queue (the view tells the range); every card shown is
// hidden again when it leaves the screen, when the strip gets other channels and when the model
// goes. Texts and progress are worked out again when the state notifies or an answer arrives,
// never on a timer.
#include "guide/short_guide_queue.h"
#include "home/home_rows.h"
#include "state/followed_app.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;

namespace daylight {

// How many live channels the strip shows.
constexpr int kStripChannels = 20;

// The first entry running at `nowMs`.
std::optional<EpgEntry> running(const QList<EpgEntry> &entries, qint64 nowMs);
double progress(const EpgEntry &entry, qint64 nowMs);

} // namespace daylight

// The live-now strip. Roles beside the tile, key and name: `logo` (the channel's picture, empty
// for none), `nowTitle` and `progress`.
class DaylightLiveStrip : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DaylightHomeModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { LogoRole = OwnRole, NowTitleRole, ProgressRole };

    explicit DaylightLiveStrip(QObject *parent = nullptr);
    ~DaylightLiveStrip() override;

    // The channels to show, and the queue their guides come from (none: every card reads "Live").
    void setChannels(const ItemList &channels);
    void setQueue(ShortGuideQueue *queue);
    // The texts and progress of every card worked out again (the clock moved on).
    void renew();

    // The cards first..last are on screen (an empty range when last < first).
    Q_INVOKABLE void setCardsOnScreen(int first, int last);
    // OK or a tap on a card: its channel, with the strip's channels as the queue.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE QString keyAt(int row) const;

    // The keys shown to the queue now (tests).
    QSet<QString> shownToQueue() const;
    QString nowTitle(int row) const;
    double progressAt(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void syncOnScreen();
    void hideAll();
    void answered(const QString &key);

    QPointer<ShortGuideQueue> m_queue;
    QMetaObject::Connection m_readyLink;
    int m_first = 0;
    int m_last = -1;
    QHash<QString, MediaItemPtr> m_shown; // key -> channel, as told to the queue
};

class DaylightHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode on or a window of at least 800 logical pixels (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged FINAL)
    Q_PROPERTY(bool hasFeature READ hasFeature NOTIFY featureChanged FINAL)
    // The featured item (not valid when there is none).
    Q_PROPERTY(kv::TileItem feature READ feature NOTIFY featureChanged FINAL)
    // It came from the recently watched list.
    Q_PROPERTY(bool resume READ resume NOTIFY featureChanged FINAL)
    // The eyebrow in English (the Eyebrow translates it).
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY featureChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY featureChanged FINAL)
    Q_PROPERTY(QString info READ info NOTIFY featureChanged FINAL)
    // The plot, shown only when wide; empty otherwise or without one.
    Q_PROPERTY(QString plot READ plot NOTIFY featureChanged FINAL)
    // The poster over the gradient: empty for a live channel or an item without one.
    Q_PROPERTY(QUrl poster READ poster NOTIFY featureChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged FINAL)
    Q_PROPERTY(kv::DaylightLiveStrip *live READ live CONSTANT FINAL)

public:
    explicit DaylightHomeModel(QObject *parent = nullptr);
    ~DaylightHomeModel() override;

    // The state it reads (by default the application's).
    void setAppState(AppState *app);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool hasFeature() const { return bool(m_feature.item); }
    TileItem feature() const { return TileItem(m_feature.item); }
    bool resume() const { return m_feature.resume; }
    QString eyebrow() const;
    QString name() const { return m_feature.item ? m_feature.item->name : QString(); }
    QString info() const;
    QString plot() const;
    QUrl poster() const;
    bool favorite() const { return m_favorite; }
    DaylightLiveStrip *live() const { return m_live; }

    // "Play": the featured item alone.
    Q_INVOKABLE void play();
    // "My list" / "In My list".
    Q_INVOKABLE void toggleFavorite();

Q_SIGNALS:
    void wideChanged();
    void featureChanged();
    void favoriteChanged();

private:
    void rebuild();

    FollowedApp m_app;
    bool m_wide = true;
    FeaturedPick m_feature;
    CatalogPtr m_catalog;
    bool m_favorite = false;
    DaylightLiveStrip *m_live;
};

} // namespace kv
