#pragma once
// A private session bus for tests: its own dbus-daemon in a temporary folder, so stand-in services
// (notifications, screensaver) and the code under test meet without touching the user's bus.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kv::test {

class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Starts the daemon; an empty text when it is listening, else what went wrong.
    QString start();
    void stop();

    QString address() const { return m_address; }
    // A path inside the bus's temporary folder (for an address where no bus listens, say).
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A connection name not used before in this process.
    QString nextName(const char *what) { return QString::fromLatin1(what) + QString::number(++m_serial); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    int m_serial = 0;
};

} // namespace kv::test
