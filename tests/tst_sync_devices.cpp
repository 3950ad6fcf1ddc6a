// Two devices, each with its own preferences folder, keychain and state objects, signed in to one
// account on the project's sync server: what one changes reaches the other, concurrent changes
// resolve by the merge rules, and the account operations of the sync state keep the session and
// its merge base apart from any other.
#include "app_state_fixture.h"
#include "state/sync_state.h"
#include "support/items.h"
#include "support/sync_server.h"
#include "sync/sync_engine.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

const QString kPassword = QStringLiteral("correct horse 1");

// One installation: the state objects as start-up wires them, with the sync state on top.
struct SyncDevice {
    StateFixture f;
    SyncState sync;
    // Counts how often onApplied has fired. After the second device's first sign-in it is 1, and
    // it stays unchanged when a run is stopped before writing, so it tells whether a run applied
    // anything here.
    int appliedRuns = 0;

    // onApplied is assigned only after init has been waited for, so appliedRuns counts only what
    // later sign-ins and runs apply.
    SyncDevice() {
        sync.setConnector(std::make_shared<ServerConnector>(f.store.get(), &f.secrets));
        waitTask(sync.init(f.store.get(), &f.secrets));
        // Reloading profiles, settings and app state from the store makes the in-memory objects
        // show what a run wrote. Without it, the checks on settings, favourites and edits would
        // read the values from before the run.
        sync.onApplied = [this] {
            ++appliedRuns;
            f.profiles->reload();
            f.settings->reloadFromPrefs();
            f.app->reloadFromPrefs();
        };
    }
    // Gives the error text, or nullopt on success. With create true a new account is made, and
    // with false the device joins an existing one.
    std::optional<QString> signIn(const QString &base, const QString &email, bool create) {
        return waitTask(sync.signIn(base, email, kPassword, create));
    }
    // Waits for the run and fails the test on any error text. QVERIFY2 returns only from this
    // helper, so the calling test goes on after a failure here.
    void syncNow() {
        waitTask(sync.syncNow(false));
        QVERIFY2(sync.error().isEmpty(), qPrintable(sync.error()));
    }
    QString language() const { return f.settings->language(); }
};

QString text(const std::optional<QString> &t) {
    return t.value_or(QStringLiteral("<none>"));
}

} // namespace

class TestSyncDevices : public QObject {
    Q_OBJECT

    std::unique_ptr<SyncServerProcess> m_server;
    // Each newEmail call raises this counter, so every test signs up its own account on the one
    // server process that all tests share.
    int m_accounts = 0;

    QString newEmail() { return QStringLiteral("device%1@example.org").arg(++m_accounts); }

private Q_SLOTS:
    // The server is started once for the whole test case. If it is not running, the failing check
    // here stops every test function from running.
    void initTestCase() {
        m_server = std::make_unique<SyncServerProcess>();
        QVERIFY2(m_server->running(), qPrintable(m_server->failure()));
    }

