#pragma once
// The whole application in its real window, as start-up makes it, over a private folder: the
// preferences and the catalogue cache in the folder, secrets in memory, no session bus. For the
// tests that drive the window as a user would.
#include "app_state_adapter.h"
#include "desktop_startup.h"
#include "error_hooks.h"
#include "item_find.h"
#include "playback/crash_journal.h"
#include "startup.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace kv::test {

struct AppWindowOptions {
    bool playerEngine = true;
    bool crashJournal = false; // the crash journal kept in the folder
    bool watchPage = false;    // channels, films and episodes open on the watch page
};

class AppWindow {
public:
    // Starts the application and waits for its window to show; false when it did not.
    bool start(AppWindowOptions o = AppWindowOptions()) {
        QStandardPaths::setTestModeEnabled(true);
        if (!m_dir.isValid()) return false;
        if (o.crashJournal) CrashGuard::initIn(m_dir.filePath(QStringLiteral("journal")));
        m_store = std::make_unique<PrefsStore>(m_dir.filePath(QStringLiteral("preferences.json")));
        DesktopStartup::Options options;
        options.store = m_store.get();
        options.secrets = &m_secrets;
        options.bus = QDBusConnection(QStringLiteral("no bus"));
        options.playerEngine = o.playerEngine;
        options.appState = &createApplicationState;
        CatalogCache::setBaseFolder(m_dir.filePath(QStringLiteral("cache")));
        m_platform = std::make_unique<DesktopStartup>(m_argc, nullptr, std::move(options));
        m_startup = std::make_unique<Startup>(*m_platform);
        waitTask(m_startup->run());
        if (m_startup->states().settings)
            m_startup->states().settings->set(QStringLiteral("watchPage"), Json(o.watchPage), false);
        return window() && QTest::qWaitForWindowExposed(window());
    }

    // Closes the window and undoes what start() set for the process.
    void stop() {
        if (m_platform) m_platform->closeRootView();
        m_startup.reset();
        m_platform.reset();
        removeToolkitErrorHook();
        setUnhandledErrorHook(nullptr);
        CatalogCache::setBaseFolder(QString());
    }

    QQuickWindow *window() const { return m_platform ? m_platform->window() : nullptr; }
    static QQuickItem *findIn(QQuickItem *item, const QString &name) { return kv::test::findNamedItem(item, name); }
    QQuickItem *find(const QString &name) const { return window() ? findIn(window()->contentItem(), name) : nullptr; }
    AppState &app() const { return *qobject_cast<AppState *>(m_startup->states().app->object()); }
    SettingsState &settings() const { return *m_startup->states().settings; }
    DesktopStartup &platform() const { return *m_platform; }
    Startup &startup() const { return *m_startup; }
    PrefsStore &store() const { return *m_store; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PrefsStore> m_store;
    MemorySecretStore m_secrets;
    int m_argc = 0;
    std::unique_ptr<DesktopStartup> m_platform;
    std::unique_ptr<Startup> m_startup;
};

} // namespace kv::test
