/*
 * Turns the window's lifecycle changes into calls to SyncState::lifecycle, one per move between
 * away (hidden or paused) and resumed. At quit it runs a nested event loop that waits for the last
 * run or a time limit.
 */
#include "sync_host.h"

#include "platform/app_lifecycle.h"
#include "state/sync_state.h"
#include "util/unhandled.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace kv {

SyncHost::SyncHost(SyncState &sync, AppLifecycle &lifecycle, QObject *parent) : QObject(parent), m_sync(sync) {
    // Starts from the window's present state, so the first resume after a hidden start counts as
    // coming back.
    m_away = lifecycle.state() == Lifecycle::hidden || lifecycle.state() == Lifecycle::paused;
    connect(&lifecycle, &AppLifecycle::stateChanged, this, &SyncHost::onLifecycle);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { beforeQuit(); });
}

void SyncHost::onLifecycle(Lifecycle state) {
    const bool away = state == Lifecycle::hidden || state == Lifecycle::paused;
    // m_away removes repeats: hidden followed by paused makes one call, and a resumed state that
    // was not away makes none.
    if (state == Lifecycle::resumed && m_away) {
        m_away = false;
        m_sync.lifecycle();
    } else if (away && !m_away) {
        m_away = true;
        m_sync.lifecycle();
    }
}

void SyncHost::beforeQuit(std::chrono::milliseconds limit) {
    if (!m_sync.signedIn() || !m_sync.autoSync()) return;
    QEventLoop loop;
    // Both ways out of the loop are connected before the run starts, so a run that ends at once
    // cannot be missed.
    connect(&m_sync, &SyncState::runEnded, &loop, &QEventLoop::quit);
    // The single shot has the loop as its context, so it is dropped together with the loop when
    // beforeQuit returns.
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    if (!m_sync.busy()) startDetached(m_sync.syncNow(true));
    // Checks busy again because the run may already have ended inside syncNow. Then no loop is
    // entered.
    if (m_sync.busy()) loop.exec();
}

} // namespace kv