    void twoDevicesConverge() {
        const QString email = newEmail();
        SyncDevice a;
        // Device a creates the account, so b can later join it with create false.
        QCOMPARE(text(a.signIn(m_server->base(), email, true)), QStringLiteral("<none>"));
        QVERIFY(a.sync.signedIn());
        QVERIFY(a.sync.plainHttp());

        const MediaItemPtr one = item(QStringLiteral("1"), QStringLiteral("One"));
        const MediaItemPtr two = item(QStringLiteral("2"), QStringLiteral("Two"));
        const MediaItemPtr three = item(QStringLiteral("3"), QStringLiteral("Three"));
        a.f.settings->set(QStringLiteral("language"), Json("es"));
        a.f.settings->set(QStringLiteral("sortAz"), Json(true));
        a.f.settings->set(QStringLiteral("layout"), Json("deck")); // stays on this device
        a.f.app->toggleFavorite(*one);
        a.f.app->renameChannel(*one, QStringLiteral("Uno"));
        a.f.profiles->add(QStringLiteral("Kid"), true);
        a.f.profiles->setPin(QStringLiteral("1234"));
        // The source of the custom shader "mine", enabled on a together with "grain".
        const QString kHook = QStringLiteral("//!HOOK MAIN\n//!BIND HOOKED\nvec4 hook() { return HOOKED_tex(HOOKED_pos); }");
        a.f.settings->setShaders(std::nullopt, QStringList{"mine", "grain"},
                                 QList<ShaderDef>{ShaderDef{QStringLiteral("mine"), QStringLiteral("Mine"), {}, kHook}});
        // a pushes every change before b exists, so b receives all of it at sign-in.
        a.syncNow();

        SyncDevice b;
        QCOMPARE(text(b.signIn(m_server->base(), email, false)), QStringLiteral("<none>"));
        // b runs no syncNow of its own: signing in already applied the account's values once,
        // which the checks below read.
        QCOMPARE(b.appliedRuns, 1);
        QCOMPARE(b.language(), QStringLiteral("es"));
        QVERIFY(b.f.settings->sortAz());
        // The layout was set on a with the "stays on this device" note, and b keeps its own value
        // instead of "deck".
        QCOMPARE(b.f.settings->layoutKey(), QStringLiteral("marquee"));
        QVERIFY(b.f.app->isFavorite(*one));
        QCOMPARE(b.f.app->edits().edits.value(one->key()).name, std::optional<QString>(QStringLiteral("Uno")));
        QCOMPARE(b.f.profiles->profiles().size(), 2);
        QVERIFY(b.f.profiles->hasPin());
        // The PIN arrives as the same stored hash and salt, not derived again on b.
        QCOMPARE(*b.f.store->getString(QStringLiteral("pinHash")), *a.f.store->getString(QStringLiteral("pinHash")));
        QCOMPARE(*b.f.store->getString(QStringLiteral("pinSalt")), *a.f.store->getString(QStringLiteral("pinSalt")));
        // The custom shader arrives, but is not enabled here until chosen here.
        QCOMPARE(b.f.settings->customShaders().size(), 1);
        // Only "grain" came across as enabled, because "mine" was enabled only on a.
        QCOMPARE(b.f.settings->enabledShaders(), QStringList{"grain"});

        // Concurrent changes on both devices.
        a.f.settings->set(QStringLiteral("language"), Json("it"));
        a.f.app->hideChannel(*two);
        b.f.settings->set(QStringLiteral("language"), Json("pt"));
        b.f.app->renameChannel(*three, QStringLiteral("Tres"));
        b.f.app->toggleFavorite(*two);
        // Order matters here. a pushes "it" first. b then merges with base "es", local "pt" and
        // remote "it", and its local change wins. The third run gives a base "it", local "it" and
        // remote "pt", so a takes "pt" and both devices agree.
        a.syncNow();
        b.syncNow();
        a.syncNow();
        for (SyncDevice *d : {&a, &b}) {
            // The later change of the same key wins; edits of different channels both survive.
            QCOMPARE(d->language(), QStringLiteral("pt"));
            QVERIFY(d->f.app->isFavorite(*one));
            QVERIFY(d->f.app->isFavorite(*two));
            QVERIFY(d->f.app->edits().edits.value(two->key()).hidden);
            QCOMPARE(d->f.app->edits().edits.value(three->key()).name, std::optional<QString>(QStringLiteral("Tres")));
            QCOMPARE(d->f.app->edits().edits.value(one->key()).name, std::optional<QString>(QStringLiteral("Uno")));
        }
        // Device-local values on a come through all three merges: its layout and its enabled list
        // that includes "mine".
        QCOMPARE(a.f.settings->layoutKey(), QStringLiteral("deck"));
        QCOMPARE(a.f.settings->enabledShaders(), (QStringList{"mine", "grain"}));
    }

