#pragma once
// The Tonight home's view-model: one timeline of picks for a chosen day (now, tonight, tomorrow,
// catch-up) from the loaded guide, the recents and the favourites, with the details of the
// selected line and what its buttons do.
//
//   entries:   buildTonight over the live channels shown, kept while a signature of what they
//              depend on stays the same: the guide's identity, the day, the recents and
//              favourites (their change counters, so that a change that keeps the count, such as
//              a new title pushing the oldest out of a full recents list, still counts), the
//              library shown and its number of live channels, and the local minute. So they are
//              built at most once a minute while nothing else changes.
//   lines:     the entries as rows for the timeline (time, title, subtitle, tag, progress ...),
//              rebuilt on every change of the state, of the 24-hour setting, of the width and on
//              the 60-second timer; the same number of lines updates them in place.
//   selection: the selected line, 0 at first and after a change of day; the current line is it
//              clamped to the lines there are (-1 without lines).
//   guide:     after the view's first frame, one guide load without force.
//
// Times come from kv::clock(), so tests can put the home at any instant.
#include "row_list_model.h"
#include "guide/tonight.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

namespace kv {

class AppState;
class SettingsState;

struct TonightLine {
    QString time;
    bool timed = false;
    bool now = false;
    QString title;
    QString subtitle;
    QString tag;
    QString tagStyle;
    double progress = -1;
    QString poster;
    QString spoken;
    bool operator==(const TonightLine &o) const = default;
};

// The lines of the timeline.
class TonightLines : public kv::RowListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TonightHomeModel")
public:
    enum Role {
        TimeRole = Qt::UserRole + 1, // the time label: the start, or "Any time"
        TimedRole,                   // the entry has a programme (larger time text)
        NowRole,                     // a live entry: "NOW" under the time, marker filled
        TitleRole,
        SubtitleRole,
        TagRole,
        TagStyleRole,                // "accent", "accent2" or "plain"
        ProgressRole,                // 0 .. 1 for a live programme, -1 for none
        PosterRole,
        SpokenRole,
    };
    using Row = TonightLine;
    using RowListModel::RowListModel;

    void setRows(const QList<Row> &rows) { replaceRows(m_rows, rows); }
    const QList<Row> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override { return sizeOf(m_rows, parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> m_rows;
};

class TonightHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide: the details panel shows and subtitles give times.
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // "Now", "Tonight", "Tomorrow", "Catch-up" (as written).
    Q_PROPERTY(QStringList days READ days CONSTANT FINAL)
    Q_PROPERTY(int day READ day NOTIFY changed FINAL)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed FINAL)
    // The message shown instead of lines, empty while there are lines.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(kv::TonightLines *lines READ lines CONSTANT FINAL)
    // The current line: the selected one clamped to the lines, -1 without lines.
    Q_PROPERTY(int currentLine READ currentLine NOTIFY changed FINAL)

    // The details of the current line.
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString panelSubtitle READ panelSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString panelDescription READ panelDescription NOTIFY changed FINAL)
    Q_PROPERTY(QString panelReason READ panelReason NOTIFY changed FINAL)
    // "Why it is here. " in bold, then the reason in salmon, as styled text.
    Q_PROPERTY(QString panelReasonRich READ panelReasonRich NOTIFY changed FINAL)
    // "LIVE", or the time label in capitals.
    Q_PROPERTY(QString panelCorner READ panelCorner NOTIFY changed FINAL)
    Q_PROPERTY(QString panelPoster READ panelPoster NOTIFY changed FINAL)
    // "Watch now", "Play" or "Details" (translated), and its icon.
    Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString mainIcon READ mainIcon NOTIFY changed FINAL)
    // "From the start": the line has a programme that the channel can replay.
    Q_PROPERTY(bool fromStartShown READ fromStartShown NOTIFY changed FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed FINAL)
    // "Remove from My List" or "Add to My List" (translated).
    Q_PROPERTY(QString favoriteLabel READ favoriteLabel NOTIFY changed FINAL)

