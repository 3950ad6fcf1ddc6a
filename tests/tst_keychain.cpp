// The keychain against a real Secret Service: GNOME Keyring on a private session bus, with a
// keyring of its own in a throwaway home. The test starts that environment itself: run plainly,
// it runs itself again under dbus-run-session and tests/keyring/run-with-keyring.sh.
#include "util/wait.h"
#include "platform/keychain_secret_store.h"
#include "store/prefs_store.h"
#include "state/settings_state.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace kv;

namespace {

// The outcome of a keychain call, or the sentence it failed with. A guard timer makes a call that
// never finishes (a keyring waiting for a password prompt) fail the test instead of hanging it.
template <typename T> struct Outcome {
    // Set only when the awaited call returned, and it holds the call's result.
    std::optional<T> value;
    // The errorText of the exception the call threw, and empty when it succeeded.
    QString error;
    // Stays false when wait gave up before the call finished.
    bool finished = false;
};

// Awaits the keychain call and turns a thrown exception into error text, so every outcome reaches
// the test as data.
template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    Outcome<T> o;
    try {
        o.value = co_await task;
    } catch (const std::exception &e) {
        o.error = errorText(e);
    }
    o.finished = true;
    co_return o;
}

// For calls that return nothing, a value of true marks success.
QCoro::Task<Outcome<bool>> capture(QCoro::Task<> task) {
    Outcome<bool> o;
    try {
        co_await task;
        o.value = true;
    } catch (const std::exception &e) {
        o.error = errorText(e);
    }
    o.finished = true;
    co_return o;
}

// Runs a local event loop until the task delivers its outcome or ms milliseconds pass. On timeout
// it returns a default Outcome, with finished false and no value.
template <typename T> Outcome<T> wait(QCoro::Task<Outcome<T>> task, int ms = 20000) {
    std::optional<Outcome<T>> result;
    QEventLoop loop;
    QCoro::connect(std::move(task), &loop, [&](Outcome<T> o) {
        result = std::move(o);
        loop.quit();
    });
    // A task that finishes during connect has already called quit. Calling quit before exec does
    // not stop a later exec, so skipping the loop here avoids waiting out the full timeout.
    if (!result) {
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result.value_or(Outcome<T>{});
}

// Makes a blocking Secret Service call on the session bus with a 5 s timeout. Returns the D-Bus
// error message, or an empty string on success.
QString secretsCall(const char *method, const QList<QVariant> &args) {
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                    QStringLiteral("/org/freedesktop/secrets"),
                                                    QStringLiteral("org.freedesktop.Secret.Service"),
                                                    QString::fromLatin1(method));
    m.setArguments(args);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(m, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
}

} // namespace

