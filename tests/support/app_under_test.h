#pragma once
// The real application as a process of its own on the test's display, with an empty profile
// (settings, data, cache and runtime folders under `home`), and the line protocol of its drive
// link (KV_DRIVE; see src/app/shots/drive_link.h for the commands).
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kv::test {

class AppUnderTest {
public:
    // `program`: the application to start. `bus`: the session bus to use (a private one); without
    // it the application has none.
    AppUnderTest(const QString &program, const QTemporaryDir &home, const QString &bus = {});
    ~AppUnderTest();

    // The environment the application was started with (for a copy started by someone else).
    QProcessEnvironment environment() const { return m_env; }
    qint64 processId() const { return m_process.processId(); }

    // Waits for the application to connect its link (again, after a start by someone else).
    bool connected(int ms = 60000);
    // Drops the link: the application quits.
    void closeLink();

    QString ask(const QString &command);
    // Presses the named control: the focus on it, then OK.
    bool press(const QString &name);
    bool typeInto(const QString &name, const QString &text);
    bool key(Qt::Key code);
    bool waitFor(const QString &command, const QString &answer, int ms = 30000);
    bool waitForScreen(const QString &screen, int ms = 30000) { return waitFor(QStringLiteral("screen"), screen, ms); }
    // The innermost named item holding the focus.
    QString focused() { return ask(QStringLiteral("focused")).section(u' ', 0, 0); }

private:
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_link;
    QProcess m_process;
    QProcessEnvironment m_env;
};

} // namespace kv::test
