/*
 * Counts idle time and shows a screensaver once the application has been active, not busy and
 * untouched for long enough. Screensaver is a single process-wide object with a busy count that
 * holds the screensaver off and a preview counter that shows it at once. IdleWatch listens to
 * both. It adds up time on a repeating timer and filters every input event at the application
 * level. Input resets the count, and while the screensaver shows, input hides it without reaching
 * the page.
 */
#include "idle_watch.h"

#include "util/clock.h"
#include "util/time_format.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QWindow>

namespace kv {

Screensaver::Screensaver(QObject *parent) : QObject(parent) {}

Screensaver &Screensaver::instance() {
    // The object is never deleted, so references from instance() stay valid until the process
    // exits.
    static Screensaver *s = new Screensaver(); // lives for the whole process
    return *s;
}

Screensaver *Screensaver::create(QQmlEngine *, QJSEngine *) {
    Screensaver *s = &instance();
    // The QML engine therefore never deletes this shared object when its JavaScript wrapper is
    // collected.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void Screensaver::raiseBusy() {
    ++m_busy;
    Q_EMIT busyChanged();
}

void Screensaver::lowerBusy() {
    // An unmatched lower at zero is ignored, so the count never goes negative.
    if (m_busy == 0) return;
    --m_busy;
    Q_EMIT busyChanged();
}

void Screensaver::raisePreview() {
    ++m_preview;
    Q_EMIT previewChanged();
}

QString Screensaver::clockText(bool use24h) const {
    return fmtTime(clock().now().toLocalTime(), use24h);
}

IdleWatch::IdleWatch(QObject *parent) : QObject(parent) {
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IdleWatch::tick);
    Screensaver &saver = Screensaver::instance();
    // Any change in the busy count resets the idle time, and a rise above zero hides the
    // screensaver at once.
    connect(&saver, &Screensaver::busyChanged, this, [this] {
        poke();
        if (m_showing && Screensaver::instance().busy() > 0) setShowing(false);
    });
    connect(&saver, &Screensaver::previewChanged, this, &IdleWatch::show);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The offscreen platform counts as active even though it reports no active application
        // state.
        m_active = app->applicationState() == Qt::ApplicationActive ||
                   QGuiApplication::platformName() == u"offscreen";
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { setActive(s == Qt::ApplicationActive); });
        // Filtering at the application lets it see input meant for every window.
        app->installEventFilter(this);
    }
    restart();
}

IdleWatch::~IdleWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void IdleWatch::setIdleMs(int ms) {
    // Zero turns the watch off: restart() then stops the timer and hides the screensaver.
    ms = std::max(0, ms);
    if (ms == m_idleMs) return;
    m_idleMs = ms;
    Q_EMIT idleMsChanged();
    restart();
}

void IdleWatch::setTickMs(int ms) {
    ms = std::max(1, ms);
    if (ms == m_tickMs) return;
    m_tickMs = ms;
    Q_EMIT tickMsChanged();
    restart();
}

void IdleWatch::restart() {
    m_timer.stop();
    m_idleFor = 0;
    if (m_idleMs > 0) m_timer.start(m_tickMs);
    // Nothing can hide it otherwise once the timer is off, so a showing screensaver is taken down
    // here.
    if (m_showing && m_idleMs == 0) setShowing(false);
}

void IdleWatch::poke() {
    m_idleFor = 0;
}

void IdleWatch::wake() {
    poke();
    setShowing(false);
}

void IdleWatch::show() {
    setShowing(true);
}

void IdleWatch::tick() {
    // While showing, nothing accumulates and ticked is not emitted.
    if (m_showing) return;
    if (!m_active || Screensaver::instance().busy() > 0) {
        m_idleFor = 0;
    } else {
        // Idle time is counted in whole ticks of a timer that runs regardless of activity, so the
        // screensaver starts between `idleMs - tickMs` and `idleMs` after the last activity.
        m_idleFor += m_tickMs;
        // With idleMs 2500 and tickMs 1000, it shows on the third idle tick, because 3000 >= 2500.
        if (m_idleMs > 0 && m_idleFor >= m_idleMs) setShowing(true);
    }
    Q_EMIT ticked();
}

void IdleWatch::setActive(bool active) {
    // Returning to the application counts as activity even when the active flag was already set.
    if (active) poke();
    if (active == m_active) return;
    m_active = active;
    Q_EMIT activeChanged();
}

void IdleWatch::setShowing(bool on) {
    if (on == m_showing) return;
    m_showing = on;
    Q_EMIT showingChanged();
}

bool IdleWatch::eventFilter(QObject *watched, QEvent *event) {
    // Each event is looked at once, when it reaches its window (not again for every item).
    if (!qobject_cast<QWindow *>(watched)) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (!m_showing) {
            if (event->type() == QEvent::KeyPress) poke();
            return false;
        }
        // While showing, every key event is swallowed, but only a fresh press wakes it, so a held
        // key cannot wake it again by repeating.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) wake();
        return true; // the key that wakes does nothing else
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (m_showing) {
            wake();
            // The press already hid the screensaver, so this flag keeps its release and the moves
            // before it from reaching the page.
            m_swallowRelease = true;
            return true;
        }
        poke();
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (m_swallowRelease || m_showing) {
            m_swallowRelease = false;
            return true;
        }
        poke();
        return false;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
    case QEvent::Wheel:
    case QEvent::HoverMove:
        if (m_showing || m_swallowRelease) return true;
        poke();
        return false;
    default:
        return false;
    }
}

} // namespace kv