class TstKeychain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fails at once when the test is not running inside the private bus and keyring session that
    // main sets up.
    void initTestCase() {
        QVERIFY2(qEnvironmentVariableIsSet("KV_PRIVATE_KEYRING"), "not running inside the private keyring session");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")));
    }

    void roundTrip() {
        KeychainSecretStore store;
        const QString key = QStringLiteral("pass:My provider");
        auto none = wait(capture(store.read(key)));
        QVERIFY2(none.finished && none.error.isEmpty(), qPrintable(none.error));
        // Reading a key that was never written finishes without error, and the outer optional
        // holds an empty inner one.
        QCOMPARE(*none.value, std::nullopt);

        // Non-ASCII letters, quotes and shell or markup characters check that the secret is stored
        // and read back unchanged.
        const QString secret = QStringLiteral("pä§§ wörd ✓ \"quoted\" ; & <x>");
        auto written = wait(capture(store.write(key, secret)));
        QVERIFY2(written.finished && written.error.isEmpty(), qPrintable(written.error));
        auto back = wait(capture(store.read(key)));
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(*back.value, std::optional<QString>(secret));

        // Overwrite, and a second key beside it.
        QVERIFY(wait(capture(store.write(key, QStringLiteral("second")))).value);
        QVERIFY(wait(capture(store.write(QStringLiteral("sync:token"), QStringLiteral("tok")))).value);
        QCOMPARE(*wait(capture(store.read(key))).value, std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(*wait(capture(store.read(QStringLiteral("sync:token")))).value,
                 std::optional<QString>(QStringLiteral("tok")));

        // Another service does not see these entries.
        KeychainSecretStore other(QStringLiteral("Kestrovane-other"));
        QCOMPARE(*wait(capture(other.read(key))).value, std::nullopt);

        auto removed = wait(capture(store.remove(key)));
        QVERIFY2(removed.error.isEmpty(), qPrintable(removed.error));
        QCOMPARE(*wait(capture(store.read(key))).value, std::nullopt);
        // Removing one key leaves the other key in place.
        QCOMPARE(*wait(capture(store.read(QStringLiteral("sync:token")))).value,
                 std::optional<QString>(QStringLiteral("tok")));
        // Removing what is not there is no error.
        QVERIFY(wait(capture(store.remove(key))).value);
    }

    // The subtitle password set through SettingsState must land in the keychain and not in the
    // prefs file. A fresh SettingsState over the same prefs and keychain must read it back without
    // a secret error.
    void theSubtitlePasswordGoesThroughTheKeychain() {
        KeychainSecretStore secrets;
        QTemporaryDir dir;
        PrefsStore prefs(dir.filePath(QStringLiteral("p.json")));
        SettingsState settings;
        QVERIFY(wait(capture(settings.init(&prefs, &secrets))).value);
        QVERIFY(wait(capture(settings.setOsPass(QStringLiteral("os-secret")))).value);
        // Waits until the prefs are written to disk, so the contains check sees the saved state.
        QVERIFY(kv::waitTask(prefs.flush()));
        QVERIFY(!prefs.contains(QStringLiteral("osPass")));

        SettingsState again;
        QVERIFY(wait(capture(again.init(&prefs, &secrets))).value);
        QCOMPARE(again.osPass(), QStringLiteral("os-secret"));
        QVERIFY(again.secretError().isEmpty());
    }

    // Qt Test runs slots in declaration order, so this scan sees whatever the earlier tests left
    // behind, including the "os-secret" written just before.
    void noPlainTextFallback() {
        // Nothing the store did may have left a plain-text copy in qtkeychain's fallback settings.
        QKeychain::ReadPasswordJob probe(QStringLiteral("Kestrovane"));
        QVERIFY(!probe.insecureFallback());
        // The files under XDG_CONFIG_HOME are scanned for the secret's text.
        const QString fallback = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).absolutePath();
        QDirIterator it(fallback, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("os-secret"), qPrintable(f.fileName()));
        }
    }

    // Writes an entry, then locks the login collection over D-Bus. After that, reading an existing
    // entry must fail with a message that mentions the lock.
    void aLockedKeyringIsReportedInPlainWords() {
        KeychainSecretStore store;
        QVERIFY(wait(capture(store.write(QStringLiteral("k"), QStringLiteral("v")))).value);
        const QString err = secretsCall(
            "Lock", {QVariant::fromValue(QList<QDBusObjectPath>{
                        QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))})});
        QVERIFY2(err.isEmpty(), qPrintable(err));

        auto read = wait(capture(store.read(QStringLiteral("k"))));
        QVERIFY2(read.finished, "the keychain call never finished");
        // A password behind a lock is not "no password".
        QVERIFY(!read.value);
        QVERIFY2(read.error.contains(QLatin1String("locked")), qPrintable(read.error));
        // An entry that does not exist is still just absent.
        auto missing = wait(capture(store.read(QStringLiteral("never written"))));
        QVERIFY2(missing.error.isEmpty(), qPrintable(missing.error));
        QCOMPARE(*missing.value, std::nullopt);
        auto write = wait(capture(store.write(QStringLiteral("k2"), QStringLiteral("v"))));
        QVERIFY2(write.finished, "the keychain call never finished");
        QVERIFY(!write.value);
        // A write into the locked collection fails with a sentence starting "The keychain".
        QVERIFY2(write.error.startsWith(QLatin1String("The keychain")), qPrintable(write.error));
        qInfo("locked keyring: %s / %s", qPrintable(read.error), qPrintable(write.error));
    }

    // This terminates the keyring daemon, so it must stay the last test here that needs a working
    // Secret Service.
    void aKeychainThatIsGoneIsReportedInPlainWords() {
        // Stop the Secret Service; this bus cannot start another.
        const qint64 pid = qEnvironmentVariable("KV_KEYRING_PID").toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QElapsedTimer t;
        t.start();
        // Polls every 50 ms, for up to 10 s, until the service name drops off the bus, so the
        // calls below really meet a missing service.
        while (QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")) &&
               t.elapsed() < 10000)
            QTest::qWait(50);

        KeychainSecretStore store;
        auto read = wait(capture(store.read(QStringLiteral("k"))));
        QVERIFY2(read.finished, "the keychain call never finished");
        QVERIFY(!read.value);
        QVERIFY2(read.error.contains(QLatin1String("not running")), qPrintable(read.error));
        auto write = wait(capture(store.write(QStringLiteral("k"), QStringLiteral("v"))));
        QVERIFY(!write.value);
        QVERIFY2(write.error.contains(QLatin1String("not running")), qPrintable(write.error));
        qInfo("no keychain: %s", qPrintable(write.error));
    }

    // Each row gives a QKeychain error code and detail text, and a phrase that the user-facing
    // sentence must contain.
    void sentences_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("contains");
        QTest::newRow("no backend") << int(QKeychain::NoBackendAvailable) << "" << "No keychain is available";
        QTest::newRow("refused") << int(QKeychain::AccessDeniedByUser) << "" << "refused";
        QTest::newRow("locked") << int(QKeychain::AccessDenied) << "Cannot create an item in a locked collection"
                                << "locked";
        QTest::newRow("service unknown") << int(QKeychain::OtherError)
                                         << "The name org.freedesktop.secrets was not provided by any .service files"
                                         << "not running";
        QTest::newRow("no session bus") << int(QKeychain::OtherError)
                                        << "Cannot autolaunch D-Bus without X11 $DISPLAY" << "not running";
        // A dismissed prompt is reported in the same terms as a locked keyring.
        QTest::newRow("prompt dismissed") << int(QKeychain::OtherError) << "The prompt was dismissed" << "locked";
        // An unrecognised detail is appended after "could not be used: ".
        QTest::newRow("anything else") << int(QKeychain::OtherError) << "disk full" << "could not be used: disk full";
    }
    void sentences() {
        QFETCH(int, code);
        QFETCH(QString, detail);
        QFETCH(QString, contains);
        const QString s = KeychainSecretStore::sentenceFor(code, detail);
        QVERIFY2(s.contains(contains), qPrintable(s));
        // Every sentence either ends with a full stop or ends with the detail it quotes, as in the
        // "disk full" row.
        QVERIFY(s.endsWith(QLatin1Char('.')) || s.endsWith(detail));
    }
};