    // A provider password stays with its source's host and user: a source moved elsewhere by
    // another device needs its password again here, and a removed one leaves no password behind.
    void passwordsStayWithHostAndUser() {
        const QString email = newEmail();
        // Builds one stored source entry as JSON text: an xtream source with user "u" and no
        // password.
        auto source = [](const char *name, const char *url) {
            Source s;
            s.name = QString::fromLatin1(name);
            s.type = SourceType::xtream;
            s.url = QString::fromLatin1(url);
            s.user = QStringLiteral("u");
            return QString::fromUtf8(dumpJson(s.toJson()));
        };
        SyncDevice a;
        QCOMPARE(text(a.signIn(m_server->base(), email, true)), QStringLiteral("<none>"));
        // Sources are written straight to the store, not through the app state, and then pushed.
        a.f.store->setStringList(QStringLiteral("sources"),
                                 {source("Keep", "http://127.0.0.1:1"), source("Move", "http://127.0.0.2:1"),
                                  source("Gone", "http://127.0.0.3:1")});
        a.syncNow();

        SyncDevice b;
        QCOMPARE(text(b.signIn(m_server->base(), email, false)), QStringLiteral("<none>"));
        // All three sources arrive on b, and each needs a password there because passwords do not
        // travel.
        QCOMPARE(b.f.app->sources().size(), 3);
        for (const char *n : {"Keep", "Move", "Gone"}) {
            QVERIFY(b.f.app->sourceNeedsPasswordByName(QString::fromLatin1(n)));
            Source s = b.f.app->sources().at(b.f.app->sourceNames().indexOf(QString::fromLatin1(n)));
            waitTask(b.f.app->setSourcePassword(s, QStringLiteral("pw-") + QString::fromLatin1(n)));
        }
        QVERIFY(b.f.settle());
        QVERIFY(!b.f.app->sourceNeedsPasswordByName(QStringLiteral("Move")));
        b.syncNow();

        // "Move" now points to another host, "Gone" is dropped, and "Keep" is unchanged.
        a.f.store->setStringList(QStringLiteral("sources"),
                                 {source("Keep", "http://127.0.0.1:1"), source("Move", "http://127.0.0.9:1")});
        a.syncNow();
        b.syncNow();
        QCOMPARE(b.f.app->sourceNames(), (QStringList{"Keep", "Move"}));
        QVERIFY(!b.f.app->sourceNeedsPasswordByName(QStringLiteral("Keep")));
        // The need for a password on "Move" is polled for up to 5000 ms instead of being checked
        // once.
        QVERIFY(QTest::qWaitFor([&] { return b.f.app->sourceNeedsPasswordByName(QStringLiteral("Move")); }, 5000));
        // Stored secrets are named "pass:" plus the source name. Only Keep's password is left,
        // because Move changed host and Gone was removed.
        const QStringList secrets = b.f.secrets.contents().keys();
        QVERIFY(secrets.contains(QStringLiteral("pass:Keep")));
        QVERIFY(!secrets.contains(QStringLiteral("pass:Move")));
        QVERIFY(!secrets.contains(QStringLiteral("pass:Gone")));
    }

    void accountOperationsNeedASession() {
        SyncDevice d;
        // A device that never signed in gets the error text back for both account operations.
        QCOMPARE(text(waitTask(d.sync.deleteAccount(kPassword))), QStringLiteral("Not signed in."));
        QCOMPARE(text(waitTask(d.sync.changePassword(kPassword, QStringLiteral("x")))), QStringLiteral("Not signed in."));
    }

    void signInWhileARunIsUnderWay() {
        const QString email = newEmail();
        SyncDevice d;
        QCOMPARE(text(d.signIn(m_server->base(), email, true)), QStringLiteral("<none>"));
        // The run is started but not waited for, so it is still busy when the second sign-in is
        // tried.
        auto running = d.sync.syncNow(false);
        QVERIFY(d.sync.busy());
        QCOMPARE(text(waitTask(d.sync.signIn(m_server->base(), newEmail(), kPassword, true))),
                 QStringLiteral("A sync is running. Try again in a moment."));
        // The refused sign-in left the session alone, so after the run finishes the email is still
        // the first account's.
        waitTask(std::move(running));
        QCOMPARE(d.sync.email(), email);
    }

