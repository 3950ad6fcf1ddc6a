/*
 * Starts the application as a child process whose home, XDG folders and drive socket all lie in a
 * temporary folder, then talks to it over a local socket where each command and each answer is one
 * line. The constructor listens on the socket before the process starts, so the application can
 * connect; connected() accepts that connection, and ask() is the single round trip that press,
 * typeInto, key and waitFor build on. The destructor drops the link, which makes the application
 * quit, then waits for it and kills it if needed.
 */
#include "support/app_under_test.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace kv::test {

AppUnderTest::AppUnderTest(const QString &program, const QTemporaryDir &home, const QString &bus) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *dir : {"config", "data", "cache", "runtime", "drive"})
        QDir(home.path()).mkpath(QString::fromLatin1(dir));
    // The runtime and drive folders are made owner-only.
    for (const char *dir : {"runtime", "drive"})
        QFile::setPermissions(home.filePath(QString::fromLatin1(dir)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The link's socket: an absolute path in a folder of ours alone (the application refuses
    // anything else).
    const QString name = home.filePath(QStringLiteral("drive/link"));
    // Listening comes before the process starts, so the socket exists when the application tries
    // to connect.
    m_server.listen(name);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("KV_DRIVE"), name);
    env.remove(QStringLiteral("KV_SHOTS"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));         // the video needs the OpenGL scene graph
    // Removed first, so that with an empty bus the application gets no session bus at all.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // never the desktop's own keychain
    if (!bus.isEmpty()) env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    // Kept so that environment() can hand it to a copy started elsewhere.
    m_env = env;
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(program, {});
}

AppUnderTest::~AppUnderTest() {
    closeLink(); // the application quits when its link goes
    // Waits up to 10 seconds for a clean quit, then kills the process and waits up to 5 seconds
    // more.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool AppUnderTest::connected(int ms) {
    // The event loop runs meanwhile, so that an application that quit is collected at once.
    if (!QTest::qWaitFor([this] { return m_server.hasPendingConnections(); }, ms)) return false;
    // Replaces any earlier link; false when no socket could be taken.
    m_link.reset(m_server.nextPendingConnection());
    return m_link != nullptr;
}

void AppUnderTest::closeLink() {
    if (!m_link) return;
    m_link->disconnectFromServer();
    m_link.reset();
}

QString AppUnderTest::ask(const QString &command) {
    // Without a link the answer is empty, so every caller's comparison with "ok" fails.
    if (!m_link) return {};
    m_link->write(command.toUtf8() + '\n');
    m_link->flush();
    // Waits in steps of up to 10 seconds until a whole line has arrived; chopped(1) drops its
    // newline, so "ok\n" gives "ok".
    while (!m_link->canReadLine())
        if (!m_link->waitForReadyRead(10000)) return QStringLiteral("<no answer>");
    return QString::fromUtf8(m_link->readLine()).chopped(1);
}

bool AppUnderTest::press(const QString &name) {
    // The key is sent only when the focus command answered "ok"; Return goes as its integer key
    // code.
    if (ask(QStringLiteral("focus ") + name) != QLatin1String("ok")) return false;
    return ask(QStringLiteral("key %1").arg(int(Qt::Key_Return))) == QLatin1String("ok");
}

bool AppUnderTest::typeInto(const QString &name, const QString &text) {
    if (ask(QStringLiteral("focus ") + name) != QLatin1String("ok")) return false;
    return ask(QStringLiteral("type ") + text) == QLatin1String("ok");
}

bool AppUnderTest::key(Qt::Key code) { return ask(QStringLiteral("key %1").arg(int(code))) == QLatin1String("ok"); }

bool AppUnderTest::waitFor(const QString &command, const QString &answer, int ms) {
    // Each poll is a full ask round trip, repeated until the answer matches exactly or the time
    // runs out.
    return QTest::qWaitFor([&] { return ask(command) == answer; }, ms);
}

} // namespace kv::test
