// The sync client and the sync engine against the project's own sync server, started by the test
// on a free loopback port, and through a proxy that makes it misbehave: what the client accepts and
// refuses, how a run merges and uploads, and that a failing or lossy server never costs local data.
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "support/loopback_server.h"
#include "support/sync_server.h"
#include "sync/sync_api.h"
#include "sync/sync_engine.h"
#include "sync/sync_value.h"
#include "util/wait.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// A device: its own preferences file and keychain.
struct Device {
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>(dir.filePath(QStringLiteral("prefs.json")));
    MemorySecretStore secrets;
    int applied = 0;
};

QString errorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const SyncException &e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

QString enc(const Json &v) {
    return *encodeValue(v);
}

} // namespace

class TestSyncClient : public QObject {
    Q_OBJECT

    std::unique_ptr<SyncServerProcess> m_server;
    int m_accounts = 0;

    QString newEmail() { return QStringLiteral("user%1@example.org").arg(++m_accounts); }

    // A signed-in client of a new account on `base`.
    std::unique_ptr<SyncApi> account(const QString &base, QString *email = nullptr) {
        const QString mail = newEmail();
        if (email) *email = mail;
        auto api = std::make_unique<SyncApi>(base);
        waitTask(api->signIn(mail, QStringLiteral("correct horse 1"), true, QStringLiteral("test")));
        return api;
    }
    std::unique_ptr<SyncApi> again(const QString &base, const QString &email) {
        auto api = std::make_unique<SyncApi>(base);
        waitTask(api->signIn(email, QStringLiteral("correct horse 1"), false, QStringLiteral("test")));
        return api;
    }
    SyncReport run(SyncApi &api, Device &d, const QString &email) {
        SyncRunHooks hooks;
        hooks.applied = [&d] { ++d.applied; };
        SyncEngine engine(api, *d.store, email, &d.secrets, hooks);
        return waitTask(engine.run());
    }
    static RemoteItem item(SyncApi &api, const QString &key) {
        const RemoteItems all = waitTask(api.fetch());
        for (const auto &[k, v] : all.items)
            if (k == key) return v;
        return RemoteItem{std::nullopt, -1};
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<SyncServerProcess>();
        QVERIFY2(m_server->running(), qPrintable(m_server->failure()));
    }

