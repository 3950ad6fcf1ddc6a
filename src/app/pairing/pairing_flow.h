#pragma once
// What the "Set up from your phone" dialog shows and does: it starts the pairing server, shows
// its address and PIN while it runs, says so when no home-network address could be shared or the
// time ran out (and starts again with a new PIN on request), and ends with the first provider a
// phone sends, as a record {name, type, url, user, pass}. A provider named like a saved one is
// first put as a question (`replaceAsked`); declining it keeps the page open for another form.
// Whatever way the dialog goes, the server stops, also one that was still starting.
#include "models/media.h"
#include "pairing/pairing_server.h"
#include "state/app_state.h"
#include "util/task_scope.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

class PairingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "starting", "running", "failed" or "expired".
    Q_PROPERTY(QString state READ state NOTIFY changed FINAL)
    Q_PROPERTY(QString address READ address NOTIFY changed FINAL)
    Q_PROPERTY(QString pin READ pin NOTIFY changed FINAL)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged FINAL)
    // The address to listen on; empty: the machine's home-network address.
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int lifetimeMs READ lifetimeMs WRITE setLifetimeMs NOTIFY settingsChanged FINAL)
    // The saved sources a sent provider may replace.
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY settingsChanged FINAL)
    // The name of the saved source the question is about; empty while nothing is asked.
    Q_PROPERTY(QString replaceName READ replaceName NOTIFY changed FINAL)

public:
    using Starter = std::function<QCoro::Task<std::shared_ptr<PairingSession>>(std::optional<QString>,
                                                                              std::chrono::milliseconds)>;

    explicit PairingFlow(QObject *parent = nullptr);
    ~PairingFlow() override;

    QString state() const;
    QString address() const { return m_session ? m_session->address() : QString(); }
    QString pin() const { return m_session ? m_session->pin() : QString(); }
    int secondsLeft() const;
    QString host() const { return m_host; }
    void setHost(const QString &host);
    int lifetimeMs() const { return int(m_lifetime.count()); }
    void setLifetimeMs(int ms);
    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    QString replaceName() const { return m_pending ? m_pending->name : QString(); }

    // Starts the server, or starts it again (a new PIN) after a failure or the end of its time.
    Q_INVOKABLE void start();
    // The dialog goes: the server stops (one still starting stops once it started).
    Q_INVOKABLE void close();
    // The answer to `replaceAsked`: true finishes with the sent provider, false forgets it and
    // waits for another form.
    Q_INVOKABLE void answerReplace(bool replace);

    // Tests: what starts the server (startPairing by default).
    void setStarter(Starter starter) { m_starter = std::move(starter); }
    PairingSession *session() const { return m_session.get(); }
    static QVariantMap record(const Source &source);

Q_SIGNALS:
    void changed();
    void secondsLeftChanged();
    void settingsChanged();
    // The first provider sent (and confirmed, when it replaces a saved one); once only.
    void finished(const QVariantMap &record);
    void replaceAsked(const QString &name);

private:
    enum class State { starting, running, failed, expired };

    QCoro::Task<> run(int generation);
    void received(const Source &source);
    void finish(const Source &source);
    void dropSession();

    Starter m_starter;
    QPointer<AppState> m_app;
    QString m_host;
    std::chrono::milliseconds m_lifetime{600000};
    std::shared_ptr<PairingSession> m_session;
    std::optional<Source> m_pending;
    QTimer m_tick;
    State m_state = State::starting;
    int m_generation = 0;
    bool m_done = false;
    bool m_closed = false;
    TaskScope m_scope;
};

} // namespace kv