    // Signing out while a run is under way: the run stops before it writes anything here.
    void signOutStopsARun() {
        const QString email = newEmail();
        SyncDevice a, b;
        QCOMPARE(text(a.signIn(m_server->base(), email, true)), QStringLiteral("<none>"));
        QCOMPARE(text(b.signIn(m_server->base(), email, false)), QStringLiteral("<none>"));
        b.f.settings->set(QStringLiteral("language"), Json("pt"));
        // b pushes "pt" so that a's run would have something to apply.
        b.syncNow();

        // Kept to prove below that the stopped run applied nothing.
        const int applied = a.appliedRuns;
        auto running = a.sync.syncNow(false);
        waitTask(a.sync.signOut());
        // Sign-out is waited for before the run ends. An unchanged appliedRuns and a language
        // other than "pt" show that nothing was written.
        waitTask(std::move(running));
        QVERIFY(!a.sync.signedIn());
        QVERIFY(!a.sync.busy());
        QCOMPARE(a.appliedRuns, applied);
        QVERIFY(a.language() != u"pt");
        // Sign-out removes the merge base and the session token but keeps the email.
        QVERIFY(!a.f.store->contains(QStringLiteral("syncBase")));
        QVERIFY(!a.f.secrets.contents().contains(QStringLiteral("sync:token")));
        QCOMPARE(a.sync.email(), email); // offered again at the next sign-in
    }

    // A password change elsewhere ends this device's sign-in: signed out with the server's words,
    // address and e-mail kept, base dropped. Signing in to another account starts afresh.
    void revokedSignInAndAnotherAccount() {
        const QString email = newEmail();
        SyncDevice a, b;
        QCOMPARE(text(a.signIn(m_server->base(), email, true)), QStringLiteral("<none>"));
        QCOMPARE(text(b.signIn(m_server->base(), email, false)), QStringLiteral("<none>"));
        QCOMPARE(text(waitTask(b.sync.changePassword(kPassword, QStringLiteral("another horse 2")))),
                 QStringLiteral("<none>"));
        // a does not yet know that its token is no longer valid, so its base is still there.
        QVERIFY(a.f.store->contains(QStringLiteral("syncBase")));
        // This does not go through the syncNow helper, because an error is expected here and the
        // helper would fail on it.
        waitTask(a.sync.syncNow(false));
        QVERIFY(!a.sync.signedIn());
        QVERIFY(!a.sync.error().isEmpty());
        QCOMPARE(a.sync.email(), email);
        QVERIFY(!a.f.store->contains(QStringLiteral("syncBase")));
        QVERIFY(!a.f.secrets.contents().contains(QStringLiteral("sync:token")));
        b.syncNow(); // still signed in with its own token

        const QString other = newEmail();
        // A local change made before signing in to another account, which starts with no base from
        // the first account.
        a.f.settings->set(QStringLiteral("language"), Json("es"));
        QCOMPARE(text(a.signIn(m_server->base(), other, true)), QStringLiteral("<none>"));
        // The merge base now belongs to the new account's email.
        QCOMPARE(SyncEngine::baseOwner(*a.f.store)->second, other);

        // Deleting the account signs out too.
        QVERIFY(waitTask(a.sync.deleteAccount(QStringLiteral("wrong password"))).has_value());
        QVERIFY(a.sync.signedIn());
        QCOMPARE(text(waitTask(a.sync.deleteAccount(kPassword))), QStringLiteral("<none>"));
        QVERIFY(!a.sync.signedIn());
        QVERIFY(!a.f.store->contains(QStringLiteral("syncBase")));
    }
};

QTEST_GUILESS_MAIN(TestSyncDevices)
#include "tst_sync_devices.moc"
