// Provider passwords: the address helpers of the sync key policy, and the application state's rule
// that passwords live only in the keychain (stored addresses are blanked, what was blanked is kept
// in the source's keychain entry and put back when the sources are read), with keychain failures
// reported in plain words.
#include "app_state_fixture.h"
#include "net/address_secrets.h"
#include "sync/sync_policy.h"
#include "state/app_state_p.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "support/factories.h"

#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// A one-channel playlist, enough for a source to load without error.
const QByteArray kList = "#EXTM3U\n#EXTINF:-1,Alpha\nhttp://live.test/a.ts\n";

QString storedUrl(StateFixture &f, int i) {
    const auto list = f.store->getStringList(QStringLiteral("sources"));
    if (!list || i >= list->size()) return QStringLiteral("<none>");
    return fromStd(Json::parse(list->at(i).toStdString())["url"].get<std::string>());
}

// The password appears in three places here: the user part of the address, the password parameter
// and the pass field.
const char *const kFullSource = R"({"name":"A","url":"http://u:p@h/?password=x","type":"m3u","pass":"y"})";
// After sanitizing, the user name stays, the password parameter stays present but empty, and pass
// is emptied.
const char *const kCleanSource = R"({"name":"A","url":"http://u@h/?password=","type":"m3u","pass":""})";
const char *const kBareSource = R"({"name":"B"})";
// A source without those fields gains an empty pass and url.
const char *const kBareClean = R"({"name":"B","pass":"","url":""})";
// Holds its password in the address parameter, while user and pass are empty.
const char *const kLegacy =
    R"({"name":"Old","type":"m3u","url":"http://h/get.php?username=u&password=zz","user":"","pass":""})";
// Holds its password in the pass field, and its address has no secret.
const char *const kLegacyAccount =
    R"({"name":"Acc","type":"xtream","url":"http://h","user":"u","pass":"kept"})";

} // namespace

