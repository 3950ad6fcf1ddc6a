// One instance per user: the first start holds the lock and listens; a later start asks it over
// the local socket to come forward and is told to exit; a lock left by a process that died is
// taken over.
#include "platform/single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kv;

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
        QFile socket(probe.socketPath());
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();
        QVERIFY(probe.claim(200));
        QVERIFY(probe.listen());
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
