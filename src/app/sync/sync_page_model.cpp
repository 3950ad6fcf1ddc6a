/*
 * Builds the Sync page's rows as maps for QML from a SyncState and passes the page's actions on to
 * it. rebuild is the only place rows are made. It runs at construction, on every change of the
 * bound state, on each language change, and on each tick of a 30-second timer that runs only while
 * a "Last synced" time is shown. Each row map comes from row, action or info, which always fill
 * the same seven keys, so the page can read any key of any row. Sign-out runs as a detached
 * coroutine that emits signedOut once SyncState's sign-out task has finished.
 */
#include "sync_page_model.h"
#include "l10n/l10n.h"
#include "util/clock.h"
#include "util/unhandled.h"

#include <QVariantMap>

namespace kv {

namespace syncpage {

// Each step divides the previous one with integer division, so the figure is cut toward zero. For
// example, 90000 seconds gives 1500 minutes, then 25 hours, which is over 23, so the result is n =
// 25 / 24 = 1 day. 7200 seconds gives 120 minutes and then 2 hours, so "{n} h ago" with n = 2. Any
// negative input is under 45 and reads as "just now".
QString ago(qint64 seconds) {
    if (seconds < 45) return kv::tr(QStringLiteral("just now"));
    const qint64 minutes = seconds / 60;
    if (minutes < 60) return kv::trf(QStringLiteral("{n} min ago"), {{QStringLiteral("n"), minutes}});
    const qint64 hours = minutes / 60;
    if (hours > 23) return kv::trf(QStringLiteral("{n} days ago"), {{QStringLiteral("n"), hours / 24}});
    return kv::trf(QStringLiteral("{n} h ago"), {{QStringLiteral("n"), hours}});
}

namespace {

QString withoutPrefix(const QString &text, QLatin1String prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive) ? text.mid(prefix.size()) : text;
}

} // namespace

QString shownServer(const QString &server) {
    return withoutPrefix(withoutPrefix(server, QLatin1String("https://")), QLatin1String("http://"));
}

QString dialogServer(const QString &server) {
    return withoutPrefix(server, QLatin1String("https://"));
}

} // namespace syncpage

namespace {

// Every row gets all seven keys. value starts as a null QVariant, enabled starts true and accent
// starts false, and action and info overwrite only the keys they need.
QVariantMap row(const QString &key, const QString &kind, const QString &title, const QString &subtitle = {}) {
    QVariantMap m;
    m.insert(QStringLiteral("key"), key);
    m.insert(QStringLiteral("kind"), kind);
    m.insert(QStringLiteral("title"), title);
    m.insert(QStringLiteral("subtitle"), subtitle);
    m.insert(QStringLiteral("value"), QVariant());
    m.insert(QStringLiteral("enabled"), true);
    m.insert(QStringLiteral("accent"), false);
    return m;
}

QVariantMap action(const QString &key, const QString &title, const QString &subtitle, bool enabled,
                   bool accent = false) {
    // enabled and accent are inserted again after row() so that they replace row's defaults.
    QVariantMap m = row(key, QStringLiteral("action"), title, subtitle);
    m.insert(QStringLiteral("enabled"), enabled);
    m.insert(QStringLiteral("accent"), accent);
    return m;
}

QVariantMap info(const QString &key, const QString &label, const QString &value) {
    // The label is stored as the title, and value carries the shown text.
    QVariantMap m = row(key, QStringLiteral("info"), label);
    m.insert(QStringLiteral("value"), value);
    return m;
}

} // namespace

