// The Sync page and its account dialogs over a real sync state signed in to the project's own sync
// server (a private preferences file and an in-memory keychain per device): the rows in each
// state, the time since the last run, and the sign-in, create, password, delete and sign-out
// flows with what each leaves in the dialog.
#include "state/sync_state.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "support/sync_server.h"
#include "sync/sync_session.h"
#include "sync_account_form.h"
#include "sync_page_model.h"
#include "util/clock.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

const QString kPassword = QStringLiteral("correct horse 1");

// One installation: its own preferences file and keychain, and the sync state as start-up makes
// it (with the connector to real servers).
struct Device {
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store;
    MemorySecretStore secrets;
    std::unique_ptr<SyncState> sync;

    Device() {
        store = std::make_unique<PrefsStore>(dir.filePath(QStringLiteral("prefs.json")));
        restart();
    }
    // A new sync state over the same store and keychain, as after the application restarted.
    void restart() {
        sync = std::make_unique<SyncState>();
        sync->setConnector(std::make_shared<ServerConnector>(store.get(), &secrets));
        waitTask(sync->init(store.get(), &secrets));
    }
    std::optional<QString> signIn(const QString &server, const QString &email, bool create,
                                  const QString &password = kPassword) {
        return waitTask(sync->signIn(server, email, password, create));
    }
};

// One line per row: the key, then the title (not for the long texts), " — " and the subtitle
// when there is one, the value of an information row or a switch, and " (off)" for a row that
// cannot be used.
QStringList describe(const SyncPageModel &m) {
    QStringList out;
    for (const QVariant &v : m.rows()) {
        const QVariantMap r = v.toMap();
        const QString kind = r.value(u"kind"_qs).toString();
        QString line = r.value(u"key"_qs).toString();
        if (kind != u"intro" && kind != u"note" && kind != u"warning") line += u' ' + r.value(u"title"_qs).toString();
        if (kind == u"info") line += u" = "_qs + r.value(u"value"_qs).toString();
        if (kind == u"switch") line += r.value(u"value"_qs).toBool() ? u" [on]"_qs : u" [off]"_qs;
        if (!r.value(u"subtitle"_qs).toString().isEmpty() && kind == u"action" &&
            r.value(u"key"_qs).toString() == u"syncNow")
            line += u" — "_qs + r.value(u"subtitle"_qs).toString();
        if ((kind == u"action" || kind == u"switch") && !r.value(u"enabled"_qs).toBool()) line += u" (off)"_qs;
        if (r.value(u"accent"_qs).toBool()) line += u" (accent)"_qs;
        out << line;
    }
    return out;
}

QString text(const std::optional<QString> &t) {
    return t.value_or(QStringLiteral("<none>"));
}

// Waits for the form's operation to end; true when it ended.
bool settled(const SyncAccountForm &form) {
    return QTest::qWaitFor([&] { return !form.working(); }, 30000);
}

const QStringList kSignedOut = {u"intro"_qs, u"accountHeader Account"_qs, u"signIn Sign in"_qs,
                                u"create Create an account"_qs, u"syncedHeader What is synced"_qs, u"synced"_qs};

QStringList signedIn(const QString &email, const QString &server, const QString &syncRow, bool autoOn = true) {
    return {u"intro"_qs,
            u"accountHeader Account"_qs,
            u"email E-mail = "_qs + email,
            u"server Server = "_qs + server,
            u"plainHttp"_qs,
            u"syncHeader Sync"_qs,
            syncRow,
            autoOn ? u"auto Sync by itself [on]"_qs : u"auto Sync by itself [off]"_qs,
            u"manageHeader Account"_qs,
            u"changePassword Change password"_qs,
            u"signOut Sign out"_qs,
            u"delete Delete the account (accent)"_qs,
            u"syncedHeader What is synced"_qs,
            u"synced"_qs};
}

} // namespace

class TestSyncPage : public QObject {
    Q_OBJECT

    std::unique_ptr<SyncServerProcess> m_server;
    std::unique_ptr<SyncServerProcess> m_closed;
    int m_accounts = 0;

