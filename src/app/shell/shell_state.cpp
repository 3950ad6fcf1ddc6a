/*
 * Drives the shell's tab and its startup work for QML. start picks the start tab once, then
 * schedules firstFrame after the view's window has swapped a frame. firstFrame logs timing marks,
 * resumes the last live channel when asked, runs the crash check and relays an update outcome.
 * select switches tabs and keeps a bitmask of the tabs built. State objects come from setStates,
 * or otherwise from QmlStates. m_shown gates late work, and the two stored connections hold waits
 * for the library.
 */
#include "shell_state.h"

#include "home_routes.h"
#include "item_router.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "system/perf_log.h"
#include "update/self_update.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>

namespace kv {

ShellState::ShellState(QObject *parent) : QObject(parent) {}

ShellState::~ShellState() {
    // Drops any wait for the library that is still open.
    disconnect(m_pending);
    disconnect(m_libraryWatch);
}

void ShellState::setShown(bool shown) {
    if (m_shown == shown) return;
    m_shown = shown;
    // Hiding the shell ends a waiting live resume; tryResume also checks m_shown for a wait
    // already under way.
    if (!shown) disconnect(m_pending);
    Q_EMIT shownChanged();
}

void ShellState::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
}

AppState *ShellState::app() const {
    // Once setStates has been called its objects are used, even when they are null or have since
    // been deleted, instead of falling back to QmlStates.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *ShellState::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

void ShellState::start(QQuickItem *view) {
    if (m_started) return;
    m_started = true;
    m_view = view;
    SettingsState *s = settings();
    AppState *a = app();
    const int startSetting = s ? s->startTab() : 0;
    m_tab = shell::startTab(startSetting, s ? s->lastTab() : 0, a ? a->animeVisible() : false,
                            a ? a->pellixVisible() : false);
    // Only the start tab counts as built; for example, tab 3 gives 0b1000 = 8.
    m_built = 1 << m_tab;
    m_resume = s && shell::resumesLive(startSetting, s->lastLiveOpen(), s->lastLive());
    Q_EMIT tabChanged();
    // firstFrame runs only after the window has drawn a frame, so the resume, the crash check and
    // the notices come after the first paint.
    afterFrame(view, [this] { firstFrame(); });
}

void ShellState::select(int tab) {
    // Stored without notification on every call, even when the tab is already selected.
    if (SettingsState *s = settings()) s->set(QStringLiteral("lastTab"), Json(tab), false);
    // Only tabs 0 to 30 get a bit, which keeps the shift inside a positive int. For example, built
    // 1 with tab 2 gives 5.
    const int built = m_built | (tab >= 0 && tab < 31 ? 1 << tab : 0);
    // Reselecting the current tab when it is already built emits nothing.
    if (tab == m_tab && built == m_built) return;
    m_tab = tab;
    m_built = built;
    Q_EMIT tabChanged();
}

bool ShellState::back(const QString &layout, bool tv) {
    // Not caught when the layout does not guard Back or the shell is already on Home; the caller
    // then handles Back itself.
    if (!shell::backGuarded(layout, tv) || m_tab == shell::homeTab) return false;
    select(shell::homeTab);
    return true;
}

QVariantList ShellState::railOrder(bool anime, bool companion) const {
    QVariantList out;
    for (int t : shell::railOrder(anime, companion))
        out << t;
    return out;
}

int ShellState::railIndex(bool anime, bool companion, int tab) const {
    return shell::railIndex(shell::railOrder(anime, companion), tab);
}

namespace {
shell::ShellBar shownBar(const QString &layout, bool wide, int tab, bool anime, bool companion) {
    // ownHome comes from whether this build draws the layout's own home view.
    return shell::shellBar(layout, wide, tab, homeViewBuilt(homeViewFor(layout)), anime, companion);
}
} // namespace

int ShellState::bar(const QString &layout, bool wide, int tab, bool anime, bool companion) const {
    return int(shownBar(layout, wide, tab, anime, companion).bar);
}

QString ShellState::navLayout(const QString &layout, bool wide, int tab, bool anime, bool companion) const {
    return shownBar(layout, wide, tab, anime, companion).navLayout;
}

void ShellState::copyText(const QString &text) const {
    if (QClipboard *c = QGuiApplication::clipboard()) c->setText(text);
}

// Runs `run` once after the view's window has shown a frame (queued to this thread).
void ShellState::afterFrame(QQuickItem *view, std::function<void()> run) {
    if (!view) {
        // With no view there is no frame to wait for, so `run` goes out on the next pass of the
        // event loop.
        QMetaObject::invokeMethod(this, std::move(run), Qt::QueuedConnection);
        return;
    }
    auto connectTo = [this, run](QQuickWindow *window) {
        // The connection is held in a shared pointer so the slot can disconnect itself, making it
        // fire once; it is queued so `run` executes on this object's thread.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(
            window, &QQuickWindow::frameSwapped, this,
            [once, run] {
                QObject::disconnect(*once);
                run();
            },
            Qt::QueuedConnection);
    };
    if (QQuickWindow *w = view->window()) {
        connectTo(w);
        return;
    }
    // The item has no window yet, so the hookup waits for the first windowChanged that brings a
    // non-null window and then stops listening.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(view, &QQuickItem::windowChanged, this, [waiting, connectTo](QQuickWindow *w) {
        if (!w) return;
        QObject::disconnect(*waiting);
        connectTo(w);
    });
}

