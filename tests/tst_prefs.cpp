// The preferences store against real files: typed values survive a round trip, writes are
// atomic and private, damaged files are kept aside and never crash the start.
#include "util/wait.h"
#include "store/prefs_store.h"
#include "../fuzz/prefs_target.h"
#include "support/fuzz_corpus.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kv;

namespace {

// Returns an empty array when the file cannot be opened, so a comparison with expected content
// fails instead of crashing.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A QVERIFY failing here returns only from this helper. The test is marked failed, but the caller
// carries on.
void writeRaw(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Masks with 0777 to keep only the permission bits. It gives 0 when stat fails, which never equals
// an expected mode.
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
            // This store is closed at the end of the block, so the second store reads only what
            // was written to disk.
            PrefsStore s(path);
            s.setString(QStringLiteral("t"), QStringLiteral("Olá “x”\n"));
            s.setStringList(QStringLiteral("l"), {QStringLiteral("a"), QString(), QStringLiteral("ç")});
            // 4294967295 is 2^32 − 1, beyond a 32-bit int, so the value checks that integers keep
            // 64 bits.
            s.setInt(QStringLiteral("i"), 4294967295LL);
            s.setDouble(QStringLiteral("d"), 2.0);
            s.setBool(QStringLiteral("b"), false);
            // Readers see the change at once, before it reached the disk.
            QCOMPARE(s.getInt(QStringLiteral("i")), std::optional<qint64>(4294967295LL));
            // flush returns a task; waitTask runs it to the end and gives its bool, true when the
            // write succeeded.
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
        // Keys come back in the order they were set, not sorted.
        QCOMPARE(s.keys(), QStringList({"t", "l", "i", "d", "b"}));
    }

