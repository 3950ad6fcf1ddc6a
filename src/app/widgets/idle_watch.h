#pragma once
// The idle screensaver's logic.
//
// Screensaver (singleton): two process-wide counters. `busy` counts the views playing video (while
// above 0 the screensaver never starts and a showing one hides); `preview` is raised to show it at
// once.
//
// IdleWatch: counts idle time in steps of `tickMs` (10 s) on a timer that runs regardless of
// activity. Activity (a key or pointer event anywhere, the application coming back, `busy`
// changing) sets the count to zero; the count does not grow while the application is in the
// background or something plays. When it reaches `idleMs` (0 = never), `showing` turns on. While
// showing, a global key hook consumes every key event (a key-down wakes) and every pointer press,
// release and move (a press wakes), so the screen below receives nothing.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kv {

class Screensaver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(int preview READ preview NOTIFY previewChanged FINAL)
public:
    static Screensaver &instance();
    static Screensaver *create(QQmlEngine *, QJSEngine *);

    int busy() const { return m_busy; }
    int preview() const { return m_preview; }
    Q_INVOKABLE void raiseBusy();
    Q_INVOKABLE void lowerBusy();
    Q_INVOKABLE void raisePreview();
    // The present local time as the screensaver shows it.
    Q_INVOKABLE QString clockText(bool use24h) const;

Q_SIGNALS:
    void busyChanged();
    void previewChanged();

private:
    explicit Screensaver(QObject *parent = nullptr);
    int m_busy = 0;
    int m_preview = 0;
};

class IdleWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int idleMs READ idleMs WRITE setIdleMs NOTIFY idleMsChanged FINAL)
    Q_PROPERTY(int tickMs READ tickMs WRITE setTickMs NOTIFY tickMsChanged FINAL)
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged FINAL)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)
    Q_PROPERTY(qint64 idleFor READ idleFor NOTIFY ticked FINAL)
public:
    explicit IdleWatch(QObject *parent = nullptr);
    ~IdleWatch() override;

    int idleMs() const { return m_idleMs; }
    void setIdleMs(int ms);
    int tickMs() const { return m_tickMs; }
    void setTickMs(int ms);
    bool showing() const { return m_showing; }
    bool active() const { return m_active; }
    qint64 idleFor() const { return m_idleFor; }

    // Activity: the count starts again.
    Q_INVOKABLE void poke();
    // Hides the screensaver and starts the count again.
    Q_INVOKABLE void wake();
    // Shows it now (preview).
    Q_INVOKABLE void show();
    // One tick of the count (the timer's; tests call it after moving the test clock).
    Q_INVOKABLE void tick();
    // The application came to the foreground (true) or left it.
    void setActive(bool active);

Q_SIGNALS:
    void idleMsChanged();
    void tickMsChanged();
    void showingChanged();
    void activeChanged();
    void ticked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restart();
    void setShowing(bool on);

    int m_idleMs = 0;
    int m_tickMs = 10000;
    bool m_showing = false;
    bool m_active = true;
    bool m_swallowRelease = false;
    qint64 m_idleFor = 0;
    QTimer m_timer;
};

} // namespace kv
