// One instance per user: the first start holds the lock and listens; a later start asks it over
// the local socket to come forward and is told to exit; a lock left by a process that died is
// taken over; a folder, a file or an instance that is not fit never keeps the application from
// starting.
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kv;

namespace {

// A socket file as an instance killed while listening leaves it: bound, then never removed.
bool leaveStaleSocket(const QString &path) {
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

class TstSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondStartBringsTheFirstForward() {
        QTemporaryDir dir;
        SingleInstance first(QStringLiteral("kv"), dir.path());
        QVERIFY(first.claim());
        QVERIFY(first.listen());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        SingleInstance second(QStringLiteral("kv"), dir.path());
        QVERIFY(!second.claim());
        QVERIFY(!second.isPrimary());
        QVERIFY(asked.wait(3000));
        QCOMPARE(asked.size(), 1);

        // Another name is another application.
        SingleInstance other(QStringLiteral("other"), dir.path());
        QVERIFY(other.claim());
    }

    void theLockIsFreeOnceTheFirstEnds() {
        QTemporaryDir dir;
        {
            SingleInstance first(QStringLiteral("kv"), dir.path());
            QVERIFY(first.claim());
            QVERIFY(first.listen());
        }
        SingleInstance next(QStringLiteral("kv"), dir.path());
        QVERIFY(next.claim());
        QVERIFY(next.listen());
    }

    // The first instance was killed: its lock names a process that no longer runs, and its socket
    // file is still there.
    void aLockLeftByADeadProcessIsTakenOver() {
        QTemporaryDir dir;
        SingleInstance probe(QStringLiteral("kv"), dir.path());
        QFile lock(probe.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("2147483646\nkestrovane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        QVERIFY(leaveStaleSocket(probe.socketPath()));
        QVERIFY(probe.claim(200));
        QVERIFY(probe.listen());
    }

    // Another local user (or a mode that lets one in) must not decide whether the application
    // starts: such a folder is not used, nothing is written into it, and the start goes on.
    void aFolderThatIsNotPrivateIsNotUsed_data() {
        QTest::addColumn<int>("owner"); // -1: ours
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("link");
        QTest::newRow("another user's, open to all") << 65534 << 0777 << false;
        QTest::newRow("another user's, closed") << 65534 << 0700 << false;
        QTest::newRow("ours, open to all") << -1 << 0777 << false;
        QTest::newRow("ours, open to the group") << -1 << 0770 << false;
        QTest::newRow("a link to a private folder") << -1 << 0700 << true;
    }

    void aFolderThatIsNotPrivateIsNotUsed() {
        QFETCH(int, owner);
        QFETCH(int, mode);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkdir(real));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        if (owner >= 0) {
            if (::geteuid() != 0) QSKIP("giving a folder to another user needs root");
            QCOMPARE(::chown(QFile::encodeName(real).constData(), uid_t(owner), gid_t(owner)), 0);
        }
        QString folder = real;
        if (link) {
            folder = dir.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(real, folder));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("one-instance folder .* is not used")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("starting without it")));
        SingleInstance one(QStringLiteral("kv"), folder);
        QVERIFY(one.claim(200));
        QVERIFY(!one.isPrimary());
        QVERIFY(QDir(real).isEmpty());
        QVERIFY(!one.listen());
        QVERIFY(QDir(real).isEmpty());
    }

    // Something that is not a socket at the socket's path is not deleted: listening fails, which
    // is logged, and the lock goes, so a later start opens its own window instead of waiting.
    void aFileAtTheSocketPathIsKeptAndLaterStartsGoOn() {
        QTemporaryDir dir;
        SingleInstance first(QStringLiteral("kv"), dir.path());
        QFile file(first.socketPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a socket");
        file.close();
        QVERIFY(first.claim());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("one-instance socket .* cannot listen")));
        QVERIFY(!first.listen());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a socket"));
        file.close();

        SingleInstance second(QStringLiteral("kv"), dir.path());
        QVERIFY(second.claim(300));
        QVERIFY(second.isPrimary());
    }

    // The running instance holds the lock but never answers: a later start says so and goes on.
    void aRunningInstanceThatDoesNotAnswerLetsALaterStartGoOn() {
        QTemporaryDir dir;
        SingleInstance first(QStringLiteral("kv"), dir.path());
        QVERIFY(first.claim());
        SingleInstance second(QStringLiteral("kv"), dir.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not answer; starting anyway")));
        QVERIFY(second.claim(300));
        QVERIFY(!second.isPrimary());
        QVERIFY(first.isPrimary());
    }

    void theRuntimeFolderIsPrivate() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("run"));
        SingleInstance one(QStringLiteral("kv"), folder);
        QVERIFY(one.claim());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_single_instance.moc"