    void aValueOfAnotherTypeReadsAsAbsent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        // The file is valid JSON, so nothing is set aside even though most values have the wrong
        // type.
        writeRaw(path, "{\"s\": 5, \"l\": [\"a\", 1], \"i\": 12.5, \"n\": 7, \"b\": \"true\", \"x\": null, \"big\": 18446744073709551615}");
        PrefsStore s(path);
        QVERIFY(s.badCopyPath().isEmpty());
        QCOMPARE(s.getString(QStringLiteral("s")), std::nullopt);
        QCOMPARE(s.getStringList(QStringLiteral("l")), std::nullopt);
        QCOMPARE(s.getInt(QStringLiteral("i")), std::nullopt);
        // An integer reads as a double (7 gives 7.0), but 12.5 does not read as an integer.
        QCOMPARE(s.getDouble(QStringLiteral("n")), std::optional<double>(7.0));
        QCOMPARE(s.getBool(QStringLiteral("b")), std::nullopt);
        QCOMPARE(s.getString(QStringLiteral("x")), std::nullopt);
        // 18446744073709551615 is 2^64 − 1, which does not fit a qint64, so it reads as absent.
        QCOMPARE(s.getInt(QStringLiteral("big")), std::nullopt);
        QCOMPARE(s.getInt(QStringLiteral("missing")), std::nullopt);
    }

    void writesArePrivateAndAtomic() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        PrefsStore s(path);
        for (int i = 0; i < 200; ++i) s.setInt(QStringLiteral("k%1").arg(i), i);
        QVERIFY(kv::waitTask(s.flush()));
        // 0600 means only the owner can read and write the file.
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
        // A fresh store on the same path shows what reached the disk, here only "b" after the
        // remove.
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
        // No flush is called: closing the store is expected to write the pending change.
        QCOMPARE(PrefsStore(path).getString(QStringLiteral("last")), std::optional<QString>(QStringLiteral("kept")));
    }

    void reloadReadsWhatAnotherWriterPutThere() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        PrefsStore s(path);
        s.setInt(QStringLiteral("a"), 1);
        {
            PrefsStore other(path);
            // The first store has not flushed yet, so a second reader finds nothing.
            QCOMPARE(other.getInt(QStringLiteral("a")), std::nullopt);  // not written yet
        }
        QVERIFY(kv::waitTask(s.flush()));
        {
            PrefsStore other(path);
            other.setInt(QStringLiteral("a"), 2);
            other.setString(QStringLiteral("b"), QStringLiteral("x"));
        }
        kv::waitTask(s.reload());
        // After reload, the first store sees both values written by the other store.
        QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(2));
        QCOMPARE(s.getString(QStringLiteral("b")), std::optional<QString>(QStringLiteral("x")));
    }

    void aFailedWriteIsReportedAndTheValuesStay() {
        QTemporaryDir dir;
        writeRaw(dir.filePath(QStringLiteral("blocker")), "a file where a folder should be");
        // A plain file named "blocker" stands where the folder is needed, so every write must
        // fail.
        PrefsStore s(dir.filePath(QStringLiteral("blocker/p.json")));
        s.setInt(QStringLiteral("a"), 1);
        QVERIFY(!kv::waitTask(s.flush()));
        QVERIFY(!s.lastError().isEmpty());
        // The value set in memory is still readable after the failed write.
        QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(1));
    }

    void aDamagedFileStartsEmptyAndIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\"bufferSecs\": 20, \"layout\": \"ca");
        QTest::newRow("not JSON") << QByteArray("bufferSecs=20\nlayout=cable\n");
        QTest::newRow("a list, not an object") << QByteArray("[\"bufferSecs\", 20]");
        QTest::newRow("a bare value") << QByteArray("42");
        // The length is passed explicitly because the bytes contain a NUL, where a plain C-string
        // constructor would stop.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
        QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xc3\x28\"}");
        // 100,000 levels of nesting. The expected outcome is a damaged-file result, not a crash.
        QTest::newRow("nested 100,000 deep")
            << QByteArray("{\"recents\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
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
        // The aside copy is named after the file with a ".bad-" suffix, holds the exact original
        // bytes and is readable by the owner only.
        QVERIFY(s.badCopyPath().startsWith(path + QStringLiteral(".bad-")));
        QCOMPARE(readAll(s.badCopyPath()), content);
        QCOMPARE(modeOf(s.badCopyPath()), mode_t(0600));

        // The next write replaces the damaged file; the copy stays.
        s.setInt(QStringLiteral("bufferSecs"), 30);
        QVERIFY(kv::waitTask(s.flush()));
        QCOMPARE(PrefsStore(path).getInt(QStringLiteral("bufferSecs")), std::optional<qint64>(30));
        // Writing the new file leaves the aside copy untouched.
        QCOMPARE(readAll(s.badCopyPath()), content);
    }

    void foldersAndFilesAreTheUsersAloneAndStaleCopiesGo() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("cfg"));
        const QString path = folder + QStringLiteral("/preferences.json");
        QVERIFY(QDir().mkpath(folder));
        // The folder and the file start group- and world-readable, and opening the store is
        // expected to tighten them to 0700 and 0600.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        writeRaw(path, "{\"a\": 1}");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        // Copies of an earlier write that was killed halfway, and files that only look alike.
        writeRaw(path + QStringLiteral(".tmp-Ab12Cd"), "{\"a\": 0, \"secret\": \"x\"}");
        writeRaw(path + QStringLiteral(".tmp-zzzzzz"), "{}");
        writeRaw(folder + QStringLiteral("/other.json.tmp-Ab12Cd"), "{}");
        PrefsStore s(path);
        // The value comes from the real file (1), not from the stale temporary (0).
        QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(1));
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(path), mode_t(0600));
        // Both ".tmp-" leftovers of this file are removed, while the one belonging to "other.json"
        // stays.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("other.json.tmp-Ab12Cd"), QStringLiteral("preferences.json")}));

        // A folder the store makes itself.
        const QString fresh = dir.filePath(QStringLiteral("new/deeper/p.json"));
        PrefsStore t(fresh);
        t.setInt(QStringLiteral("a"), 1);
        QVERIFY(kv::waitTask(t.flush()));
        // Folders the store creates for itself are made private too.
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("new/deeper"))), mode_t(0700));
    }

    // A full disk, played by a file where the folder should be: the copy in memory stays the
    // authority, the write is tried again on the next change, a little later and at quit, and a
    // failure that outlasts its retry is told once.
    void aFailedWriteIsTriedAgainAndALastingOneIsToldOnce() {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("cfg"));
        const QString path = blocker + QStringLiteral("/p.json");
        writeRaw(blocker, "a file where the folder should be");
        PrefsStore s(path);
        // A 50 ms retry lets the automatic second attempt fall well within the 2000 ms wait below.
        s.setRetryDelay(std::chrono::milliseconds(50));
        QSignalSpy told(&s, &PrefsStore::saveTroubleChanged);
        s.setInt(QStringLiteral("a"), 1);
        QVERIFY(!kv::waitTask(s.flush()));
        QVERIFY(!s.lastError().isEmpty());
        // The first failure fills lastError but does not yet raise save trouble.
        QVERIFY(s.saveTrouble().isEmpty()); // one failure may pass
        // Nothing changes: it is tried again on its own, and this failure lasts.
        QVERIFY(told.wait(2000));
        QCOMPARE(told.size(), 1);
        QVERIFY(s.saveTrouble().contains(QStringLiteral("could not be saved")));
        s.setInt(QStringLiteral("b"), 2);
        QVERIFY(!kv::waitTask(s.flush()));
        s.setInt(QStringLiteral("c"), 3);
        QVERIFY(!kv::waitTask(s.flush()));
        // Further failures while the trouble stands emit no new signal.
        QCOMPARE(told.size(), 1); // told once
        QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(1));

        // The disk has room again: the next change writes everything.
        QVERIFY(QFile::remove(blocker));
        s.setInt(QStringLiteral("d"), 4);
        QVERIFY(kv::waitTask(s.flush()));
        // The successful write emits a second change, which clears the trouble, and all four keys
        // reach the disk.
        QCOMPARE(told.size(), 2);
        QVERIFY(s.saveTrouble().isEmpty());
        QCOMPARE(PrefsStore(path).keys(), (QStringList{"a", "b", "c", "d"}));
    }

    void aFailedWriteIsTriedAgainAtQuit() {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("cfg"));
        const QString path = blocker + QStringLiteral("/p.json");
        writeRaw(blocker, "a file where the folder should be");
        {
            PrefsStore s(path);
            s.setString(QStringLiteral("last"), QStringLiteral("kept"));
            QVERIFY(!kv::waitTask(s.flush()));
            // The blocker is removed before the store closes, so the write at close succeeds.
            QVERIFY(QFile::remove(blocker));
        }
        QCOMPARE(PrefsStore(path).getString(QStringLiteral("last")),
                 std::optional<QString>(QStringLiteral("kept")));
    }

    // A reload waits for the write in progress; a change made meanwhile is written before the
    // file is read again, so it survives in memory and on disk.
    void aChangeMadeWhileReloadWaitsIsKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        PrefsStore s(path);
        for (int round = 0; round < 20; ++round) {
            s.setInt(QStringLiteral("a"), round);
            // The reload task is started but not awaited before the next change, so "b" is set
            // while the reload is pending.
            QCoro::Task<bool> reloading = s.reload();
            s.setInt(QStringLiteral("b%1").arg(round), round);
            QVERIFY(kv::waitTask(std::move(reloading)));
            QCOMPARE(s.getInt(QStringLiteral("b%1").arg(round)), std::optional<qint64>(round));
            // The change made during the reload must reach the disk as well as memory, and "a"
            // must keep this round's value. The loop repeats this over 20 rounds.
            QCOMPARE(PrefsStore(path).getInt(QStringLiteral("b%1").arg(round)), std::optional<qint64>(round));
            QCOMPARE(s.getInt(QStringLiteral("a")), std::optional<qint64>(round));
        }
    }

    void anEmptyFileIsNoDamage() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        // A file holding only whitespace is treated as empty, not as damaged, so no copy is set
        // aside.
        writeRaw(path, " \n");
        PrefsStore s(path);
        QVERIFY(s.keys().isEmpty());
        QVERIFY(s.badCopyPath().isEmpty());
    }

    // Every seed of the fuzz target (deep nesting, huge numbers, CR-only lines...) and every input
    // that once broke it goes through the same entry point again.
    void fuzzCorpus() { QVERIFY(kv::test::replayFuzzCorpus(QStringLiteral("prefs"), kvFuzzPrefs) > 0); }
};

// The store needs no window, so no GUI application is created.
QTEST_GUILESS_MAIN(TstPrefs)
#include "tst_prefs.moc"
