#pragma once
// The About page's rules: the version information (loaded once, asynchronously), the website and
// downloads page, the playback log, the diagnostics text copied for support requests and the list
// of open-source components with their licences.
#include "models/media.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "system/app_info.h"
#include "util/json.h"
#include "util/task_scope.h"

#include <QObject>
#include <QQuickTextDocument>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace kv {

namespace about {

// Everything the diagnostics text is made of.
struct DiagnosticsFacts {
    QString version;
    QString buildNumber;
    QString platform;                  // "Linux"
    std::optional<SourceType> source;  // the current source's type; none without one
    bool xtreamApi = false;            // the current source is served through the Xtream interface
    CatalogPtr catalog;                // the full catalogue, before any view filtering
    bool guide = false;                // the current sources have a guide address
    std::optional<QString> guideError; // the last guide load's error
    QString layout;                    // the chosen layout's key
    bool tv = false;                   // TV mode in force
    QString videoOutput;
    bool livePreview = true;
    QStringList performance;           // the lines of the performance log
    Json settings = Json::object();    // the settings table as SettingsState::toMap gives it

    // Read from the application and the settings (app may be null: no source).
    static DiagnosticsFacts gather(const AppState *app, const SettingsState &settings, const QString &version,
                                   const QString &buildNumber);
};

// The name of the platform the application runs on, as the diagnostics give it.
QString platformName();

// The diagnostics text: lines joined by a line feed, without a final one; nothing translated.
// The settings line leaves out the custom shaders and the user agent and cuts the companion
// address down to its scheme and host.
QString diagnosticsText(const DiagnosticsFacts &facts);

// The settings as the diagnostics show them (see diagnosticsText).
Json diagnosticSettings(Json settings);

// "<version> (build <number>)".
QString versionLine(const QString &version, const QString &buildNumber);

// The components the application is built on: {name, licence, use}, in the order shown.
QVariantList components();

} // namespace about

class AboutPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY stateChanged FINAL)
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY stateChanged FINAL)
    // False until the version information has arrived.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)
    // "0.3.0b50 (build 50)"; "…" while the version information loads.
    Q_PROPERTY(QString versionText READ versionText NOTIFY loadedChanged FINAL)
    // The version text alone (the update check's and the licences' version).
    Q_PROPERTY(QString version READ version NOTIFY loadedChanged FINAL)
    Q_PROPERTY(QVariantList components READ components CONSTANT FINAL)

public:
    using VersionSource = std::function<QCoro::Task<AppVersionInfo>()>;

    explicit AboutPageModel(QObject *parent = nullptr);
    ~AboutPageModel() override;

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    bool loaded() const { return m_info.has_value(); }
    QString versionText() const;
    QString version() const { return m_info ? m_info->version : QString(); }
    QVariantList components() const { return about::components(); }

    // Tests: where the version information of the pages made from now on comes from; an empty
    // function brings back AppVersionInfo::load.
    static void setVersionSource(VersionSource source);

    // Asks for the version information once (later calls do nothing).
    Q_INVOKABLE void load();
    // The diagnostics text of the present state; empty before the version information arrived.
    Q_INVOKABLE QString diagnostics() const;
    // Copies the diagnostics to the clipboard; false when there is nothing to copy yet.
    Q_INVOKABLE bool copyDiagnostics() const;
    // The playback log (the crash journal's last session); empty when there is none or it is blank.
    Q_INVOKABLE static QString playbackLog();
    Q_INVOKABLE static void copyText(const QString &text);
    // Spaces the lines of a text item's document to `factor` times their height.
    Q_INVOKABLE static void spaceLines(QQuickTextDocument *document, double factor);
    // The project's website and its downloads page, in the default browser.
    Q_INVOKABLE static bool openWebsite();
    Q_INVOKABLE static bool openDownloads();

Q_SIGNALS:
    void stateChanged();
    void loadedChanged();

private:
    QCoro::Task<> run();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    std::optional<AppVersionInfo> m_info;
    bool m_requested = false;
    TaskScope m_scope;
};

} // namespace kv