SyncPageModel::SyncPageModel(QObject *parent) : QObject(parent) {
    // "Last synced 3 min ago" moves on while the page shows it.
    m_tick.setInterval(30'000);
    // The timer is only connected here and not started. rebuild starts it when the time since the
    // last run is on the page.
    connect(&m_tick, &QTimer::timeout, this, &SyncPageModel::rebuild);
    // Most row texts pass through kv::tr inside rebuild, so a language change has to build the
    // rows again.
    connect(&L10n::instance(), &L10n::languageChanged, this, &SyncPageModel::rebuild);
    // Builds the signed-out rows at once, with no SyncState bound, so rows is never empty before
    // setSync.
    rebuild();
}

void SyncPageModel::setSync(SyncState *sync) {
    // Setting the same state again does nothing, so no second rebuild or changed signal is sent.
    if (m_sync == sync) return;
    // Drops the previous state's connection first. Otherwise a replaced state would keep calling
    // rebuild.
    disconnect(m_conn);
    m_sync = sync;
    // A null state leaves no connection, and rebuild then shows the signed-out rows.
    if (sync) m_conn = connect(sync, &SyncState::changed, this, &SyncPageModel::rebuild);
    rebuild();
}

void SyncPageModel::rebuild() {
    QVariantList rows;
    rows << row(QStringLiteral("intro"), QStringLiteral("intro"),
                kv::tr(QStringLiteral(
                    "Keep your settings, My List, resume positions, profiles and saved sources the same on all "
                    "your devices. This needs a Kestrovane sync server of your own (the server folder of the "
                    "project has one that runs with Docker). Provider passwords and the playlist links that carry "
                    "one never leave this device: enter them once on each device.")));
    // m_sync is a QPointer, so a state that has been destroyed reads as null here and the page
    // falls back to the signed-out rows.
    const SyncState *s = m_sync;
    const bool busy = s && s->busy();
    const QString error = s ? s->error() : QString();
    // Becomes true only on the branch that prints "Last synced …". It decides below whether the
    // 30-second timer keeps running.
    bool ticking = false;
    if (!s || !s->signedIn()) {
        rows << row(QStringLiteral("accountHeader"), QStringLiteral("header"), QStringLiteral("Account"));
        if (!error.isEmpty()) rows << row(QStringLiteral("error"), QStringLiteral("error"), error);
        // Both sign-in actions are disabled while a run is under way.
        rows << action(QStringLiteral("signIn"), kv::tr(QStringLiteral("Sign in")),
                       kv::tr(QStringLiteral("To an account you already have on your sync server")), !busy);
        rows << action(QStringLiteral("create"), kv::tr(QStringLiteral("Create an account")),
                       kv::tr(QStringLiteral("On your own sync server; the first account is the owner")), !busy);
    } else {
        rows << row(QStringLiteral("accountHeader"), QStringLiteral("header"), QStringLiteral("Account"));
        rows << info(QStringLiteral("email"), QStringLiteral("E-mail"), s->email());
        rows << info(QStringLiteral("server"), QStringLiteral("Server"), syncpage::shownServer(s->server()));
        if (s->plainHttp())
            rows << row(QStringLiteral("plainHttp"), QStringLiteral("warning"),
                        kv::tr(QStringLiteral("This server is reached over plain http, without encryption. Use it only "
                                          "on your home network.")));
        rows << row(QStringLiteral("syncHeader"), QStringLiteral("header"), QStringLiteral("Sync"));
        QString subtitle;
        // An error takes the place of the time since the last run, and the timer is not needed
        // while it is shown.
        if (!error.isEmpty()) {
            subtitle = error;
        } else if (!s->lastSync().isValid()) {
            subtitle = kv::tr(QStringLiteral("Not synced yet"));
        } else {
            // The clock may read earlier than the last run, so a negative difference is clamped to
            // 0. For example, a run 150 000 ms ago gives 150 seconds, shown as "2 min ago".
            const qint64 seconds = std::max<qint64>(0, (clock().nowMs() - s->lastSync().toMSecsSinceEpoch()) / 1000);
            subtitle = kv::trf(QStringLiteral("Last synced {when}"), {{QStringLiteral("when"), syncpage::ago(seconds)}});
            ticking = true;
        }
        rows << action(QStringLiteral("syncNow"), busy ? kv::tr(QStringLiteral("Syncing…")) : kv::tr(QStringLiteral("Sync now")),
                       subtitle, !busy);
        QVariantMap autoRow = row(QStringLiteral("auto"), QStringLiteral("switch"), kv::tr(QStringLiteral("Sync by itself")),
                                  kv::tr(QStringLiteral("When Kestrovane opens and closes, a little after you change "
                                                    "something, and every few minutes")));
        // The switch's value is the automatic-sync flag. A switch row is enabled in both states,
        // busy or not.
        autoRow.insert(QStringLiteral("value"), s->autoSync());
        rows << autoRow;
        rows << row(QStringLiteral("manageHeader"), QStringLiteral("header"), QStringLiteral("Account"));
        rows << action(QStringLiteral("changePassword"), kv::tr(QStringLiteral("Change password")),
                       kv::tr(QStringLiteral("The other devices have to sign in again")), true);
        rows << action(QStringLiteral("signOut"), kv::tr(QStringLiteral("Sign out")),
                       kv::tr(QStringLiteral("This device keeps its data and stops syncing")), true);
        // The last argument sets accent on the delete row. It is the only row here built with
        // accent true.
        rows << action(QStringLiteral("delete"), kv::tr(QStringLiteral("Delete the account")),
                       kv::tr(QStringLiteral("Removes your account and what the server holds. Your devices keep their data")),
                       true, true);
    }
    rows << row(QStringLiteral("syncedHeader"), QStringLiteral("header"), QStringLiteral("What is synced"));
    rows << row(QStringLiteral("synced"), QStringLiteral("note"),
                kv::tr(QStringLiteral(
                    "Synced: settings (not the ones that depend on the device, such as the screen size, the decoder "
                    "and the layout), saved sources without their passwords, profiles and their PIN, My List, "
                    "collections, watched marks, resume positions, edited channels and reminders. Not synced: "
                    "passwords, the recently watched list, downloaded libraries and pictures.")));
    // isActive is checked so that a rebuild on every change does not restart the timer and push
    // its next tick back.
    if (ticking && !m_tick.isActive()) m_tick.start();
    else if (!ticking) m_tick.stop();
    // The whole list is replaced and then changed is emitted once. That one signal also notifies
    // the sync, signedIn and busy properties.
    m_rows = rows;
    Q_EMIT changed();
}

// Scans the current rows in order and returns the first row whose key matches.
int SyncPageModel::indexOf(const QString &key) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).toMap().value(QStringLiteral("key")).toString() == key) return int(i);
    return -1;
}

