#pragma once
// The application state as start-up builds it, on real files in a temporary folder: the
// preferences store, the library cache, settings and profiles bound in start-up's order, and a
// keychain in memory. `restart()` makes a new state on the same files, as the next run would.
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "util/wait.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kv::test {

struct StateFixture {
    QTemporaryDir dir;
    MemorySecretStore secrets;
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<SettingsState> settings;
    std::unique_ptr<ProfilesState> profiles;
    std::unique_ptr<AppState> app;
    int notifications = 0;

    explicit StateFixture(bool startNow = true) {
        CatalogCache::setBaseFolder(dir.path());
        openStore();
        if (startNow) start();
    }
    ~StateFixture() {
        settle();
        drain();
        app.reset();
        CatalogCache::setBaseFolder(QString());
    }

    void openStore() {
        store = std::make_unique<PrefsStore>(dir.filePath(QStringLiteral("preferences.json")));
    }

    // Start-up's order: settings, profiles, then the application state bound to both.
    void start() {
        settings = std::make_unique<SettingsState>();
        profiles = std::make_unique<ProfilesState>();
        kv::waitTask(settings->init(store.get(), &secrets));
        kv::waitTask(profiles->init(store.get()));
        settings->bindProfiles(profiles.get());
        app = std::make_unique<AppState>();
        QObject::connect(app.get(), &AppState::changed, [this] { ++notifications; });
        app->setSecretStore(&secrets);
        app->bindSettings(settings.get());
        app->bindProfiles(profiles.get());
        kv::waitTask(app->init(store.get()));
    }

    // The next run on the same files (the keychain stays).
    void restart() {
        settle();
        drain();
        app.reset();
        profiles.reset();
        settings.reset();
        store.reset();
        openStore();
        start();
    }

    // Lets the writes in progress end, so that nothing still waits on them when the state goes.
    void drain() {
        if (store) kv::waitTask(store->flush());
    }

    // Waits until no load and no refresh runs.
    bool settle(int ms = 15000) {
        if (!app) return true;
        return QTest::qWaitFor([&] { return !app->loading() && !app->refreshing(); }, ms);
    }

    // Saved library copies on disk.
    QStringList savedCopies() const {
        return QDir(CatalogCache::folder()).entryList({QStringLiteral("*.lib")}, QDir::Files);
    }
    bool waitForSavedCopies(int n) {
        return QTest::qWaitFor([&] { return savedCopies().size() == n; }, 10000);
    }

    std::optional<Json> stored(const QString &key) const { return store->value(key); }
};

} // namespace kv::test