    void normalizeServer_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("bare host") << "  sync.example.org/ " << "https://sync.example.org";
        QTest::newRow("path kept") << "https://example.org/sync//" << "https://example.org/sync";
        QTest::newRow("loopback over http") << "http://127.0.0.1:8765///" << "http://127.0.0.1:8765";
        QTest::newRow("private network over http") << "http://192.168.1.5:8765" << "http://192.168.1.5:8765";
        QTest::newRow("local name over http") << "http://nas.local" << "http://nas.local";
        QTest::newRow("ipv6 loopback") << "http://[::1]:9000" << "http://[::1]:9000";
        QTest::newRow("internet over http") << "http://sync.example.org" << "plain";
        QTest::newRow("a public address over http") << "http://8.8.8.8" << "plain";
        QTest::newRow("other scheme") << "ftp://example.org" << "bad";
        QTest::newRow("scheme alone") << "https://" << "bad";
        QTest::newRow("empty") << "" << "empty";
        QTest::newRow("blanks") << "   " << "empty";
        QTest::newRow("user and password") << "https://me:pw@example.org" << "userinfo";
        QTest::newRow("user alone") << "me@example.org" << "userinfo";
    }
    void normalizeServer() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        const QMap<QString, QString> errors = {
            {"plain", "Plain http is only allowed for a sync server on this computer or the local network. Use an https address."},
            {"bad", "That does not look like a server address."},
            {"empty", "Type the address of your sync server."},
            {"userinfo", "A sync server address must not hold a user name or password."},
        };
        const QString got = errorOf([&] { QCOMPARE(SyncApi::normalizeServer(typed), result); });
        QCOMPARE(got, errors.contains(result) ? errors[result] : QStringLiteral("<no error>"));
    }

    // The account operations of the real server.
    void accounts() {
        SyncApi anon(m_server->base());
        const QString mode = waitTask(anon.health());
        QVERIFY2(mode == u"open" || mode == u"first", qPrintable(mode));

        QString email;
        auto first = account(m_server->base(), &email);
        QVERIFY(first->token() && !first->token()->isEmpty());
        auto second = again(m_server->base(), email);
        QVERIFY(*second->token() != *first->token());

        // A wrong password is refused with the server's own words.
        SyncApi wrong(m_server->base());
        const QString refused = errorOf(
            [&] { waitTask(wrong.signIn(email, QStringLiteral("not it at all"), false, QStringLiteral("t"))); });
        QVERIFY(refused != u"<no error>" && !refused.isEmpty());

        // A password change keeps this token and revokes the other.
        waitTask(first->changePassword(QStringLiteral("correct horse 1"), QStringLiteral("correct horse 2")));
        waitTask(first->fetch());
        try {
            waitTask(second->fetch());
            QFAIL("the other token still works");
        } catch (const SyncException &e) {
            QVERIFY(e.unauthorized());
        }

        // Deleting the account: a wrong password changes nothing, the right one ends it.
        QVERIFY(errorOf([&] { waitTask(first->deleteAccount(QStringLiteral("nope"))); }) != u"<no error>");
        waitTask(first->fetch());
        waitTask(first->deleteAccount(QStringLiteral("correct horse 2")));
        QVERIFY(!first->token());
        SyncApi gone(m_server->base());
        QVERIFY(errorOf([&] {
                    waitTask(gone.signIn(email, QStringLiteral("correct horse 2"), false, QStringLiteral("t")));
                }) != u"<no error>");

        // Sign-out never fails and drops the token, also when the server is gone.
        auto third = account(m_server->base());
        waitTask(third->signOut());
        QVERIFY(!third->token());
        SyncApi dead(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), QStringLiteral("t"));
        waitTask(dead.signOut());
        QVERIFY(!dead.token());
    }

    // Writes are compare-and-set on the revision; a deletion is a tombstone; keys travel encoded.
    void itemsAndRevisions() {
        auto api = account(m_server->base());
        QVERIFY(waitTask(api->fetch()).items.isEmpty());
        const QString key = QStringLiteral("favorites:p1");
        const PutResult a = waitTask(api->put(key, enc(Json::array({"x"})), 0));
        QVERIFY(a.rev && *a.rev > 0);
        QCOMPARE(item(*api, key).rev, *a.rev);
        QCOMPARE(item(*api, key).value, enc(Json::array({"x"})));

        // A write against an old revision is refused with the current item.
        const PutResult stale = waitTask(api->put(key, enc(Json::array({"y"})), 0));
        QVERIFY(!stale.rev);
        QVERIFY(stale.conflict);
        QCOMPARE(stale.conflict->rev, *a.rev);
        QCOMPARE(stale.conflict->value, enc(Json::array({"x"})));

        const PutResult del = waitTask(api->put(key, std::nullopt, *a.rev));
        QVERIFY(del.rev && *del.rev > *a.rev);
        const RemoteItem tomb = item(*api, key);
        QCOMPARE(tomb.rev, *del.rev);
        QVERIFY(!tomb.value);
    }

    // Redirects are never followed: the token never goes where the user did not send it.
    void redirectsAreRefused() {
        QString email;
        auto real = account(m_server->base(), &email);
        LoopbackServer elsewhere;
        elsewhere.setFallback([&](const RecordedRequest &r) {
            return Reply::redirect(307, (m_server->base() + QString::fromUtf8(r.target)).toUtf8());
        });
        SyncApi api(elsewhere.base(), *real->token());
        QCOMPARE(errorOf([&] { waitTask(api.fetch()); }), QStringLiteral("The server answered with an error (307)."));
        QCOMPARE(elsewhere.requestCount(), 1);
    }

    // A certificate the system does not trust is never accepted, also on the local network.
    void tlsErrorsAreNotIgnored() {
        LoopbackServer web;
        web.enableTls();
        web.route(QStringLiteral("/api/health"), Reply::json(R"({"ok":true})"));
        SyncApi api(QStringLiteral("https://127.0.0.1:%1").arg(web.port()));
        const QString error = errorOf([&] { waitTask(api.health()); });
        QVERIFY2(error.startsWith(u"Could not reach the sync server."), qPrintable(error));
        QCOMPARE(web.requestCount(), 0);
    }

    // Answers that are not those of a sync server.
    void brokenAnswers_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("fetchError");
        QTest::addColumn<QString>("healthError");
        const QString notServer = QStringLiteral("That address did not answer like a Kestrovane sync server.");
        QTest::newRow("web page") << int(SyncProxy::Fault::html) << notServer << notServer;
        QTest::newRow("500 without a body") << int(SyncProxy::Fault::emptyError)
                                            << "The server answered with an error (500)." << notServer;
        QTest::newRow("no items") << int(SyncProxy::Fault::noItems)
                                  << "The sync server sent no items. Nothing was changed." << "";
        QTest::newRow("no answer") << int(SyncProxy::Fault::silent) << "The sync server did not answer."
                                   << "The sync server did not answer.";
        QTest::newRow("answer stalls") << int(SyncProxy::Fault::stall) << "The sync server did not answer." << "";
    }
    void brokenAnswers() {
        QFETCH(int, fault);
        QFETCH(QString, fetchError);
        QFETCH(QString, healthError);
        QString email;
        auto real = account(m_server->base(), &email);
        Device d;
        d.store->setStringList(QStringLiteral("favorites"), {QStringLiteral("live:1")});
        d.store->setString(QStringLiteral("language"), QStringLiteral("it"));
        run(*real, d, email); // a base, and the same values on the server
        QCOMPARE(d.applied, 0);

        SyncProxy proxy(*m_server);
        proxy.fault = SyncProxy::Fault(fault);
        SyncApi api(proxy.base(), *real->token());
        SyncLimits quick;
        quick.answer = std::chrono::milliseconds(1500);
        quick.idle = std::chrono::milliseconds(1500);
        api.setLimits(quick);
        const QString before = QString::fromUtf8(dumpJson(*d.store->value(QStringLiteral("syncBase"))));
        QCOMPARE(errorOf([&] { run(api, d, email); }), fetchError);
        if (!healthError.isEmpty()) QCOMPARE(errorOf([&] { waitTask(api.health()); }), healthError);
        // Nothing was written here, and the base is as it was.
        QCOMPARE(d.applied, 0);
        QCOMPARE(*d.store->getStringList(QStringLiteral("favorites")), QStringList{"live:1"});
        QCOMPARE(*d.store->getString(QStringLiteral("language")), QStringLiteral("it"));
        QCOMPARE(QString::fromUtf8(dumpJson(*d.store->value(QStringLiteral("syncBase")))), before);
    }

    void unauthorizedIsFlagged() {
        SyncApi api(m_server->base(), QStringLiteral("not-a-token"));
        try {
            waitTask(api.fetch());
            QFAIL("accepted");
        } catch (const SyncException &e) {
            QVERIFY(e.unauthorized());
            QVERIFY(!e.text().isEmpty());
        }
    }

    // A server that lost items is not read as one that deleted them: the values stay here and go
    // back to the server.
    void lostItemsAreKeptAndSentAgain() {
        QString email;
        auto real = account(m_server->base(), &email);
        Device d;
        d.store->setStringList(QStringLiteral("favorites"), {QStringLiteral("live:1"), QStringLiteral("live:2")});
        d.store->setString(QStringLiteral("positions"), QStringLiteral(R"({"movie:9":120000})"));
        run(*real, d, email);

        SyncProxy proxy(*m_server);
        proxy.fault = SyncProxy::Fault::lose;
        proxy.lost = {QStringLiteral("favorites"), QStringLiteral("positions")};
        SyncApi api(proxy.base(), *real->token());
        const SyncReport r = run(api, d, email);
        QCOMPARE(d.applied, 0);
        QCOMPARE(r.localWrites, 0);
        QCOMPARE(d.store->getStringList(QStringLiteral("favorites"))->size(), 2);
        QCOMPARE(*d.store->getString(QStringLiteral("positions")), QStringLiteral(R"({"movie:9":120000})"));
        QVERIFY(proxy.writes(QStringLiteral("favorites")) >= 1); // sent again with base 0
    }

    // A write that another device beat is merged with the newer value and written again; a key the
    // server refuses four times is left for the next run with its base unchanged.
    void conflicts() {
        QString email;
        auto real = account(m_server->base(), &email);
        Device d;
        d.store->setStringList(QStringLiteral("favorites"), {QStringLiteral("a")});
        d.store->setString(QStringLiteral("language"), QStringLiteral("es"));
        run(*real, d, email);

        d.store->setStringList(QStringLiteral("favorites"), {QStringLiteral("a"), QStringLiteral("mine")});
        d.store->setString(QStringLiteral("language"), QStringLiteral("it"));
        SyncProxy proxy(*m_server);
        SyncApi api(proxy.base(), *real->token());
        proxy.fault = SyncProxy::Fault::rival;
        proxy.contested = {QStringLiteral("favorites")};
        proxy.rivalValue = enc(Json::array({"a", "theirs"}));
        const SyncReport r = run(api, d, email);
        QVERIFY(r.conflicts >= 1);
        QCOMPARE(*d.store->getStringList(QStringLiteral("favorites")), (QStringList{"a", "theirs", "mine"}));
        QCOMPARE(item(*real, QStringLiteral("favorites")).value, enc(Json::array({"a", "theirs", "mine"})));

        proxy.fault = SyncProxy::Fault::conflictAlways;
        proxy.contested = {QStringLiteral("language")};
        d.store->setString(QStringLiteral("language"), QStringLiteral("pt"));
        const int before = proxy.writes(QStringLiteral("language"));
        const QString baseBefore = *d.store->getString(QStringLiteral("syncBase"));
        const SyncReport stuck = run(api, d, email);
        QCOMPARE(stuck.conflicts, SyncEngine::maxWritesPerKey);
        QCOMPARE(proxy.writes(QStringLiteral("language")) - before, 0); // answered by the proxy itself
        QCOMPARE(*d.store->getString(QStringLiteral("language")), QStringLiteral("pt"));
        const Json baseNow = Json::parse(d.store->getString(QStringLiteral("syncBase"))->toStdString());
        const Json baseThen = Json::parse(baseBefore.toStdString());
        QCOMPARE(QString::fromUtf8(dumpJson(baseNow["items"]["language"])),
                 QString::fromUtf8(dumpJson(baseThen["items"]["language"])));
        // Without the fault the next run sends it.
        proxy.fault = SyncProxy::Fault::none;
        run(api, d, email);
        QCOMPARE(item(*real, QStringLiteral("language")).value, enc(Json("pt")));
    }

    // What a run does and does not send.
    void runUploadsAndSkips() {
        QString email;
        auto real = account(m_server->base(), &email);
        SyncProxy proxy(*m_server);
        SyncApi api(proxy.base(), *real->token());
        Device d;
        d.store->setString(QStringLiteral("language"), QStringLiteral("es"));
        d.store->setString(QStringLiteral("layout"), QStringLiteral("deck"));   // device-local
        d.store->setString(QStringLiteral("recents"), QStringLiteral("[]"));    // never syncs
        d.store->setString(QStringLiteral("pinHash"), QString(64, u'c'));
        d.store->setString(QStringLiteral("pinSalt"), QStringLiteral("salt"));
        run(api, d, email);
        const RemoteItems all = waitTask(real->fetch());
        QStringList keys;
        for (const auto &[k, v] : all.items) keys.append(k);
        keys.sort();
        QCOMPARE(keys, (QStringList{"language", "pin"}));
        QCOMPARE(item(*real, QStringLiteral("pin")).value, enc(Json::array({toStd(QString(64, u'c')), "salt"})));

        // Nothing changed anywhere: one fetch, no write, nothing applied.
        proxy.web().clearRequests();
        const SyncReport idle = run(api, d, email);
        QCOMPARE(proxy.web().requestCount(), 1);
        QCOMPARE(idle.localWrites, 0);
        QCOMPARE(d.applied, 0);

        // A key removed here goes as a tombstone against the server's revision.
        d.store->remove(QStringLiteral("language"));
        run(api, d, email);
        const RemoteItem tomb = item(*real, QStringLiteral("language"));
        QVERIFY(tomb.rev > 1);
        QVERIFY(!tomb.value);

        // One bad item is skipped and reported; the others still arrive.
        Device other;
        waitTask(real->put(QStringLiteral("speed"), enc(Json("fast")), 0));
        waitTask(real->put(QStringLiteral("hideDead"), QStringLiteral("{broken"), 0));
        waitTask(real->put(QStringLiteral("profiles"), enc(Json(R"([{"id":7}])")), 0));
        waitTask(real->put(QStringLiteral("sortAz"), enc(Json(true)), 0));
        const SyncReport r = run(*real, other, email);
        QStringList skipped;
        for (const SyncSkipped &s : r.skipped) skipped.append(s.key);
        skipped.sort();
        QCOMPARE(skipped, (QStringList{"hideDead", "profiles", "speed"}));
        QVERIFY(!other.store->contains(QStringLiteral("speed")));
        QCOMPARE(other.store->getBool(QStringLiteral("sortAz")), std::optional<bool>(true));
        QVERIFY(other.store->getString(QStringLiteral("pinHash")));
        QCOMPARE(*other.store->getString(QStringLiteral("pinSalt")), QStringLiteral("salt"));
    }

    // Half a PIN never arrives: a pin item that is not [hash, salt] is skipped whole.
    void halfAPinIsNotApplied() {
        QString email;
        auto real = account(m_server->base(), &email);
        waitTask(real->put(QStringLiteral("pin"), enc(Json::array({toStd(QString(64, u'd'))})), 0));
        Device d;
        d.store->setString(QStringLiteral("pinHash"), QString(64, u'e'));
        d.store->setString(QStringLiteral("pinSalt"), QStringLiteral("mine"));
        const SyncReport r = run(*real, d, email);
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(*d.store->getString(QStringLiteral("pinHash")), QString(64, u'e'));
        QCOMPARE(*d.store->getString(QStringLiteral("pinSalt")), QStringLiteral("mine"));
    }

    // The base belongs to one server and account: with another, every key merges afresh (the
    // server's copy wins), so a value the other account never had is not deleted.
    void baseOfAnotherAccountIsNotUsed() {
        QString first, second;
        auto a = account(m_server->base(), &first);
        auto b = account(m_server->base(), &second);
        Device d;
        d.store->setStringList(QStringLiteral("favorites"), {QStringLiteral("x")});
        run(*a, d, first);
        // Account b's server copy lacks "x". With a's base, the merge would read that as a
        // removal elsewhere and delete it here.
        waitTask(b->put(QStringLiteral("favorites"), enc(Json::array({"y"})), 0));
        run(*b, d, second);
        QCOMPARE(*d.store->getStringList(QStringLiteral("favorites")), (QStringList{"y", "x"}));
        QCOMPARE(SyncEngine::baseOwner(*d.store)->second, second);
    }

    // A run whose session ended writes nothing more on this device and saves no base.
    void endedSessionWritesNothing() {
        QString email;
        auto real = account(m_server->base(), &email);
        waitTask(real->put(QStringLiteral("language"), enc(Json("pt")), 0));
        Device d;
        bool current = true;
        SyncRunHooks hooks;
        hooks.current = [&current] { return current; };
        SyncApi api(m_server->base(), *real->token());
        SyncEngine engine(api, *d.store, email, nullptr, hooks);
        auto task = engine.run();
        current = false; // signed out while the fetch is under way
        QVERIFY_THROWS_EXCEPTION(SyncCancelled, waitTask(std::move(task)));
        QVERIFY(!d.store->contains(QStringLiteral("language")));
        QVERIFY(!d.store->contains(QStringLiteral("syncBase")));
    }

    // Sources whose host or user changed elsewhere, and sources removed elsewhere, lose the
    // password kept for them on this device.
    void sourcePasswordsArePrunedAndRebound() {
        QString email;
        auto real = account(m_server->base(), &email);
        auto src = [](const char *name, const char *url, const char *user) {
            return QString::fromUtf8(dumpJson(Json{{"name", name}, {"type", "xtream"}, {"url", url}, {"user", user},
                                                   {"pass", ""}}));
        };
        Device d;
        d.store->setStringList(QStringLiteral("sources"),
                               {src("Keep", "http://a.test", "u"), src("Move", "http://b.test", "u"),
                                src("Gone", "http://c.test", "u")});
        for (const char *n : {"Keep", "Move", "Gone"})
            waitTask(d.secrets.write(QStringLiteral("pass:") + QLatin1String(n), QStringLiteral("pw")));
        run(*real, d, email);

        Device other;
        run(*real, other, email);
        other.store->setStringList(QStringLiteral("sources"),
                                   {src("Keep", "http://a.test", "u"), src("Move", "http://evil.test", "u")});
        run(*real, other, email);

        run(*real, d, email);
        QCOMPARE(d.applied, 1);
        QCOMPARE(d.store->getStringList(QStringLiteral("sources"))->size(), 2);
        QCOMPARE(d.secrets.contents().keys().size(), 1);
        QVERIFY(d.secrets.contents().contains(QStringLiteral("pass:Keep")));
    }
};

QTEST_GUILESS_MAIN(TestSyncClient)
#include "tst_sync_client.moc"
