// The preferences store against real files: typed values survive a round trip, writes are
// atomic and private, damaged files are kept aside and never crash the start.
#include "util/wait.h"
#include "store/prefs_store.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kv;

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

} // namespace

class TstPrefs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedValuesSurviveARoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cfg/preferences.json"));
        {
            PrefsStore s(path);
            s.setString(QStringLiteral("t"), QStringLiteral("Olá “x”\n"));
            s.setStringList(QStringLiteral("l"), {QStringLiteral("a"), QString(), QStringLiteral("ç")});
            s.setInt(QStringLiteral("i"), 4294967295LL);
            s.setDouble(QStringLiteral("d"), 2.0);
            s.setBool(QStringLiteral("b"), false);
            // Readers see the change at once, before it reached the disk.
            QCOMPARE(s.getInt(QStringLiteral("i")), std::optional<qint64>(4294967295LL));
            QVERIFY(kv::waitTask(s.flush()));
        }
        PrefsStore s(path);
        QCOMPARE(s.getString(QStringLiteral("t")), std::optional<QString>(QStringLiteral("Olá “x”\n")));
        QCOMPARE(s.getStringList(QStringLiteral("l")),
                 std::optional<QStringList>({QStringLiteral("a"), QString(), QStringLiteral("ç")}));
        QCOMPARE(s.getInt(QStringLiteral("i")), std::optional<qint64>(4294967295LL));
        QCOMPARE(s.getDouble(QStringLiteral("d")), std::optional<double>(2.0));
        // A real stays a real: 2.0 is not read back as the integer 2.
        QVERIFY(s.value(QStringLiteral("d"))->is_number_float());
        QCOMPARE(s.getBool(QStringLiteral("b")), std::optional<bool>(false));
        QCOMPARE(s.keys(), QStringList({"t", "l", "i", "d", "b"}));
    }

    void aValueOfAnotherTypeReadsAsAbsent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        writeRaw(path, "{\"s\": 5, \"l\": [\"a\", 1], \"i\": 12.5, \"n\": 7, \"b\": \"true\", \"x\": null, \"big\": 18446744073709551615}");
        PrefsStore s(path);
        QVERIFY(s.badCopyPath().isEmpty());
        QCOMPARE(s.getString(QStringLiteral("s")), std::nullopt);
        QCOMPARE(s.getStringList(QStringLiteral("l")), std::nullopt);
        QCOMPARE(s.getInt(QStringLiteral("i")), std::nullopt);
        QCOMPARE(s.getDouble(QStringLiteral("n")), std::optional<double>(7.0));
        QCOMPARE(s.getBool(QStringLiteral("b")), std::nullopt);
        QCOMPARE(s.getString(QStringLiteral("x")), std::nullopt);
        QCOMPARE(s.getInt(QStringLiteral("big")), std::nullopt);
        QCOMPARE(s.getInt(QStringLiteral("missing")), std::nullopt);
    }

    void writesArePrivateAndAtomic() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        PrefsStore s(path);
        for (int i = 0; i < 200; ++i) s.setInt(QStringLiteral("k%1").arg(i), i);
        QVERIFY(kv::waitTask(s.flush()));
        QCOMPARE(modeOf(path), mode_t(0600));
        // Only the file itself: no temporary left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")});
        PrefsStore again(path);
        QCOMPARE(again.keys().size(), 200);
        QCOMPARE(again.getInt(QStringLiteral("k199")), std::optional<qint64>(199));
    }

    void removeAndClear() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        PrefsStore s(path);
        s.setBool(QStringLiteral("a"), true);
        s.setBool(QStringLiteral("b"), true);
        s.remove(QStringLiteral("a"));
        QVERIFY(!s.contains(QStringLiteral("a")));
        QVERIFY(kv::waitTask(s.flush()));
        QCOMPARE(PrefsStore(path).keys(), QStringList{QStringLiteral("b")});
        s.clear();
        QVERIFY(kv::waitTask(s.flush()));
        QVERIFY(PrefsStore(path).keys().isEmpty());
    }

    void pendingChangesAreWrittenWhenTheStoreCloses() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        {
            PrefsStore s(path);
            s.setString(QStringLiteral("last"), QStringLiteral("kept"));
        }
        QCOMPARE(PrefsStore(path).getString(QStringLiteral("last")), std::optional<QString>(QStringLiteral("kept")));
    }

    void reloadReadsWhatAnotherWriterPutThere() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        PrefsStore s(path);
        s.setInt(QStringLiteral("a"), 1);
        {
            PrefsStore other(path);
            QCOMPARE(other.getInt(QStringLiteral("a")), std::nullopt);  // not written yet
        }
        QVERIFY(kv::waitTask(s.flush()));
        {
            PrefsStore other(path);
            other.setInt(QStringLiteral("a"), 2);
            other.setString(QStringLiteral("b"), QStringLiteral("x"));
        }
        kv::waitTask(s.reload());
        QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(2));
        QCOMPARE(s.getString(QStringLiteral("b")), std::optional<QString>(QStringLiteral("x")));
    }

    void aFailedWriteIsReportedAndTheValuesStay() {
        QTemporaryDir dir;
        writeRaw(dir.filePath(QStringLiteral("blocker")), "a file where a folder should be");
        PrefsStore s(dir.filePath(QStringLiteral("blocker/p.json")));
        s.setInt(QStringLiteral("a"), 1);
        QVERIFY(!kv::waitTask(s.flush()));
        QVERIFY(!s.lastError().isEmpty());
        QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(1));
    }

    void aDamagedFileStartsEmptyAndIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\"bufferSecs\": 20, \"layout\": \"ca");
        QTest::newRow("not JSON") << QByteArray("bufferSecs=20\nlayout=cable\n");
        QTest::newRow("a list, not an object") << QByteArray("[\"bufferSecs\", 20]");
        QTest::newRow("a bare value") << QByteArray("42");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
        QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xc3\x28\"}");
    }
    void aDamagedFileStartsEmptyAndIsKeptAside() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        writeRaw(path, content);
        PrefsStore s(path);
        QVERIFY(s.keys().isEmpty());
        QVERIFY(!s.lastError().isEmpty());
        QVERIFY(!s.badCopyPath().isEmpty());
        QVERIFY(s.badCopyPath().startsWith(path + QStringLiteral(".bad-")));
        QCOMPARE(readAll(s.badCopyPath()), content);
        QCOMPARE(modeOf(s.badCopyPath()), mode_t(0600));

        // The next write replaces the damaged file; the copy stays.
        s.setInt(QStringLiteral("bufferSecs"), 30);
        QVERIFY(kv::waitTask(s.flush()));
        QCOMPARE(PrefsStore(path).getInt(QStringLiteral("bufferSecs")), std::optional<qint64>(30));
        QCOMPARE(readAll(s.badCopyPath()), content);
    }

    void anEmptyFileIsNoDamage() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        writeRaw(path, " \n");
        PrefsStore s(path);
        QVERIFY(s.keys().isEmpty());
        QVERIFY(s.badCopyPath().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstPrefs)
#include "tst_prefs.moc"