    QString newEmail() { return QStringLiteral("page%1@example.org").arg(++m_accounts); }
    QString base() const { return m_server->base(); }
    QString shown() const { return m_server->base().mid(int(qstrlen("http://"))); }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<SyncServerProcess>();
        QVERIFY2(m_server->running(), qPrintable(m_server->failure()));
        m_closed = std::make_unique<SyncServerProcess>(QStringLiteral("closed"));
        QVERIFY2(m_closed->running(), qPrintable(m_closed->failure()));
    }

    void ago_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("now") << qint64(0) << u"just now"_qs;
        QTest::newRow("44 s") << qint64(44) << u"just now"_qs;
        QTest::newRow("45 s") << qint64(45) << u"0 min ago"_qs;
        QTest::newRow("59 s") << qint64(59) << u"0 min ago"_qs;
        QTest::newRow("1 min") << qint64(60) << u"1 min ago"_qs;
        QTest::newRow("59 min 59 s") << qint64(59 * 60 + 59) << u"59 min ago"_qs;
        QTest::newRow("1 h") << qint64(3600) << u"1 h ago"_qs;
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << u"23 h ago"_qs;
        QTest::newRow("24 h") << qint64(24 * 3600) << u"1 days ago"_qs;
        QTest::newRow("47 h 59 min") << qint64(47 * 3600 + 59 * 60) << u"1 days ago"_qs;
        QTest::newRow("3 days") << qint64(3 * 24 * 3600 + 5) << u"3 days ago"_qs;
        QTest::newRow("clock went back") << qint64(-600) << u"just now"_qs;
    }
    void ago() {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(syncpage::ago(seconds), expected);
    }

    void serverTexts_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("https") << u"https://sync.example.org"_qs << u"sync.example.org"_qs << u"sync.example.org"_qs;
        QTest::newRow("https with port and path")
            << u"https://example.org:8443/sync"_qs << u"example.org:8443/sync"_qs << u"example.org:8443/sync"_qs;
        QTest::newRow("http keeps its scheme in the dialog")
            << u"http://192.168.1.20:8080"_qs << u"192.168.1.20:8080"_qs << u"http://192.168.1.20:8080"_qs;
        QTest::newRow("nothing saved") << QString() << QString() << QString();
    }
    void serverTexts() {
        QFETCH(QString, saved);
        QFETCH(QString, row);
        QFETCH(QString, dialog);
        QCOMPARE(syncpage::shownServer(saved), row);
        QCOMPARE(syncpage::dialogServer(saved), dialog);
    }

    // The rows in each state the page can meet.
    void rows_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("signed out") << u"signedOut"_qs;
        QTest::newRow("signed out after a failed sign-in") << u"failedSignIn"_qs;
        QTest::newRow("signed out while signing in") << u"signingIn"_qs;
        QTest::newRow("signed in, synced 3 min ago") << u"synced"_qs;
        QTest::newRow("signed in, never synced on this device") << u"neverSynced"_qs;
        QTest::newRow("signed in, running") << u"running"_qs;
        QTest::newRow("signed in, last run failed") << u"failedRun"_qs;
        QTest::newRow("signed in, automatic sync off") << u"autoOff"_qs;
    }
    void rows() {
        QFETCH(QString, state);
        Device d;
        SyncPageModel m;
        m.setSync(d.sync.get());
        const QString email = newEmail();
        QStringList expected;
        if (state == u"signedOut") {
            expected = kSignedOut;
        } else if (state == u"failedSignIn") {
            const std::optional<QString> result = d.signIn(base(), email, false);
            QVERIFY(result && !result->isEmpty());
            expected = kSignedOut;
            expected.insert(2, u"error "_qs + *result);
        } else if (state == u"signingIn") {
            SyncAccountForm form;
            form.setSync(d.sync.get());
            form.setAction(SyncAccountForm::Create);
            form.signIn(base(), email, kPassword);
            expected = kSignedOut;
            expected[2] += u" (off)"_qs;
            expected[3] += u" (off)"_qs;
            QCOMPARE(describe(m), expected);
            QCOMPARE(m.firstActionable(), QString()); // the page's focus stays on Back
            QVERIFY(settled(form));
            QVERIFY(d.sync->signedIn());
            return;
        } else if (state == u"synced") {
            QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
            ManualClock clock(d.sync->lastSync().toMSecsSinceEpoch() + 3 * 60'000 + 10'000);
            ScopedClock scoped(clock);
            SyncPageModel later;
            later.setSync(d.sync.get());
            QCOMPARE(describe(later), signedIn(email, shown(), u"syncNow Sync now — Last synced 3 min ago"_qs));
            return;
        } else if (state == u"neverSynced") {
            QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
            d.store->remove(u"syncLast"_qs);
            d.restart();
            m.setSync(d.sync.get());
            QVERIFY(d.sync->signedIn());
            expected = signedIn(email, shown(), u"syncNow Sync now — Not synced yet"_qs);
        } else if (state == u"running") {
            QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
            m.syncNow();
            QCOMPARE(describe(m), signedIn(email, shown(), u"syncNow Syncing… — Last synced just now (off)"_qs));
            QCOMPARE(m.firstActionable(), u"auto"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(!d.sync->busy(), 30000);
            expected = signedIn(email, shown(), u"syncNow Sync now — Last synced just now"_qs);
        } else if (state == u"failedRun") {
            SyncProxy proxy(*m_server);
            QCOMPARE(text(d.signIn(proxy.base(), email, true)), u"<none>"_qs);
            proxy.fault = SyncProxy::Fault::noItems;
            waitTask(d.sync->syncNow(true)); // a quiet run, as the timers start them
            QVERIFY(!d.sync->error().isEmpty());
            QVERIFY(d.sync->signedIn());
            expected = signedIn(email, proxy.base().mid(7), u"syncNow Sync now — "_qs + d.sync->error());
            QCOMPARE(describe(m), expected);
            // A run that succeeds replaces the error with the time.
            proxy.fault = SyncProxy::Fault::none;
            m.syncNow();
            QTRY_VERIFY_WITH_TIMEOUT(!d.sync->busy(), 30000);
            expected = signedIn(email, proxy.base().mid(7), u"syncNow Sync now — Last synced just now"_qs);
            QCOMPARE(describe(m), expected);
            return;
        } else if (state == u"autoOff") {
            QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
            m.setAuto(false);
            QVERIFY(!d.sync->autoSync());
            QVERIFY(!d.sync->periodicTimerRunning());
            expected = signedIn(email, shown(), u"syncNow Sync now — Last synced just now"_qs, false);
        }
        QCOMPARE(describe(m), expected);
        QCOMPARE(m.firstActionable(), d.sync->signedIn() ? u"syncNow"_qs : u"signIn"_qs);
    }

    // The account dialog: what it ends with (closed, or open with an error) and where the device
    // stands afterwards.
    void accountDialog_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("error"); // "*": any text
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("sign in") << u"account"_qs << false << kPassword << true << QString() << true;
        QTest::newRow("create") << u""_qs << true << kPassword << true << QString() << true;
        QTest::newRow("create an account that exists") << u"account"_qs << true << kPassword << false << u"*"_qs << false;
        QTest::newRow("wrong password") << u"account"_qs << false << u"not the password"_qs << false << u"*"_qs << false;
        QTest::newRow("no such account") << u""_qs << false << kPassword << false << u"*"_qs << false;
        QTest::newRow("server closed to new accounts")
            << u"closed"_qs << true << kPassword << false << u"This server is not accepting new accounts."_qs << false;
        QTest::newRow("not a sync server") << u"html"_qs << false << kPassword << false << u"*"_qs << false;
        QTest::newRow("first sync fails: stays open, signed in")
            << u"firstRunFails"_qs << true << kPassword << false << u"*"_qs << true;
        QTest::newRow("while a sync runs") << u"busy"_qs << false << kPassword << false
                                           << u"A sync is running. Try again in a moment."_qs << true;
    }
    void accountDialog() {
        QFETCH(QString, setup);
        QFETCH(bool, create);
        QFETCH(QString, password);
        QFETCH(bool, closes);
        QFETCH(QString, error);
        QFETCH(bool, signedIn);
        const QString email = newEmail();
        QString server = base();
        std::unique_ptr<SyncProxy> proxy;
        Device d;
        if (setup == u"account") {
            Device other;
            QCOMPARE(text(other.signIn(base(), email, true)), u"<none>"_qs);
        } else if (setup == u"closed") {
            server = m_closed->base();
        } else if (setup == u"html" || setup == u"firstRunFails") {
            proxy = std::make_unique<SyncProxy>(*m_server);
            proxy->fault = setup == u"html" ? SyncProxy::Fault::html : SyncProxy::Fault::noItems;
            server = proxy->base();
        } else if (setup == u"busy") {
            QCOMPARE(text(d.signIn(base(), newEmail(), true)), u"<none>"_qs);
            startDetached(d.sync->syncNow(true));
            QVERIFY(d.sync->busy());
        }
        const QString before = d.sync->email();

        SyncAccountForm form;
        form.setSync(d.sync.get());
        form.setAction(create ? SyncAccountForm::Create : SyncAccountForm::SignIn);
        QCOMPARE(form.title(), create ? u"Create an account"_qs : u"Sign in"_qs);
        QCOMPARE(form.submitLabel(), create ? u"Create account"_qs : u"Sign in"_qs);
        QSignalSpy finished(&form, &SyncAccountForm::finished);
        form.signIn(server, email, password);
        if (form.working()) {
            QCOMPARE(form.submitLabel(), u"Working…"_qs);
            form.signIn(server, email, password); // a second press while working starts nothing
        }
        QVERIFY(settled(form));
        QTRY_VERIFY_WITH_TIMEOUT(!d.sync->busy(), 30000);

        QCOMPARE(finished.size(), closes ? 1 : 0);
        if (error == u"*")
            QVERIFY(!form.error().isEmpty());
        else
            QCOMPARE(form.error(), error);
        QCOMPARE(d.sync->signedIn(), signedIn);
        if (setup == u"busy") {
            QCOMPARE(d.sync->email(), before); // nothing changed
        } else if (signedIn) {
            QCOMPARE(d.sync->email(), email);
            // The page behind the dialog shows the account, with the dialog's error as the run's.
            SyncPageModel page;
            page.setSync(d.sync.get());
            QVERIFY(page.signedIn());
            if (!closes) {
                QCOMPARE(d.sync->error(), form.error());
                QVERIFY(describe(page).contains(u"syncNow Sync now — "_qs + form.error()));
            }
        } else {
            // The signed-out page shows why.
            SyncPageModel page;
            page.setSync(d.sync.get());
            QCOMPARE(describe(page).value(2), u"error "_qs + form.error());
        }
        QCOMPARE(form.submitLabel(), create ? u"Create account"_qs : u"Sign in"_qs);
    }

    // The dialog offers the saved address (an http one with its scheme) and e-mail; closed while
    // signing in, the sign-in still completes and nothing is told to the gone dialog.
    void accountDialogClosedWhileWorking() {
        Device d;
        const QString email = newEmail();
        {
            SyncAccountForm first;
            first.setSync(d.sync.get());
            QCOMPARE(first.initialServer(), QString());
            QCOMPARE(first.initialEmail(), QString());
        }
        auto *form = new SyncAccountForm;
        form->setSync(d.sync.get());
        form->setAction(SyncAccountForm::Create);
        QSignalSpy finished(form, &SyncAccountForm::finished);
        form->signIn(base(), email, kPassword);
        QVERIFY(form->working());
        form->dismiss();
        QTRY_VERIFY_WITH_TIMEOUT(d.sync->signedIn() && !d.sync->busy(), 30000);
        QVERIFY(d.sync->error().isEmpty());
        QCOMPARE(finished.size(), 0);
        QVERIFY(form->error().isEmpty());

        delete form;

        // Signed out, the dialog offers the same address (the http scheme kept) and e-mail.
        waitTask(d.sync->signOut());
        QVERIFY(!d.sync->signedIn());
        SyncAccountForm again;
        again.setSync(d.sync.get());
        QCOMPARE(again.initialServer(), base());
        QVERIFY(again.initialServer().startsWith(u"http://"_qs));
        QCOMPARE(again.initialEmail(), email);

        // Gone altogether while working: the sign-in goes on without it.
        auto *gone = new SyncAccountForm;
        gone->setSync(d.sync.get());
        gone->signIn(base(), email, kPassword);
        QVERIFY(d.sync->busy());
        delete gone;
        QTRY_VERIFY_WITH_TIMEOUT(d.sync->signedIn() && !d.sync->busy(), 30000);
        QVERIFY(d.sync->error().isEmpty());
    }

    // Changing the password: a wrong current password stays in the dialog; the right one closes
    // it, this device stays signed in, and only the new password signs in from now on.
    void changePassword() {
        Device d;
        const QString email = newEmail();
        const QString next = u"battery staple 2"_qs;
        QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
        SyncAccountForm form;
        form.setSync(d.sync.get());
        form.setAction(SyncAccountForm::ChangePassword);
        QCOMPARE(form.title(), u"Change password"_qs);
        QCOMPARE(form.submitLabel(), u"Change"_qs);
        QSignalSpy finished(&form, &SyncAccountForm::finished);

        form.changePassword(u"not the password"_qs, next);
        QVERIFY(settled(form));
        QCOMPARE(finished.size(), 0);
        QVERIFY(!form.error().isEmpty());

        form.changePassword(kPassword, next);
        QVERIFY(form.error().isEmpty()); // cleared when the new attempt starts
        QVERIFY(settled(form));
        QCOMPARE(finished.size(), 1);
        QVERIFY(form.error().isEmpty());
        QVERIFY(d.sync->signedIn());
        waitTask(d.sync->syncNow(false));
        QVERIFY2(d.sync->error().isEmpty(), qPrintable(d.sync->error()));

        Device other;
        QVERIFY(other.signIn(base(), email, false, kPassword).has_value());
        QCOMPARE(text(other.signIn(base(), email, false, next)), u"<none>"_qs);
    }

    // Deleting the account: a wrong password changes nothing; the right one closes the dialog,
    // signs this device out (address and e-mail kept) and the account is gone.
    void deleteAccount() {
        Device d;
        const QString email = newEmail();
        QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
        SyncPageModel page;
        page.setSync(d.sync.get());
        SyncAccountForm form;
        form.setSync(d.sync.get());
        form.setAction(SyncAccountForm::DeleteAccount);
        QCOMPARE(form.title(), u"Delete the account?"_qs);
        QCOMPARE(form.submitLabel(), u"Delete"_qs);
        QSignalSpy finished(&form, &SyncAccountForm::finished);

        form.deleteAccount(u"not the password"_qs);
        QVERIFY(settled(form));
        QCOMPARE(finished.size(), 0);
        QVERIFY(!form.error().isEmpty());
        QVERIFY(d.sync->signedIn());

        form.deleteAccount(kPassword);
        QVERIFY(settled(form));
        QCOMPARE(finished.size(), 1);
        QVERIFY(form.error().isEmpty());
        QVERIFY(!d.sync->signedIn());
        QCOMPARE(describe(page), kSignedOut);
        QCOMPARE(d.sync->email(), email);

        Device other;
        QVERIFY(other.signIn(base(), email, false).has_value());
        QVERIFY(!other.sync->signedIn());
    }

    // Signing out from the page: told when done, the page shows the signed-out rows, the next
    // local change arms nothing, and the address and e-mail stay for the dialog.
    void signOut() {
        Device d;
        const QString email = newEmail();
        QCOMPARE(text(d.signIn(base(), email, true)), u"<none>"_qs);
        SyncPageModel page;
        page.setSync(d.sync.get());
        QSignalSpy out(&page, &SyncPageModel::signedOut);
        page.signOut();
        QTRY_COMPARE_WITH_TIMEOUT(out.size(), 1, 30000);
        QVERIFY(!page.signedIn());
        QCOMPARE(describe(page), kSignedOut);
        QVERIFY(!d.sync->lastSync().isValid());
        d.sync->localChange();
        QVERIFY(!d.sync->changeTimerPending());
        SyncAccountForm form;
        form.setSync(d.sync.get());
        QCOMPARE(form.initialEmail(), email);
        QCOMPARE(form.initialServer(), base());
        // Nothing is left to sign in with after a restart.
        d.restart();
        QVERIFY(!d.sync->signedIn());
    }
};

QTEST_MAIN(TestSyncPage)
#include "tst_sync_page.moc"
