#pragma once
// The companion tab's state: the service's address worked out from the pellixUrl setting, whether
// its web view is loading, can go back or failed, and where each navigation of the view may go.
// The QML page owns the web view and reports to this object what the view does; this object asks
// the view to load or go back through its signals.
//
// The address is read from the settings when the page is set up (made, shown again, restyled),
// never on a settings notice: a changed address takes effect at the next set-up, with a new view.
#include "pellix_rules.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kv {

class SettingsState;

class PellixState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The companion address in use; empty when the setting gives none.
    Q_PROPERTY(QUrl address READ address NOTIFY addressChanged FINAL)
    Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY addressChanged FINAL)
    // The addresses that get a web view: the address in use alone, or none. A new address is a new
    // list, so the view made for the old one goes and a new view starts at the new address.
    Q_PROPERTY(QStringList views READ views NOTIFY addressChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged FINAL)

public:
    explicit PellixState(QObject *parent = nullptr);

    // The settings read at set-up (by default the application's).
    void setSettings(SettingsState *settings);

    QUrl address() const { return m_address; }
    bool hasAddress() const { return !m_address.isEmpty(); }
    QStringList views() const;
    bool loading() const { return m_loading; }
    bool canGoBack() const { return m_canGoBack; }
    bool failed() const { return m_failed; }

    // Works out the address from the setting; a new one replaces the web view, the same one keeps
    // the view on its page.
    Q_INVOKABLE void setUp();
    // Back in the view, one page.
    Q_INVOKABLE void back();
    // Reload and Try again: the start address again, not the page on view.
    Q_INVOKABLE void retry();
    // The start address in the default browser.
    Q_INVOKABLE void open();

    // The view asks before each navigation: true when it may go on. A web page elsewhere is handed
    // to the browser and refused here.
    Q_INVOKABLE bool navigate(const QUrl &target, bool mainFrame);
    // A page asks for a new window: true when the address should load in the view itself.
    Q_INVOKABLE bool newWindow(const QUrl &target);
    // What the view reports.
    Q_INVOKABLE void loadStarted();
    Q_INVOKABLE void loadFinished(bool canGoBack);
    Q_INVOKABLE void loadFailed();
    // Its history changed without a page load (a page of the service that moves by script).
    Q_INVOKABLE void historyChanged(bool canGoBack);

Q_SIGNALS:
    void addressChanged();
    void loadingChanged();
    void canGoBackChanged();
    void failedChanged();
    // The view loads this address.
    void loadRequested(const QUrl &address);
    // The view goes back one page.
    void backRequested();

private:
    SettingsState *settings() const;
    bool apply(pellix::Route route, const QUrl &target);
    void setLoading(bool on);
    void setCanGoBack(bool on);
    void setFailed(bool on);

    QPointer<SettingsState> m_settings;
    bool m_settingsSet = false;
    QUrl m_address;
    bool m_loading = true;
    bool m_canGoBack = false;
    bool m_failed = false;
};

} // namespace kv
