#pragma once
// The bento home's view-model: what its six tiles show and what a tap on each does.
//
//   continue: the first recently played item (resume on), else the first film of the shown
//             library (resume off), else none; its sub-line is "Resume at N min" when a position
//             is saved, else "Series", "Live" or "Movie".
//   live:     the first live channel among the recently played, else the first live channel of
//             the shown library; its number is 1 + its place (by item key) in the shown live list,
//             0 when it is not there.
//   guide:    the first 4 live channels of the shown library when wide, 3 when narrow.
//   library:  the numbers of films, series and live channels of the shown library.
//   my list:  the number of favourites and the names of the first two, or "Nothing saved yet".
//
// Everything is worked out again when the application state notifies, when the form (wide or
// narrow) changes and when the language changes; the live channel's number is looked up again
// only for another library or another channel (a search through up to 100k channels).
//
// tap(tile) opens the tile's item itself and tells the view what else to do: a tab to select
// (0 .. 8), OpenLists (the page "My lists") or Done.
#include "models/media.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class SettingsState;

// The channels of the guide tile: tile, key and name roles.
class BentoGuideChannels : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by BentoHomeModel")
public:
    using ItemRowsModel::ItemRowsModel;
    void set(const ItemList &items) {
        if (!showing(items)) replaceRows(items);
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class BentoHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)

    Q_PROPERTY(bool hasContinue READ hasContinue NOTIFY changed FINAL)
    Q_PROPERTY(bool resume READ resume NOTIFY changed FINAL)
    Q_PROPERTY(kv::TileItem continueItem READ continueItem NOTIFY changed FINAL)
    // "Continue" with the resume flag, "Start with" without (translated).
    Q_PROPERTY(QString continueHeading READ continueHeading NOTIFY changed FINAL)
    Q_PROPERTY(QString continueSub READ continueSub NOTIFY changed FINAL)

    Q_PROPERTY(bool hasLive READ hasLive NOTIFY changed FINAL)
    Q_PROPERTY(kv::TileItem liveItem READ liveItem NOTIFY changed FINAL)
    Q_PROPERTY(int liveNumber READ liveNumber NOTIFY changed FINAL)

    Q_PROPERTY(kv::BentoGuideChannels *guide READ guide CONSTANT FINAL)

    Q_PROPERTY(int movies READ movies NOTIFY changed FINAL)
    Q_PROPERTY(int series READ series NOTIFY changed FINAL)
    Q_PROPERTY(int channels READ channels NOTIFY changed FINAL)

    Q_PROPERTY(int favorites READ favorites NOTIFY changed FINAL)
    Q_PROPERTY(QString favoritesLine READ favoritesLine NOTIFY changed FINAL)
    // The 24-hour setting (the live tile's times follow it).
    Q_PROPERTY(bool use24h READ use24h NOTIFY changed FINAL)

public:
    enum Action { Done = -1, OpenLists = -2 };
    Q_ENUM(Action)

    explicit BentoHomeModel(QObject *parent = nullptr);
    ~BentoHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool hasContinue() const { return bool(m_continue); }
    bool resume() const { return m_resume; }
    TileItem continueItem() const { return TileItem(m_continue); }
    QString continueHeading() const;
    QString continueSub() const { return m_continueSub; }
    bool hasLive() const { return bool(m_live); }
    TileItem liveItem() const { return TileItem(m_live); }
    int liveNumber() const { return m_liveNumber; }
    BentoGuideChannels *guide() const { return m_guide; }
    int movies() const { return m_movies; }
    int series() const { return m_series; }
    int channels() const { return m_channels; }
    int favorites() const { return m_favorites; }
    QString favoritesLine() const { return m_favoritesLine; }
    bool use24h() const;

    // A tap on the tile "continue", "live", "search", "library", "mylist" or "guide": opens the
    // tile's item, or gives the tab to select or OpenLists; Done when nothing else is to be done.
    Q_INVOKABLE int tap(const QString &tile);
    // "Next {time}  {title}" with the time of `startMs` in 24-hour or 12-hour form.
    Q_INVOKABLE QString nextLine(double startMs, const QString &title, bool use24h) const;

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
    QList<QMetaObject::Connection> m_links;

    bool m_wide = true;
    MediaItemPtr m_continue;
    bool m_resume = false;
    QString m_continueSub;
    MediaItemPtr m_live;
    int m_liveNumber = 0;
    CatalogPtr m_numberedIn;  // the library and channel key the number was looked up for
    QString m_numberedKey;
    ItemList m_shownLive;     // the queue of the live tile
    BentoGuideChannels *m_guide;
    int m_movies = 0;
    int m_series = 0;
    int m_channels = 0;
    int m_favorites = 0;
    QString m_favoritesLine;
};

} // namespace kv
