#pragma once
// The shell's own state: the tab shown, the tabs built so far (each is made on its first visit and
// kept), the tab switch that stores `lastTab` without notifying, the Back guard, and what runs after
// the shell's first frame: the resume of the last live channel and the crash check.
#include "shell_rules.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kv {

class AppState;
class SettingsState;

class ShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged FINAL)
    // The built tabs as bits (tab t built: bit t set).
    Q_PROPERTY(int built READ built NOTIFY tabChanged FINAL)
    // False once the shell is no longer shown: late work then does nothing.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged FINAL)

public:
    enum Bar {
        NoBar = int(shell::Bar::none),
        Rail = int(shell::Bar::rail),
        TopNav = int(shell::Bar::topNav),
        HubBar = int(shell::Bar::hubBar),
        PhoneNav = int(shell::Bar::phoneNav),
        IndexBackBar = int(shell::Bar::indexBackBar),
        Dock = int(shell::Bar::dock),
        GlassPhoneNav = int(shell::Bar::glassPhoneNav),
    };
    Q_ENUM(Bar)

    explicit ShellState(QObject *parent = nullptr);
    ~ShellState() override;

    int tab() const { return m_tab; }
    int built() const { return m_built; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // The state objects (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    // Opens the start tab and, once the view's window has drawn its first frame, resumes the last
    // live channel (when the start rule asks) and runs the crash check. Runs once.
    Q_INVOKABLE void start(QQuickItem *view);
    // The only tab switch: stores `lastTab` without notification, shows and keeps the tab.
    Q_INVOKABLE void select(int tab);
    Q_INVOKABLE bool isBuilt(int tab) const { return tab >= 0 && tab < 31 && (m_built >> tab) & 1; }
    // Back on the shell: true when it was caught (the shell went Home).
    Q_INVOKABLE bool back(const QString &layout, bool tv);

    Q_INVOKABLE QVariantList railOrder(bool anime, bool companion) const;
    Q_INVOKABLE int railIndex(bool anime, bool companion, int tab) const;
    // The bar the shell shows for the layout on the tab, and the layout whose tab lists and names it
    // uses (shell::shellBar, with whether this build draws the layout's own home).
    Q_INVOKABLE int bar(const QString &layout, bool wide, int tab, bool anime, bool companion) const;
    Q_INVOKABLE QString navLayout(const QString &layout, bool wide, int tab, bool anime, bool companion) const;
    Q_INVOKABLE bool wide(bool tv, double width) const { return shell::isWide(tv, width); }
    // The crash notice's "Copy log".
    Q_INVOKABLE void copyText(const QString &text) const;

    // Whether a live resume waits for the library.
    bool resumePending() const { return bool(m_pending); }

Q_SIGNALS:
    void tabChanged();
    void shownChanged();
    // The crash check found a report: the notice shows the message, the log's tail and copies the
    // whole log.
    void crashNotice(const QString &message, const QString &tail, const QString &log);
    // An update was installed since the last start, or failed and was rolled back: the message bar
    // says which.
    void updateNotice(const QString &text);

private:
    AppState *app() const;
    SettingsState *settings() const;
    void afterFrame(QQuickItem *view, std::function<void()> run);
    void firstFrame();
    void resumeLive(const QString &key);
    bool tryResume(const QString &key);
    void crashCheck();
    void markLibraryFrame();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QPointer<QQuickItem> m_view;
    bool m_statesSet = false;
    int m_tab = 0;
    int m_built = 0;
    bool m_shown = true;
    bool m_started = false;
    bool m_resume = false;
    QMetaObject::Connection m_pending;
    QMetaObject::Connection m_libraryWatch;
};

} // namespace kv
