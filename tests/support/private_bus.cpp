/*
 * Runs a dbus-daemon of its own for a test. start writes a session bus configuration into the
 * temporary folder, launches the daemon on a unix socket there and reads the address it prints;
 * stop, also run by the destructor, ends it. address() stays empty until start has read it.
 */
#include "support/private_bus.h"

#include <QFile>
#include <QStandardPaths>

namespace kv::test {

PrivateBus::~PrivateBus() {
    stop();
}

QString PrivateBus::start() {
    // Each failure comes back as a reason text rather than stopping the process, so the caller
    // decides whether to skip or fail.
    if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) return QStringLiteral("dbus-daemon is missing (scripts/install-deps installs it)");
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the bus configuration");
    // The policy lets any connection own any name, send anywhere and eavesdrop, so test services
    // can claim names freely; the socket lives in the temporary folder.
    f.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n")
            .arg(m_dir.filePath(QStringLiteral("bus")))
            .toUtf8());
    f.close();
    // --nofork keeps the daemon as this QProcess so stop can end it; --print-address=1 writes the
    // bus address to standard output, which is read just below.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted()) return QStringLiteral("dbus-daemon did not start");
    // Waits in 5 s steps until a whole line has arrived; a step with no new data ends the loop and
    // whatever was read is taken.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) return QStringLiteral("dbus-daemon printed no address");
    return {};
}

void PrivateBus::stop() {
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    // Asks the daemon to end first and kills it only if it is still running after 3 s.
    if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
}

} // namespace kv::test
