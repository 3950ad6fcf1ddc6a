#pragma once
// The Sync page: what it shows for the sync state (signed out, signed in, a run under way, the
// last error and the last successful run) as a list of rows, and the page's actions. The rows
// are made again whenever the sync state changes, and every half minute while they show the time
// since the last run.
#include "state/sync_state.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace syncpage {

// The time since the last successful run, whole units cut toward zero: under 45 seconds "just
// now", under 60 minutes "{n} min ago", over 23 hours "{n} days ago", else "{n} h ago". A time in
// the future (a clock that went back) counts as now.
QString ago(qint64 seconds);
// The server as the page names it: without a leading "http://" or "https://".
QString shownServer(const QString &server);
// The server as the account dialog offers it: without a leading "https://"; an "http://" address
// keeps its scheme, so that signing in again goes to the same place.
QString dialogServer(const QString &server);

} // namespace syncpage

class SyncPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SyncState *sync READ sync WRITE setSync NOTIFY changed FINAL)
    // One map per row, top to bottom: key, kind ("intro", "header", "error", "warning", "action",
    // "switch", "info", "note"), title, subtitle, value (the switch's flag or the info row's
    // value), enabled, accent. Headers and info rows hold their English title (their controls
    // translate it); every other text is translated here.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)

public:
    explicit SyncPageModel(QObject *parent = nullptr);

    SyncState *sync() const { return m_sync; }
    void setSync(SyncState *sync);
    QVariantList rows() const { return m_rows; }
    bool signedIn() const { return m_sync && m_sync->signedIn(); }
    bool busy() const { return m_sync && m_sync->busy(); }

    // The row of a key; -1 when the page does not show it.
    Q_INVOKABLE int indexOf(const QString &key) const;
    // The key of the first row that can be activated, or "" when none can.
    Q_INVOKABLE QString firstActionable() const;

    // A run started from the page: it clears the error first and ignores the automatic flag.
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void setAuto(bool on);
    // Signs this device out (after the page asked); `signedOut` follows when done.
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void changed();
    void signedOut();

private:
    void rebuild();

    QPointer<SyncState> m_sync;
    QMetaObject::Connection m_conn;
    QVariantList m_rows;
    QTimer m_tick;
};

} // namespace kv