class TstAppStatePasswords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void urlPasswordBlank_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("blank");
        // An address counts as blank when it has a password place that is empty: a parameter with
        // no value, a user part with no password, or a user part with an empty one.
        QTest::newRow("parameter at the end") << "http://h/get.php?username=a&password=" << true;
        QTest::newRow("parameter before another") << "http://h/get.php?PWD=&x=1" << true;
        QTest::newRow("parameter with a value") << "http://h/get.php?username=a&password=b" << false;
        QTest::newRow("user without password") << "http://alice@h/list.m3u" << true;
        QTest::newRow("user with empty password") << "HTTP://alice:@h/list.m3u" << true;
        QTest::newRow("user with password") << "http://alice:pw@h/list.m3u" << false;
        QTest::newRow("neither") << "http://h/list.m3u" << false;
        QTest::newRow("empty token") << "http://h/list.m3u?token=" << true;
        // "monkey" ends in "key" but is not itself a secret parameter name, so its empty value
        // does not count.
        QTest::newRow("empty monkey is no secret") << "http://h/list.m3u?monkey=" << false;
        // The rule is checked per line, so an empty secret on a later line is enough.
        QTest::newRow("second line") << "http://h/a.m3u\nhttp://h/b.m3u?pwd=" << true;
    }
    void urlPasswordBlank() {
        QFETCH(QString, address);
        QFETCH(bool, blank);
        QCOMPARE(kv::urlPasswordBlank(address), blank);
    }

    void fillUrlPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("filled");
        // Query encoding turns a space into "+", "&" into "%26", and "é" into its UTF-8 bytes
        // "%C3%A9".
        QTest::newRow("parameter, query encoding")
            << "http://h/get.php?username=a&password=&type=m3u"
            << "p w&é"
            << "http://h/get.php?username=a&password=p+w%26%C3%A9&type=m3u";
        // When a password parameter exists, only it is filled, and the empty password in the user
        // part stays empty.
        QTest::newRow("parameter only, not the user part") << "http://a:@h/get.php?pass="
                                                           << "x"
                                                           << "http://a:@h/get.php?pass=x";
        // In the user part, component encoding gives a space as "%20" and "@" as "%40", while "!"
        // is left as it is.
        QTest::newRow("user part, URI component encoding") << "http://alice@h/x"
                                                           << "p w!@"
                                                           << "http://alice:p%20w!%40@h/x";
        QTest::newRow("neither") << "http://h/x"
                                 << "x"
                                 << "http://h/x";
    }
    void fillUrlPassword() {
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(QString, filled);
        QCOMPARE(kv::fillUrlPassword(address, password), filled);
    }

    void stripUrlPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("none") << "http://h/list.m3u?a=1"
                              << "http://h/list.m3u?a=1";
        QTest::newRow("both") << "http://u:pw@h/get.php?username=u&password=pw&type=x"
                              << "http://u@h/get.php?username=u&password=&type=x";
        // Whole parameter names only: "bypass" and "monkey" merely end in one.
        QTest::newRow("name that ends in a password word") << "http://h/?bypass=1&PASSWD=z&monkey=9"
                                                           << "http://h/?bypass=1&PASSWD=&monkey=9";
        QTest::newRow("tokens and keys") << "http://h/p.m3u?token=t1&KEY=k2&auth=a3&apikey=a4&sig=s5&x=6"
                                         << "http://h/p.m3u?token=&KEY=&auth=&apikey=&sig=&x=6";
        // Everything between the user name and the last "@" before the host is removed, so a
        // password holding "@" goes whole, and the "@" in the query is left alone.
        QTest::newRow("password holding @") << "http://u:p@ss@h/list.m3u?q=a@b"
                                            << "http://u@h/list.m3u?q=a@b";
        QTest::newRow("every line") << "http://a/1.m3u?token=x\nhttp://u:y@b/2.m3u\nhttp://c/3.m3u?sig=z"
                                    << "http://a/1.m3u?token=\nhttp://u@b/2.m3u\nhttp://c/3.m3u?sig=";
        // Leading and trailing whitespace and a lone CR as line break are kept exactly; only the
        // secrets change.
        QTest::newRow("indented lines, CR alone") << " http://u:pw@h/a\r\thttp://v:pw2@h/b?pass=3 "
                                                  << " http://u@h/a\r\thttp://v@h/b?pass= ";
    }
    void stripUrlPassword() {
        QFETCH(QString, address);
        QFETCH(QString, stripped);
        QCOMPARE(kv::stripUrlPassword(address), stripped);
    }

    void sanitizeSource() {
        const Json full = Json::parse(kFullSource);
        const Json clean = SyncPolicy::sanitizeSource(full);
        // Comparing the dumped text also checks the key order of the result.
        QCOMPARE(QString::fromUtf8(dumpJson(clean)), QString::fromUtf8(kCleanSource));
        const Json bare = SyncPolicy::sanitizeSource(Json::parse(kBareSource));
        QCOMPARE(QString::fromUtf8(dumpJson(bare)), QString::fromUtf8(kBareClean));
    }

    // What is blanked can be put back exactly, line by line.
    void blankAndFillAgain_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("one line") << "http://h/get.php?username=u&password=p%2Fq&type=m3u_plus";
        QTest::newRow("user part and parameters")
            << "http://u:s%40cret@h/get.php?pass=one&x=1&pwd=two\nhttp://h/other.m3u\nhttp://v:w@h2/list";
        QTest::newRow("an empty place stays empty") << "http://h/get.php?password=&username=u";
        // Split and trimmed as loading reads the field.
        QTest::newRow("first line indented") << " \thttp://u:s%40cret@h/list?pwd=two";
        QTest::newRow("second line indented") << "http://h/a.m3u\n   http://u:s%40cret@h/list?pwd=two  ";
        QTest::newRow("lines separated by CR alone")
            << "http://h/a.m3u\rhttp://u:s%40cret@h/list\r\rhttp://h/get.php?pwd=two";
        QTest::newRow("CR LF and a blank line") << "http://v:s%40cret@h2/x\r\n\r\n\thttp://h/?pwd=two\r\n";
        QTest::newRow("token and raw @ in a password") << "http://v:s@two@h2/x?token=p%2Fq&monkey=1";
    }
    void blankAndFillAgain() {
        QFETCH(QString, field);
        // The secrets are sent through their JSON form and back before filling, which is how they
        // travel to and from the keychain.
        const QString blanked = blankAddress(field);
        // The blanked field must hold none of the secret texts: "p%2Fq", "s%40cret" or "two".
        QVERIFY(!blanked.contains(u"p%2Fq") && !blanked.contains(u"s%40cret") && !blanked.contains(u"two"));
        const auto secrets = secretsFromJson(secretsToJson(addressSecrets(field)));
        QVERIFY(secrets);
        // Filling must restore the field character for character, including whitespace, line ends
        // and percent escapes.
        QCOMPARE(fillAddressSecrets(blanked, *secrets), field);
    }

    // The password of a playlist address never rests in the stored source list.
    void playlistPasswordLivesInTheKeychain() {
        LoopbackServer web;
        web.route(QStringLiteral("/get.php"), Reply::text(kList));
        // "%24" is a percent-encoded "$", so the server should receive the password as "pa$s".
        const QString full = web.url(QStringLiteral("/get.php?username=u&password=pa%24s")).toString();
        StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(QStringLiteral("Web"), full)));
        QVERIFY2(!f.app->error(), qPrintable(f.app->errorString()));
        QCOMPARE(storedUrl(f, 0), web.url(QStringLiteral("/get.php?username=u&password=")).toString());
        // The keychain entry for a source is named "pass:" followed by the source name.
        QVERIFY(f.secrets.contents().value(QStringLiteral("pass:Web")).contains(u"pa%24s"));
        QVERIFY(f.waitForSavedCopies(1));

        f.restart();
        QVERIFY(f.settle());
        // After a restart, the stored blank address is filled again from the keychain, so the
        // in-memory address is whole.
        QCOMPARE(f.app->sources().first().url, full); // put back from the keychain
        QVERIFY(!f.app->sourceNeedsPassword(f.app->sources().first()));
        // The refresh after restart really sends the restored password to the server.
        QCOMPARE(web.lastRequest().queryItem(QStringLiteral("password")), QStringLiteral("pa$s"));
        QVERIFY(!f.app->refreshError());
        QVERIFY(f.app->secretError().isEmpty());
        // The preferences file itself never holds it.
        QVERIFY(waitTask(f.store->flush()));
        QFile file(f.store->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("pa%24s"));
    }

    // An address stored with its password by an older version moves it into the keychain.
    void storedPasswordsMoveToTheKeychain() {
        // The fixture is not started yet, so the preferences can be written as an older version
        // left them before the sources are read.
        StateFixture f(false);
        const Json legacy = Json::parse(kLegacy);
        const Json account = Json::parse(kLegacyAccount);
        f.store->setStringList(QStringLiteral("sources"),
                               {QString::fromUtf8(dumpJson(legacy)), QString::fromUtf8(dumpJson(account))});
        f.start();
        // In memory the address keeps its password, while the stored copy checked two lines below
        // is blanked.
        QCOMPARE(f.app->sources().at(0).url, QStringLiteral("http://h/get.php?username=u&password=zz"));
        QCOMPARE(f.app->sources().at(1).pass, QStringLiteral("kept"));
        QCOMPARE(storedUrl(f, 0), QStringLiteral("http://h/get.php?username=u&password="));
        // The account's pass field is emptied in the stored list and moved to its keychain entry.
        QVERIFY(!f.store->getStringList(QStringLiteral("sources"))->join(u' ').contains(u"kept"));
        QCOMPARE(f.secrets.contents().value(QStringLiteral("pass:Acc")), QStringLiteral("kept"));
        QVERIFY(f.secrets.contents().value(QStringLiteral("pass:Old")).contains(u"zz"));
    }

    // A keychain that fails says so, and the source then asks for its password.
    void keychainFailureIsReported() {
        LoopbackServer web;
        web.route(QStringLiteral("/get.php"), Reply::text(kList));
        StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(
            QStringLiteral("Web"), web.url(QStringLiteral("/get.php?password=abc")).toString())));
        QVERIFY(f.app->secretError().isEmpty());

        // The failure applies to keychain reads during the restart below, so the blank stored
        // address cannot be filled.
        f.secrets.setFailure(QStringLiteral("The keychain is locked."));
        f.restart();
        // The message carries both the keychain's own words and the name of the affected source.
        QVERIFY(f.app->secretError().contains(u"The keychain is locked."));
        QVERIFY(f.app->secretError().contains(u"Web"));
        QVERIFY(f.app->sourceNeedsPassword(f.app->sources().first()));
        QVERIFY(f.settle());

        f.secrets.setFailure(std::nullopt);
        waitTask(f.app->setSourcePassword(f.app->sources().first(), QStringLiteral("new pw")));
        // Setting the password fills the blank parameter with query encoding, so the space becomes
        // "+".
        QCOMPARE(f.app->sources().first().url,
                 web.url(QStringLiteral("/get.php?password=new+pw")).toString());
        QVERIFY(f.app->secretError().isEmpty());
        // The stored list is still blanked after the new password is set.
        QCOMPARE(storedUrl(f, 0), web.url(QStringLiteral("/get.php?password=")).toString());
        QVERIFY(web.lastRequest().target.endsWith("password=new+pw"));

        f.secrets.setFailure(QStringLiteral("No keychain service."));
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("p"));
        Source acc;
        acc.name = QStringLiteral("Acc");
        acc.type = SourceType::xtream;
        acc.url = xt.serverAddress();
        acc.user = QStringLiteral("u");
        acc.pass = QStringLiteral("p");
        waitTask(f.app->addSource(acc));
        // Keychain writes fail here, so the account's password could not be kept, and the error
        // says so.
        QVERIFY(f.app->secretError().contains(u"could not be kept"));
        QCOMPARE(f.app->sources().last().pass, QStringLiteral("p")); // this run still has it
        f.secrets.setFailure(std::nullopt);
    }

    void accountPassword() {
        StateFixture f;
        Source acc;
        acc.name = QStringLiteral("Acc");
        acc.type = SourceType::xtream;
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("pw"));
        acc.url = xt.serverAddress();
        acc.user = QStringLiteral("u");
        // An xtream account with a user and no password needs one, while the demo source does not.
        QVERIFY(f.app->sourceNeedsPassword(acc));
        QVERIFY(!f.app->sourceNeedsPassword(AppState::demoSource()));
        waitTask(f.app->addSource(acc)); // refused without its password: not kept
        QVERIFY(f.app->sources().isEmpty());
        // Because the refused source was not kept, no empty keychain entry is written for it.
        QVERIFY(!f.secrets.contents().contains(QStringLiteral("pass:Acc"))); // an empty password is not kept
        // Saved on another device (a synced list): this one has no password for it.
        f.store->setStringList(QStringLiteral("sources"), {QString::fromUtf8(dumpJson(acc.toJson()))});
        f.app->reloadFromPrefs();
        QVERIFY(f.app->sourceNeedsPasswordByName(QStringLiteral("Acc")));
        // Setting the password writes the keychain entry, after which the source no longer asks
        // for one.
        waitTask(f.app->setSourcePassword(acc, QStringLiteral("pw")));
        QCOMPARE(f.secrets.contents().value(QStringLiteral("pass:Acc")), QStringLiteral("pw"));
        QVERIFY(!f.app->sourceNeedsPasswordByName(QStringLiteral("Acc")));
    }

    // Recently watched stream addresses rest without the account's password, which comes back
    // from the source; recents stored with it by an older version are cleaned at start-up, in
    // every profile.
    void recentsRestWithoutTheAccountPassword() {
        StateFixture f;
        Source acc;
        acc.name = QStringLiteral("Acc");
        acc.type = SourceType::xtream;
        // The password contains "/" and a space, so in a stream path it appears percent-encoded as
        // "x%2Fpa%20ss".
        FakeXtream xt(QStringLiteral("alice"), QStringLiteral("x/pa ss"));
        acc.url = xt.serverAddress();
        acc.user = QStringLiteral("alice");
        acc.pass = QStringLiteral("x/pa ss");
        waitTask(f.app->addSource(acc));
        const QString full = xt.serverAddress() + QStringLiteral("/live/alice/x%2Fpa%20ss/7.m3u8");
        const QString other = QStringLiteral("http://v.test/live/bob/other/8.ts");
        MediaItem live;
        live.id = QStringLiteral("7");
        live.name = QStringLiteral("Seven");
        live.url = full;
        MediaItem film = live;
        film.id = QStringLiteral("8");
        film.kind = MediaKind::movie;
        film.url = other;
        // The film is marked first and the live item second, so the live item is at index 0 of
        // recents.
        f.app->markWatched(makeItem(std::move(film)));
        f.app->markWatched(makeItem(std::move(live)));
        QCOMPARE(*f.app->recents().at(0)->url, full);
        QVERIFY(waitTask(f.store->flush()));
        const auto readFile = [&] {
            QFile file(f.store->filePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(!readFile().contains("x%2Fpa%20ss"));
        // The password segment between the user name and the stream id is left empty in the stored
        // address.
        QVERIFY(readFile().contains("/live/alice//7.m3u8"));
        QVERIFY(readFile().contains("/live/bob/other/8.ts")); // not an account of this device

        f.restart();
        QVERIFY(f.settle());
        // After a restart, the password is put back into the recents from the matching source.
        QCOMPARE(*f.app->recents().at(0)->url, full);
        QCOMPARE(*f.app->recents().at(1)->url, other);

        // As an older version stored them, also for another profile.
        Json old = f.app->recents().at(0)->toJson();
        const QString oldText = QString::fromUtf8(dumpJson(old));
        f.store->setStringList(QStringLiteral("recents"), {oldText});
        // The "recents:kid" key holds another profile's list, which start-up also cleans.
        f.store->setStringList(QStringLiteral("recents:kid"), {oldText});
        QVERIFY(waitTask(f.store->flush()));
        // This confirms the password really reached the file before the restart that should clean
        // it.
        QVERIFY(readFile().contains("x%2Fpa%20ss"));
        f.restart();
        QVERIFY(f.settle());
        QVERIFY(waitTask(f.store->flush()));
        QVERIFY(!readFile().contains("x%2Fpa%20ss"));
        QCOMPARE(*f.app->recents().at(0)->url, full);
    }

    // After a sync wrote the source list: known passwords stay, unknown ones come from the keychain.
    void reloadKeepsPasswords() {
        StateFixture f;
        Source a = AppState::demoSource();
        a.name = QStringLiteral("Keep");
        waitTask(f.app->addSource(a));
        Source acc;
        acc.name = QStringLiteral("Acc");
        acc.type = SourceType::xtream;
        acc.url = QStringLiteral("http://127.0.0.1:1");
        acc.user = QStringLiteral("u");
        // These entries are written to the keychain directly, without going through any source.
        waitTask(f.secrets.write(QStringLiteral("pass:Acc"), QStringLiteral("from keychain")));
        waitTask(f.secrets.write(QStringLiteral("pass:Web"), QStringLiteral("w")));
        QStringList list = *f.store->getStringList(QStringLiteral("sources"));
        list.append(QString::fromUtf8(dumpJson(acc.toJson())));
        // The Web source is stored with a blank password parameter, to be filled from its
        // "pass:Web" entry.
        list.append(QString::fromUtf8(dumpJson(
            test::m3uSource(QStringLiteral("Web"), QStringLiteral("http://h/get.php?password=")).toJson())));
        f.store->setStringList(QStringLiteral("sources"), list);
        f.app->reloadFromPrefs();
        QCOMPARE(f.app->sourceNames(), (QStringList{"Keep", "Acc", "Web"}));
        // Keychain reads finish asynchronously after the reload, so the test polls for up to 5
        // seconds.
        QVERIFY(QTest::qWaitFor([&] { return f.app->sources().at(1).pass == u"from keychain"; }, 5000));
        // The blank password parameter is filled with the keychain value "w".
        QVERIFY(QTest::qWaitFor([&] { return f.app->sources().at(2).url == u"http://h/get.php?password=w"; },
                                5000));
    }
};

QTEST_GUILESS_MAIN(TstAppStatePasswords)
#include "tst_app_state_passwords.moc"