void ShellState::firstFrame() {
    PerfLog::mark(QStringLiteral("shell first frame"));
    if (AppState *a = app()) {
        if (!a->shown()->isEmpty()) {
            PerfLog::mark(QStringLiteral("shell first frame with the library"));
        } else {
            // The library is still empty at the first frame, so the second mark waits for the
            // first state change with a non-empty library and then one more frame.
            m_libraryWatch = connect(a, &AppState::changed, this, [this] {
                AppState *a = app();
                if (!a || a->shown()->isEmpty()) return;
                disconnect(m_libraryWatch);
                afterFrame(m_view,
                           [] { PerfLog::mark(QStringLiteral("shell first frame with the library")); });
            });
        }
    }
    if (m_resume) {
        if (SettingsState *s = settings()) resumeLive(s->lastLive());
    }
    crashCheck();
    // What the install script of an update left: told once, at the first start after it.
    if (const std::optional<UpdateOutcome> outcome = SelfUpdate::takeOutcome())
        Q_EMIT updateNotice(outcome->text());
}

void ShellState::resumeLive(const QString &key) {
    AppState *a = app();
    // Nothing is resumed once the shell is hidden or without a state.
    if (!m_shown || !a) return;
    if (tryResume(key)) return;
    // Retried on every state change; tryResume disconnects as soon as the library has channels.
    m_pending = connect(a, &AppState::changed, this, [this, key] { tryResume(key); });
}

// True when the library has channels (the resume is over, whether or not the key matched).
bool ShellState::tryResume(const QString &key) {
    AppState *a = app();
    if (!a) return false;
    const CatalogPtr shown = a->shown();
    // Still no channels, so the wait continues.
    if (shown->live.isEmpty()) return false;
    disconnect(m_pending);
    // Hidden meanwhile: the wait ends without opening anything.
    if (!m_shown) return true;
    // A key that matches no channel opens nothing, yet the resume still counts as over.
    for (const MediaItemPtr &item : shown->live) {
        if (item->key() == key) {
            ItemRouter::instance().openItem(*item, shown->live);
            break;
        }
    }
    return true;
}

void ShellState::crashCheck() {
    // The report is taken before the m_shown test, so a hidden shell gets no notice for it.
    const std::optional<CrashReport> report = CrashGuard::takePendingReport();
    if (!report || !m_shown) return;
    SettingsState *s = settings();
    const shell::CrashOutcome outcome = shell::crashOutcome(*report, s ? s->decoder() : QString());
    // The decoder change is stored before the notice is emitted, so the message's "Safe playback
    // is now on" already holds.
    if (outcome.setSoftware && s) s->set(QStringLiteral("decoder"), Json("software"));
    Q_EMIT crashNotice(outcome.message, report->tail(), report->text);
}

} // namespace kv
