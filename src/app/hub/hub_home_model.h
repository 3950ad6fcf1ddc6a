#pragma once
// The hub home's view-model: the greeting by the local hour, the board of coloured tiles that lead
// to the other tabs (which tiles there are, wide or narrow, their counts and texts) and the one
// shelf below them ("Continue watching" with the recents, else "Live now" with the first 20 live
// channels), as a ShelfModel over the shared items.
//
// Everything is worked out when the home is built: on a change of the application state, of the
// settings (the anime tab may come or go) and of the width; never on a timer.
//
// The tiles, wide (a row of four columns 3 : 2 : 2 : 1): Live TV; Movies over Series; Guide over
// Favorites; Search, Anime (only while the anime tab is offered) and Settings stacked. Narrow,
// stacked: Live TV; Movies and Series; Guide and Favorites; Anime (when offered); no Search and no
// Settings. A subtitle made of a number and a word, and the extra line, are shown as written; the
// titles and the other subtitles are translated when shown.
#include "home/home_model.h"
#include "tiles/tile_item.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class SettingsState;

// One tile of the board.
class HubTile {
    Q_GADGET
    QML_VALUE_TYPE(hubTile)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    // The subtitle is an English text to translate (not a number and a word).
    Q_PROPERTY(bool subtitleTr MEMBER subtitleTr FINAL)
    Q_PROPERTY(QString extra MEMBER extra FINAL)
    // The symbol's icon name.
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QColor from MEMBER from FINAL)
    Q_PROPERTY(QColor to MEMBER to FINAL)
    // "big", "compact" or "normal".
    Q_PROPERTY(QString form MEMBER form FINAL)
    // The tab it switches to; -1: it opens the page of the lists.
    Q_PROPERTY(int tab MEMBER tab FINAL)
public:
    QString id;
    QString title;
    QString subtitle;
    bool subtitleTr = false;
    QString extra;
    QString icon;
    QColor from;
    QColor to;
    QString form = QStringLiteral("normal");
    int tab = -1;

    bool operator==(const HubTile &o) const = default;
};

class HubHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode on or a window of at least 800 logical pixels (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // The greeting in English (translated when shown).
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed FINAL)
    // The ids of the tiles on the board, in reading order.
    Q_PROPERTY(QStringList tileIds READ tileIds NOTIFY changed FINAL)
    Q_PROPERTY(bool animeShown READ animeShown NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile liveTile READ liveTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile moviesTile READ moviesTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile seriesTile READ seriesTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile guideTile READ guideTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile favoritesTile READ favoritesTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile searchTile READ searchTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile animeTile READ animeTile NOTIFY changed FINAL)
    Q_PROPERTY(kv::HubTile settingsTile READ settingsTile NOTIFY changed FINAL)
    // The shelf below the board: its English title and its items.
    Q_PROPERTY(QString shelfTitle READ shelfTitle NOTIFY changed FINAL)
    Q_PROPERTY(kv::ShelfModel *shelf READ shelf CONSTANT FINAL)

public:
    explicit HubHomeModel(QObject *parent = nullptr);
    ~HubHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    QString greeting() const { return m_greeting; }
    QStringList tileIds() const { return tileIds(m_wide, m_anime); }
    bool animeShown() const { return m_anime; }
    HubTile liveTile() const { return m_live; }
    HubTile moviesTile() const { return m_movies; }
    HubTile seriesTile() const { return m_series; }
    HubTile guideTile() const { return m_guide; }
    HubTile favoritesTile() const { return m_favorites; }
    HubTile searchTile() const { return m_search; }
    HubTile animeTile() const { return m_animeTile; }
    HubTile settingsTile() const { return m_settingsTile; }
    // A tile by its id ("live", "movies", "series", "guide", "favorites", "search", "anime",
    // "settings"); an empty tile for another id.
    Q_INVOKABLE kv::HubTile tile(const QString &id) const;
    QString shelfTitle() const { return m_shelfTitle; }
    ShelfModel *shelf() const { return m_shelf; }

    // The greeting at a local hour (0 to 23), in English.
    static QString greeting(int hour);
    // The tiles of the board in reading order.
    static QStringList tileIds(bool wide, bool anime);
    // A number and a word, as shown: "12 channels".
    static QString counted(qsizetype n, const QString &word);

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
    bool m_anime = false;
    QString m_greeting;
    HubTile m_live, m_movies, m_series, m_guide, m_favorites, m_search, m_animeTile, m_settingsTile;
    QString m_shelfTitle;
    ShelfModel *m_shelf;
};

} // namespace kv
