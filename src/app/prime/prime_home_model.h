#pragma once
// The prime home's view-model: the programme that has the focus in the guide grid below the
// header, and what the header shows of it.
//   - focus(channel, programme): the guide's report of a programme cell that gained the focus.
//     Another channel (by identity) or another programme is stored and the header rebuilt; the
//     same pair again changes nothing.
//   - The header is 48 px high while nothing was focused yet; then 150 px when wide (TV mode or a
//     window of at least 800 px) and 96 px when narrow; the button "Watch channel" only when wide.
//   - Its texts and whether the programme runs now are worked out when it is rebuilt (a new
//     programme, or the 12/24-hour setting changed), never on a timer.
// The time text: "start – stop", then " · N min left" (running), " · starts in N min" (later) or
// " · ended"; from 60 minutes on a duration reads "Hh Mm". Shown as written in every language.
#include "guide_model.h"
#include "models/guide.h"
#include "tiles/tile_item.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class SettingsState;

class PrimeHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode on or a window of at least 800 logical pixels (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged FINAL)
    Q_PROPERTY(int headerHeight READ headerHeight NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool showWatch READ showWatch NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool hasProgramme READ hasProgramme NOTIFY headerChanged FINAL)
    Q_PROPERTY(kv::TileItem channel READ channel NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString channelName READ channelName NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString logo READ logo NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString when READ when NOTIFY headerChanged FINAL)
    Q_PROPERTY(bool live READ live NOTIFY headerChanged FINAL)

public:
    static constexpr int idleHeight = 48;
    static constexpr int wideHeight = 150;
    static constexpr int narrowHeight = 96;

    explicit PrimeHomeModel(QObject *parent = nullptr);
    ~PrimeHomeModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    int headerHeight() const;
    bool showWatch() const { return hasProgramme() && m_wide; }

    bool hasProgramme() const { return bool(m_channel.item()) && m_programme.valid(); }
    TileItem channel() const { return m_channel; }
    QString channelName() const { return m_channel.name(); }
    QString logo() const;
    QString title() const { return m_programme.title(); }
    QString when() const { return m_when; }
    bool live() const { return m_live; }
    const GuideProgramme &programme() const { return m_programme; }

    // How many times the header was rebuilt (tests).
    int rebuilds() const { return m_rebuilds; }

    // A programme cell of the guide grid gained the focus.
    Q_INVOKABLE void focus(const kv::TileItem &channel, const kv::GuideProgramme &programme);
    // "Watch channel": the channel, with the live channels of the shown library as its queue.
    Q_INVOKABLE void watch();

    // The time text of a programme at `nowMs`.
    static QString whenText(const Programme &programme, qint64 nowMs, bool use24h);
    // A length in whole minutes (cut toward zero): "N min" below an hour, else "Hh Mm".
    static QString duration(qint64 ms);

Q_SIGNALS:
    void wideChanged();
    void layoutChanged();
    // The header was rebuilt.
    void headerChanged();

private:
    AppState *app() const;
    SettingsState *settings() const;
    bool use24h() const;
    void follow();
    void rebuild();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QMetaObject::Connection m_settingsChanged;
    bool m_wide = true;
    TileItem m_channel;
    GuideProgramme m_programme;
    QString m_when;
    bool m_live = false;
    bool m_builtWith24h = true;
    int m_rebuilds = 0;
};

} // namespace kv