QString SyncPageModel::firstActionable() const {
    for (const QVariant &v : m_rows) {
        const QVariantMap m = v.toMap();
        const QString kind = m.value(QStringLiteral("kind")).toString();
        // Only action and switch rows that are enabled count. When signed in, this gives
        // "syncNow", or "auto" while a run makes syncNow disabled. When signed out and busy, it
        // gives "".
        if ((kind == u"action" || kind == u"switch") && m.value(QStringLiteral("enabled")).toBool())
            return m.value(QStringLiteral("key")).toString();
    }
    return {};
}

void SyncPageModel::syncNow() {
    // The run is started without being awaited, and nothing happens when no state is bound.
    if (m_sync) startDetached(m_sync->syncNow(false));
}

void SyncPageModel::setAuto(bool on) {
    if (m_sync) m_sync->setAuto(on);
}

namespace {

// Takes QPointers because the coroutine can outlive both objects. The state is checked before the
// call, and the model only after the await.
QCoro::Task<> signOutThen(QPointer<SyncState> sync, QPointer<SyncPageModel> model) {
    if (!sync) co_return;
    QCoro::Task<> leaving = sync->signOut();
    // The task is stored first and then awaited, so signedOut comes only after SyncState's
    // sign-out has finished.
    co_await leaving;
    if (model) Q_EMIT model->signedOut();
}

} // namespace

void SyncPageModel::signOut() {
    if (m_sync) startDetached(signOutThen(m_sync, this));
}

} // namespace kv