public:
    static constexpr int refreshMs = 60'000;

    explicit TonightHomeModel(QObject *parent = nullptr);
    ~TonightHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    QStringList days() const;
    int day() const { return int(m_day); }
    QString dateLine() const { return m_dateLine; }
    QString emptyText() const { return m_emptyText; }
    int count() const { return int(m_entries.size()); }
    TonightLines *lines() { return &m_lines; }
    int currentLine() const;

    QString panelTitle() const;
    QString panelSubtitle() const;
    QString panelDescription() const;
    QString panelReason() const;
    QString panelReasonRich() const;
    QString panelCorner() const;
    QString panelPoster() const;
    QString mainLabel() const;
    QString mainIcon() const;
    bool fromStartShown() const;
    bool favorite() const { return m_favorite; }
    QString favoriteLabel() const;

    // A day chip: that day, the first line selected.
    Q_INVOKABLE void chooseDay(int day);
    // A line gained the focus: it becomes the selected line.
    Q_INVOKABLE void select(int line);
    // OK or a tap on a line: selects it, then opens it (see openEntry).
    Q_INVOKABLE void activate(int line);
    // A long press on a line: the programme sheet, for a line with a programme.
    Q_INVOKABLE void longPress(int line);
    // The panel's main button: opens the current line without changing the selection.
    Q_INVOKABLE void openCurrent();
    // "From the start": the current line's programme from the channel's archive.
    Q_INVOKABLE void fromStart();
    Q_INVOKABLE void toggleFavorite();
    // The view: one guide load (without force) after the view's window has shown a frame.
    Q_INVOKABLE void attach(QQuickItem *view);

    // For tests.
    const QList<TonightEntry> &entries() const { return m_entries; }
    const QTimer &refreshTimer() const { return m_timer; }
    // How many times the entries were built anew (the signature changed).
    int builds() const { return m_builds; }
    QString signature() const { return m_signature; }
    void rebuild();

    // The date text: weekday, day of the month and month, the names translated.
    static QString dateText(const QDate &date);
    // ", N thing(s) lined up" after the date text (none without entries).
    static QString dateLineFor(const QDate &date, int entries);
    // The tag of an entry of that kind on that day (translated).
    static QString tag(TonightKind kind, TonightDay day);
    static QString tagStyle(TonightKind kind);
    // The line's subtitle, wide (channel, start and stop) or narrow (channel and minutes).
    static QString subtitle(const TonightEntry &entry, bool wide, bool use24h);
    // The elapsed share of a live programme, within 0 .. 1; -1 when it shows no bar.
    static double progress(const TonightEntry &entry, qint64 nowMs);
    // The empty timeline's message (translated).
    static QString emptyTextFor(bool loading, bool hasGuideSource, TonightDay day);

Q_SIGNALS:
    void changed();
    // The view opens the programme sheet (the channel, {title, start, stop, desc}, the queue).
    void programmeSheetRequested(const QString &channelKey, const QVariantMap &programme,
                                 const QStringList &queueKeys);

private:
    AppState *app() const;
    SettingsState *settings() const;
    bool use24h() const;
    void follow();
    const TonightEntry *entryAt(int line) const;
    void open(const TonightEntry &entry);
    void programmeSheet(const TonightEntry &entry);
    ItemList liveShown() const;

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QMetaObject::Connection m_appChanged;
    QMetaObject::Connection m_settingsChanged;
    bool m_builtWith24h = false;
    bool m_guideAsked = false;

    bool m_wide = true;
    TonightDay m_day = TonightDay::tonight;
    int m_selected = 0;
    QTimer m_timer;
    QString m_signature;
    QList<TonightEntry> m_entries;
    int m_builds = 0;

    TonightLines m_lines;
    QString m_dateLine;
    QString m_emptyText;
    bool m_favorite = false;
};

} // namespace kv
