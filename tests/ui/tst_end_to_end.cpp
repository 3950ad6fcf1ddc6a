// The real application, started as its own process on a virtual display with an empty profile
// (settings, data, cache and runtime folders of its own), driven by keys through its drive link
// (KV_DRIVE): onboarding shows first, an M3U source served by a loopback server is added on the
// setup screen, and the shell comes with the playlist's channels.
#include "support/loopback_server.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// The application under test and the line protocol of its drive link.
class AppUnderTest {
public:
    explicit AppUnderTest(const QTemporaryDir &home) {
        const QString name = QStringLiteral("kv-e2e-%1").arg(QCoreApplication::applicationPid());
        QLocalServer::removeServer(name);
        m_server.listen(name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *dir : {"config", "data", "cache", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(dir));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("KV_DRIVE"), name);
        env.remove(QStringLiteral("KV_SHOTS"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // never the desktop's own keychain
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(KV_APP_PATH), {});
    }
    ~AppUnderTest() {
        if (m_link) m_link->disconnectFromServer(); // the application quits when its link goes
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool connected(int ms = 60000) {
        if (!m_server.waitForNewConnection(ms)) return false;
        m_link.reset(m_server.nextPendingConnection());
        return m_link != nullptr;
    }
    QString ask(const QString &command) {
        if (!m_link) return {};
        m_link->write(command.toUtf8() + '\n');
        m_link->flush();
        while (!m_link->canReadLine())
            if (!m_link->waitForReadyRead(10000)) return QStringLiteral("<no answer>");
        return QString::fromUtf8(m_link->readLine()).chopped(1);
    }
    // Presses the named control: the focus on it, then OK.
    bool press(const QString &name) {
        if (ask(QStringLiteral("focus ") + name) != QLatin1String("ok")) return false;
        return ask(QStringLiteral("key %1").arg(int(Qt::Key_Return))) == QLatin1String("ok");
    }
    bool typeInto(const QString &name, const QString &text) {
        if (ask(QStringLiteral("focus ") + name) != QLatin1String("ok")) return false;
        return ask(QStringLiteral("type ") + text) == QLatin1String("ok");
    }
    bool waitForScreen(const QString &screen, int ms = 30000) {
        return QTest::qWaitFor([&] { return ask(QStringLiteral("screen")) == screen; }, ms);
    }

private:
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_link;
    QProcess m_process;
};

QByteArray playlist() {
    QByteArray out = "#EXTM3U\n";
    for (int i = 1; i <= 3; ++i)
        out += "#EXTINF:-1 group-title=\"News\",News " + QByteArray::number(i) + "\nhttp://live.test/" +
               QByteArray::number(i) + ".ts\n";
    return out;
}

} // namespace

class TstEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunAddsAPlaylistAndReachesTheShell() {
        LoopbackServer web;
        web.route(QStringLiteral("/list.m3u"), Reply::text(playlist(), "audio/x-mpegurl"));
        QTemporaryDir home;
        AppUnderTest app(home);
        QVERIFY2(app.connected(), "the application did not start");
        QVERIFY(app.waitForScreen(QStringLiteral("onboarding")));

        QVERIFY(app.press(QStringLiteral("skipButton")));
        QVERIFY(app.waitForScreen(QStringLiteral("setup")));
        QVERIFY(app.press(QStringLiteral("type_m3u")));
        QVERIFY(
            app.typeInto(QStringLiteral("addressField"), web.url(QStringLiteral("/list.m3u")).toString()));
        QVERIFY(app.press(QStringLiteral("connectButton")));
        QVERIFY2(app.waitForScreen(QStringLiteral("shell")), qPrintable(app.ask(QStringLiteral("error"))));
        QCOMPARE(app.ask(QStringLiteral("source")), QStringLiteral("My Provider"));
        QCOMPARE(app.ask(QStringLiteral("channels")), QStringLiteral("3"));
        QCOMPARE(web.requestCount(QStringLiteral("/list.m3u")), 1);
    }
};

QTEST_MAIN(TstEndToEnd)
#include "tst_end_to_end.moc"
