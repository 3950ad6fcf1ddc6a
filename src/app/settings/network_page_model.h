#pragma once
// The Network & metadata page of the settings: the User-Agent sent to providers (a named player's
// or the user's own), the connection test against the current provider, the TMDB key, the
// OpenSubtitles key and account, and the poster look-up. The page keeps nothing of its own: every
// change goes to the settings at once (the keys and the password to the keychain, through them).
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/task_scope.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

namespace networkpage {

struct NamedAgent {
    QString name;
    QString agent;
};

// The players whose User-Agent the page offers, in order (VLC, Chrome).
const QList<NamedAgent> &namedAgents();
// The row's value for a stored User-Agent: "" when empty, a named agent's name when its string is
// stored, else "custom".
QString agentChoice(const QString &userAgent);
// The row's options [{value, label}] while `choice` is in force: "" Default, the named agents,
// then "custom", labelled "Custom" while it is the value in force and "Custom…" otherwise.
QVariantList agentOptions(const QString &choice);
// What the custom User-Agent field starts with: the stored text, or nothing for a named agent's.
QString customAgentStart(const QString &userAgent);
// The address the connection test checks: the source's address (its first line when it holds
// several), or nullopt when there is no source or the address names no host.
std::optional<QString> testAddress(const std::optional<Source> &source);
// TMDB's page where a user makes an API key.
QUrl keyPage();

} // namespace networkpage

// One connection report, run on the shared client. It lives on after its dialog closes only as
// long as a copy asked for meanwhile waits for it.
class ConnectionTest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the network page")
    Q_PROPERTY(bool ready READ ready NOTIFY changed FINAL)
    Q_PROPERTY(QString report READ report NOTIFY changed FINAL)
    Q_PROPERTY(bool copyPending READ copyPending NOTIFY changed FINAL)

public:
    explicit ConnectionTest(QObject *parent = nullptr);
    ~ConnectionTest() override { m_scope.disarm(); }

    void start(const QString &address);
    bool ready() const { return m_ready; }
    QString report() const { return m_report; }
    bool copyPending() const { return m_copyPending; }

    // Puts the report on the clipboard, now or as soon as it is ready; `copied` follows unless the
    // dialog was closed meanwhile.
    Q_INVOKABLE void copy();
    // The dialog is gone: the report will not be shown; the test goes once it ended and any
    // copy asked for was made.
    Q_INVOKABLE void release();

Q_SIGNALS:
    void changed();
    void copied();

private:
    QCoro::Task<> run(QString address);
    void putOnClipboard();

    bool m_ready = false;
    bool m_copyPending = false;
    bool m_released = false;
    QString m_report;
    TaskScope m_scope;
};

class NetworkPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    Q_PROPERTY(QString userAgent READ userAgent NOTIFY changed FINAL)
    Q_PROPERTY(QString agentChoice READ agentChoice NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList agentOptions READ agentOptions NOTIFY changed FINAL)
    Q_PROPERTY(QString customAgentStart READ customAgentStart NOTIFY changed FINAL)
    Q_PROPERTY(QString tmdbKey READ tmdbKey NOTIFY changed FINAL)
    Q_PROPERTY(bool hasTmdbKey READ hasTmdbKey NOTIFY changed FINAL)
    Q_PROPERTY(QString osKey READ osKey NOTIFY changed FINAL)
    Q_PROPERTY(QString osUser READ osUser NOTIFY changed FINAL)
    Q_PROPERTY(QString osPass READ osPass NOTIFY changed FINAL)
    Q_PROPERTY(bool hasOsKey READ hasOsKey NOTIFY changed FINAL)
    Q_PROPERTY(bool realPosters READ realPosters NOTIFY changed FINAL)
    // The subtitles of the rows that depend on the keys (English; the page translates them).
    Q_PROPERTY(QString tmdbSubtitle READ tmdbSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString osSubtitle READ osSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString postersSubtitle READ postersSubtitle NOTIFY changed FINAL)

public:
    explicit NetworkPageModel(QObject *parent = nullptr);

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    AppState *app() const { return m_app; }
    void setApp(AppState *app);

    QString userAgent() const;
    QString agentChoice() const { return networkpage::agentChoice(userAgent()); }
    QVariantList agentOptions() const { return networkpage::agentOptions(agentChoice()); }
    QString customAgentStart() const { return networkpage::customAgentStart(userAgent()); }
    QString tmdbKey() const;
    bool hasTmdbKey() const { return !tmdbKey().isEmpty(); }
    QString osKey() const;
    QString osUser() const;
    QString osPass() const;
    bool hasOsKey() const { return !osKey().isEmpty(); }
    bool realPosters() const;
    QString tmdbSubtitle() const;
    QString osSubtitle() const;
    QString postersSubtitle() const;

    // The User-Agent row's choice: "" stores none, a named agent its string; true for "custom",
    // whose dialog the page then opens (nothing is stored yet).
    Q_INVOKABLE bool chooseAgent(const QString &value);
    // The custom dialog's Save: the text trimmed ("" goes back to the default).
    Q_INVOKABLE void saveCustomAgent(const QString &text);
    // The TMDB dialog's Save: the text trimmed ("" removes the key).
    Q_INVOKABLE void saveTmdbKey(const QString &text);
    Q_INVOKABLE void clearTmdbKey();
    // The OpenSubtitles dialog's Save: the key and the user name trimmed, the password as typed.
    Q_INVOKABLE void saveOsLogin(const QString &key, const QString &user, const QString &password);
    // Empties the key, the user name and the password together.
    Q_INVOKABLE void clearOsLogin();
    Q_INVOKABLE void setRealPosters(bool on);
    // Opens TMDB's key page in the default browser.
    Q_INVOKABLE void openKeyPage();
    // Starts the connection report of the current source; null (after `message` with "Add a
    // source first") when there is no address to test.
    Q_INVOKABLE kv::ConnectionTest *startTest();

Q_SIGNALS:
    void changed();
    // A short text for the message bar (translated).
    void message(const QString &text);

private:
    void write(const char *key, const QString &value);

    QPointer<SettingsState> m_settings;
    QPointer<AppState> m_app;
    QMetaObject::Connection m_settingsConn, m_secretConn;
};

} // namespace kv
