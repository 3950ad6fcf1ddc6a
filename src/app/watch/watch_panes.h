#pragma once
// What the watch page's panes show around the video, worked out from the page's session and the
// application state: for a film or an episode the heading, the facts line, the action buttons'
// states, the description with its cut, genres and credits (main pane) and the season's episodes
// and the related titles (side pane); for a live channel its header, the now and next card and
// the channel list around it. Everything is worked out again when the session changes what plays,
// its details or guide arrive, a live tick passes, and whenever the application state notifies.
// The panes' actions go back to the session (play another episode, title or channel) or to the
// application state (My list, watched marks).
#include "models/media.h"
#include "models/tmdb_models.h"
#include "sources/xtream_parse.h"
#include "state/followed_app.h"
#include "state/settings_state.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace kv {

class AppState;
class SettingsState;
class WatchSession;

// The channels listed beside a live channel (at most 100 around the current one), as a list that
// keeps its rows while the current channel moves within the window. Roles: key, number (position
// in the whole list + 1), name, logo, category, current.
class WatchChannelRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the watch page's panes")
public:
    enum Role { KeyRole = Qt::UserRole + 1, NumberRole, NameRole, LogoRole, CategoryRole, CurrentRole };
    struct Row {
        QString key;
        int number = 0;
        QString name;
        QString logo;
        QString category;
        bool current = false;
        bool operator==(const Row &) const = default;
    };
    using QAbstractListModel::QAbstractListModel;

    void set(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> m_rows;
};

class WatchPanes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the watch page's route")

    // --- Film or episode: main pane ---
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    // The episode line ("S1 · E2 · Title") under the title; empty for a film.
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed FINAL)
    // The known facts joined by "  ·  "; empty when none is known.
    Q_PROPERTY(QString facts READ facts NOTIFY changed FINAL)
    // The subject (the series for an episode, else the current item).
    Q_PROPERTY(QString subjectKey READ subjectKey NOTIFY changed FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed FINAL)
    Q_PROPERTY(bool watched READ watched NOTIFY changed FINAL)
    Q_PROPERTY(bool inCollection READ inCollection NOTIFY changed FINAL)
    // Other copies of a film: [{key, label}] (none for an episode).
    Q_PROPERTY(QVariantList copies READ copies NOTIFY changed FINAL)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY changed FINAL)
    // The description; empty with `placeholder` for the "no description" text.
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(bool placeholder READ placeholder NOTIFY changed FINAL)
    // 0: the whole text, else the lines it is cut to.
    Q_PROPERTY(int descriptionLines READ descriptionLines NOTIFY changed FINAL)
    // "none", "more" ("Show more") or "less" ("Show less").
    Q_PROPERTY(QString moreButton READ moreButton NOTIFY changed FINAL)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed FINAL)
    // "Directed by A, B" or empty.
    Q_PROPERTY(QString directors READ directors NOTIFY changed FINAL)
    // The first six cast names joined by ", ", or empty.
    Q_PROPERTY(QString castLine READ castLine NOTIFY changed FINAL)
    // --- Film or episode: side pane ---
    // "Season n" for each season when there are two or more, else empty (no picker).
    Q_PROPERTY(QStringList seasonLabels READ seasonLabels NOTIFY changed FINAL)
    Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY changed FINAL)
    // The shown season's episodes: [{key, number, title ("3. Name"), facts, image, current,
    // watched, progress (-1: none)}].
    Q_PROPERTY(QVariantList episodes READ episodes NOTIFY changed FINAL)
    // Related titles: [{key, name, line, poster, watched, progress (-1: none), series}].
    Q_PROPERTY(QVariantList related READ related NOTIFY changed FINAL)
    // --- Live channel ---
    Q_PROPERTY(QString channelName READ channelName NOTIFY changed FINAL)
    Q_PROPERTY(QString logo READ logo NOTIFY changed FINAL)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed FINAL)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY changed FINAL)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString nowTimes READ nowTimes NOTIFY changed FINAL)
    Q_PROPERTY(double nowProgress READ nowProgress NOTIFY changed FINAL)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed FINAL)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString nextTimes READ nextTimes NOTIFY changed FINAL)
    // Fewer than two channels: the list shows "Nothing else in this category.".
    Q_PROPERTY(bool channelList READ channelList NOTIFY changed FINAL)
    Q_PROPERTY(kv::WatchChannelRows *channels READ channels CONSTANT FINAL)

