#pragma once
// The "Source & library" page of the settings: the provider in use with the size of its library,
// the provider account, reloading the library or the guide, the live-channel check with its
// results, and the saved sources (main source, extra sources in the same library, a password
// still needed on this device, removal). Every text and every enabled state of the page is worked
// out here from the application state and the settings; the page keeps nothing of its own and
// follows their notifications.
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace sourcepage {

// Whether a saved source can be used on this device: an Xtream source needs its password, an M3U
// address must not hold a blanked password (passwords never travel through sync), the demo
// always can.
bool usable(const Source &source);

} // namespace sourcepage

class SourcePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)

    // The current-source tile: its title and its two subtitle lines.
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed FINAL)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString currentType READ currentType NOTIFY changed FINAL)
    Q_PROPERTY(QString currentCounts READ currentCounts NOTIFY changed FINAL)
    // The provider account tile (only for a library loaded through an Xtream client that told
    // its account): the lines joined by line breaks, and whether the shield is drawn in accent2.
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed FINAL)
    Q_PROPERTY(QString accountText READ accountText NOTIFY changed FINAL)
    Q_PROPERTY(bool accountWarn READ accountWarn NOTIFY changed FINAL)
    // Reload TV guide.
    Q_PROPERTY(bool hasGuide READ hasGuide NOTIFY changed FINAL)
    Q_PROPERTY(QString guideSubtitle READ guideSubtitle NOTIFY changed FINAL)
    // The live check: while it runs, its title, progress (0..1) and the offline line; otherwise
    // the check row's title, subtitle and whether it can run.
    Q_PROPERTY(bool checking READ checking NOTIFY changed FINAL)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(QString progressOffline READ progressOffline NOTIFY changed FINAL)
    Q_PROPERTY(QString checkTitle READ checkTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString checkSubtitle READ checkSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed FINAL)
    // Hide offline channels: the setting, the subtitle, and whether toggling does anything.
    Q_PROPERTY(bool hideDead READ hideDead NOTIFY changed FINAL)
    Q_PROPERTY(QString hideDeadSubtitle READ hideDeadSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(bool hasDead READ hasDead NOTIFY changed FINAL)
    Q_PROPERTY(bool showForget READ showForget NOTIFY changed FINAL)
    // The saved sources, in saved order: one map each with name, subtitle, current, usable,
    // extra (in the extra set), showSwitch, lines (2 or 3).
    Q_PROPERTY(QVariantList sources READ sources NOTIFY changed FINAL)
    Q_PROPERTY(bool showHelp READ showHelp NOTIFY changed FINAL)

public:
    explicit SourcePageModel(QObject *parent = nullptr);

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);

    bool hasCurrent() const;
    QString currentTitle() const;
    QString currentType() const;
    QString currentCounts() const;
    bool hasAccount() const;
    QString accountText() const;
    bool accountWarn() const;
    bool hasGuide() const;
    QString guideSubtitle() const;
    bool checking() const;
    QString progressTitle() const;
    double progress() const;
    QString progressOffline() const;
    QString checkTitle() const;
    QString checkSubtitle() const;
    bool canCheck() const;
    bool hideDead() const;
    QString hideDeadSubtitle() const;
    bool hasDead() const;
    bool showForget() const;
    QVariantList sources() const;
    bool showHelp() const;

    // Reload library: the current source loads again in the foreground.
    Q_INVOKABLE void reload();
    // Reload TV guide: starts a forced guide load without waiting; gives the message to show
    // ("" when there is no guide to load).
    Q_INVOKABLE QString reloadGuide();
    Q_INVOKABLE void checkLive();
    Q_INVOKABLE void stopCheck();
    Q_INVOKABLE void forgetCheck();
    // Toggling does nothing while no channel is marked offline.
    Q_INVOKABLE void setHideDead(bool on);
    // A tap on a saved source: "password" when its password must be asked for first, else ""
    // (a usable source other than the current one becomes the main source).
    Q_INVOKABLE QString tapSource(const QString &name);
    Q_INVOKABLE void setExtra(const QString &name, bool on);
    // After the question: removes the saved source, its password and its place in the extras.
    Q_INVOKABLE void remove(const QString &name);
    // The password typed for a saved source; an empty text changes nothing.
    Q_INVOKABLE void setPassword(const QString &name, const QString &password);
    // Add another source: leaves the current source, so that the setup screen shows.
    Q_INVOKABLE void addAnother();
    // "Remove "{name}"?"
    Q_INVOKABLE QString removeTitle(const QString &name) const;
    // "Password for "{name}""
    Q_INVOKABLE QString passwordTitle(const QString &name) const;

Q_SIGNALS:
    void changed();

private:
    const Source *find(const QString &name) const;
    // The library came through an Xtream client (an Xtream source, or an M3U link served by the
    // provider's Xtream interface).
    bool throughXtream() const;
    int deadCount() const;

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_appConn, m_settingsConn;
};

} // namespace kv