// Run plainly, the test starts its private session bus and keyring and runs itself inside them.
int main(int argc, char **argv) {
    // Outside the private session, the process replaces itself with dbus-run-session, which runs
    // the keyring script with this test's own command line.
    if (!qEnvironmentVariableIsSet("KV_PRIVATE_KEYRING")) {
        // The tests folder is the parent of the fixtures folder (which need not exist).
        QByteArray dir = QByteArray(KV_FIXTURES_DIR);
        // Swaps the last path component of the fixtures folder for "keyring". For example,
        // ".../tests/fixtures" becomes ".../tests/keyring".
        dir = dir.left(dir.lastIndexOf('/')) + "/keyring";
        const QByteArray config = "--config-file=" + dir + "/session.conf";
        const QByteArray script = dir + "/run-with-keyring.sh";
        std::vector<char *> args = {const_cast<char *>("dbus-run-session"), const_cast<char *>(config.constData()),
                                    const_cast<char *>("--"), const_cast<char *>("sh"),
                                    const_cast<char *>(script.constData())};
        // All of argv is passed on, including the program path, so the script receives the binary
        // to run and its test arguments.
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        // execvp needs a null-terminated argument array.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        // execvp returns only when it could not start the program.
        std::perror("dbus-run-session (installed by scripts/install-deps) could not be started");
        return 1;
    }
    // Inside the private session, the tests run normally.
    QCoreApplication app(argc, argv);
    TstKeychain t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_keychain.moc"