public:
    // The clock the now and next card reads (tests set their own).
    using Clock = std::function<QDateTime()>;

    WatchPanes(AppState *app, SettingsState *settings, WatchSession *session, QObject *parent = nullptr);

    void setClock(Clock clock);
    // Details used in place of the session's (tests); none given: the session's.
    void setInfo(std::optional<std::optional<TmdbInfo>> info);
    // Guide entries used in place of the session's (tests); none given: the session's.
    void setGuide(std::optional<QList<EpgEntry>> guide);

    QString title() const { return m_title; }
    QString secondLine() const { return m_secondLine; }
    QString facts() const { return m_facts; }
    QString subjectKey() const { return m_subjectKey; }
    bool favorite() const { return m_favorite; }
    bool watched() const { return m_watched; }
    bool inCollection() const { return m_inCollection; }
    QVariantList copies() const { return m_copies; }
    bool hasTrailer() const { return !m_trailer.isEmpty(); }
    QString description() const { return m_description; }
    bool placeholder() const { return m_placeholder; }
    int descriptionLines() const { return m_descriptionLines; }
    QString moreButton() const { return m_moreButton; }
    QStringList genres() const { return m_genres; }
    QString directors() const { return m_directors; }
    QString castLine() const { return m_castLine; }
    QStringList seasonLabels() const { return m_seasonLabels; }
    int seasonIndex() const { return m_seasonIndex; }
    QVariantList episodes() const { return m_episodeRows; }
    QVariantList related() const { return m_related; }
    QString channelName() const { return m_channelName; }
    QString logo() const { return m_logo; }
    QString categoryName() const { return m_categoryName; }
    bool hasNow() const { return m_hasNow; }
    QString nowTitle() const { return m_nowTitle; }
    QString nowTimes() const { return m_nowTimes; }
    double nowProgress() const { return m_nowProgress; }
    bool hasNext() const { return m_hasNext; }
    QString nextTitle() const { return m_nextTitle; }
    QString nextTimes() const { return m_nextTimes; }
    bool channelList() const { return m_channelList; }
    kv::WatchChannelRows *channels() { return &m_channels; }

    // --- Actions ---
    // My list of the subject (the channel on a live page).
    Q_INVOKABLE void toggleFavorite();
    // The current item's watched mark, turned.
    Q_INVOKABLE void toggleWatched();
    // Opens the trailer in the system browser.
    Q_INVOKABLE void openTrailer();
    // The season picker's entry (its place in seasonLabels).
    Q_INVOKABLE void chooseSeason(int index);
    // An episode of the list, a copy of "Other copies", a channel of the list: plays it in the page.
    Q_INVOKABLE void playEpisode(const QString &key);
    Q_INVOKABLE void playCopy(const QString &key);
    Q_INVOKABLE void tuneTo(const QString &key);
    // A related title: a film plays in the page; a series opens its page.
    Q_INVOKABLE void openRelated(const QString &key);
    // Works everything out again (after the collections sheet, whose changes do not notify).
    Q_INVOKABLE void refresh() { rebuild(); }

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void rebuildTitle(AppState *app);
    void rebuildLive(AppState *app);
    const std::optional<TmdbInfo> &info() const;
    // The series when there is one, else the current item.
    MediaItem subject() const;
    MediaItemPtr findItem(const QString &key) const;

    FollowedApp m_app;
    std::optional<std::optional<TmdbInfo>> m_infoOverride;
    std::optional<QList<EpgEntry>> m_guideOverride;
    QPointer<SettingsState> m_settings;
    QPointer<WatchSession> m_session;
    Clock m_clock;

    QString m_title, m_secondLine, m_facts, m_subjectKey;
    bool m_favorite = false, m_watched = false, m_inCollection = false;
    QVariantList m_copies;
    QString m_trailer;
    QString m_description;
    bool m_placeholder = true;
    int m_descriptionLines = 0;
    QString m_moreButton = QStringLiteral("none");
    QStringList m_genres;
    QString m_directors, m_castLine;
    QStringList m_seasonLabels;
    int m_seasonIndex = -1;
    QVariantList m_episodeRows, m_related;
    QString m_channelName, m_logo, m_categoryName;
    bool m_hasNow = false, m_hasNext = false;
    QString m_nowTitle, m_nowTimes, m_nextTitle, m_nextTimes;
    double m_nowProgress = 0;
    bool m_channelList = false;
    WatchChannelRows m_channels;
};

} // namespace kv
