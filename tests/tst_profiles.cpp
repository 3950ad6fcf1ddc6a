// Profiles and the family PIN: the PIN hash, the lock-out on the test clock, who needs the PIN,
// adding and removing profiles, and what is read from the store.
#include "util/wait.h"
#include "store/prefs_store.h"
#include "state/profiles_state.h"
#include "util/clock.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

// Each test builds its own Fixture, so no store file, profile list, PIN or clock reading carries
// over between tests. Members are built in declaration order: store needs dir, and scoped needs
// clock. The manual clock starts at 1,700,000,000,000 ms. The tests that advance f.clock see the
// change in profiles, so profiles reads this clock while scoped is alive.
struct Fixture {
    QTemporaryDir dir;
    PrefsStore store{dir.filePath(QStringLiteral("p.json"))};
    ProfilesState profiles;
    ManualClock clock{1'700'000'000'000};
    ScopedClock scoped{clock};

    // Blocks until the asynchronous init has read the store. Tests that seed stored values must
    // call setString before start, or init never sees those values.
    void start() { kv::waitTask(profiles.init(&store)); }
};

// Keeps the list order, so comparing two results checks the order of the profiles as well as which
// ids are there.
QStringList ids(const ProfilesState &p) {
    QStringList out;
    for (const Profile &x : p.profiles()) out.append(x.id);
    return out;
}

} // namespace

class TstProfiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty store yields exactly one profile, id "main" named "Main", with no pick pending, no
    // PIN and settings open.
    void startsWithTheMainProfile() {
        Fixture f;
        f.start();
        QCOMPARE(ids(f.profiles), QStringList{QStringLiteral("main")});
        QCOMPARE(f.profiles.current().name, QStringLiteral("Main"));
        QVERIFY(!f.profiles.needsPick());
        QVERIFY(!f.profiles.hasPin());
        QVERIFY(!f.profiles.settingsLocked());
    }

    // Fixes the digest for one known PIN and salt, so any change to how hashPin combines or
    // encodes its inputs shows up here, since stored hashes would then stop matching.
    void hashPin() {
        QCOMPARE(ProfilesState::hashPin(QStringLiteral("1234"), QStringLiteral("salt")),
                 QStringLiteral("35c56314f89066056408d6d269daf9e69217b9953215f286eec86cec3076271a"));
    }

    void setPinStoresASaltedHash() {
        Fixture f;
        f.start();
        f.profiles.setPin(QStringLiteral("4321"));
        const auto salt = f.store.getString(QStringLiteral("pinSalt"));
        const auto hash = f.store.getString(QStringLiteral("pinHash"));
        QVERIFY(salt && hash);
        // The salt is 16 characters drawn from letters, digits, '-' and '_'.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{16}$")).match(*salt).hasMatch());
        QCOMPARE(*hash, ProfilesState::hashPin(QStringLiteral("4321"), *salt));
        // A new salt each time.
        f.profiles.setPin(QStringLiteral("4321"));
        // Compares the new stored optional with the earlier one; the same PIN set twice must store
        // a different salt.
        QVERIFY(f.store.getString(QStringLiteral("pinSalt")) != salt);
    }

    // With no PIN, checkPin accepts any text, and no profile asks for one, even a kids profile
    // that is also locked.
    void withoutAPinEverythingIsOpen() {
        Fixture f;
        f.start();
        const Profile kid = f.profiles.add(QStringLiteral("Kid"), true);
        f.profiles.update(kid.copyWith({.locked = true}));
        QCOMPARE(f.profiles.checkPin(QStringLiteral("anything")), PinResult::ok);
        for (const Profile &p : f.profiles.profiles()) QVERIFY(!f.profiles.needsPinToEnter(p));
    }

    // Four wrong tries return wrong and emit nothing. The fifth returns lockedOut and emits
    // changed once. lockedSeconds rounds the time left up to whole seconds, and the lock-out lasts
    // exactly 30,000 ms.
    void fiveWrongPinsLockOutForThirtySeconds() {
        Fixture f;
        f.start();
        f.profiles.setPin(QStringLiteral("1234"));
        QSignalSpy spy(&f.profiles, &ProfilesState::changed);
        for (int i = 0; i < 4; ++i) QCOMPARE(f.profiles.checkPin(QStringLiteral("0000")), PinResult::wrong);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.profiles.checkPin(QStringLiteral("0000")), PinResult::lockedOut);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.profiles.lockedSeconds(), 30);

        // 500 ms gone, 29,500 ms left, which rounds up to 30.
        f.clock.advance(500);
        QCOMPARE(f.profiles.lockedSeconds(), 30);
        QCOMPARE(f.profiles.checkPin(QStringLiteral("1234")), PinResult::lockedOut);
        // 29,500 ms gone and 500 ms left, which rounds up to 1; the right PIN is still refused.
        f.clock.advance(29'000);
        QCOMPARE(f.profiles.lockedSeconds(), 1);
        QCOMPARE(f.profiles.checkPin(QStringLiteral("1234")), PinResult::lockedOut);
        // At 29,999 ms the lock-out still holds, down to the last millisecond.
        f.clock.advance(499);
        QCOMPARE(f.profiles.checkPin(QStringLiteral("1234")), PinResult::lockedOut);
        // At exactly 30,000 ms the lock-out is over, so lockedSeconds reads 0 and the right PIN is
        // accepted.
        f.clock.advance(1);
        QCOMPARE(f.profiles.lockedSeconds(), 0);
        QCOMPARE(f.profiles.checkPin(QStringLiteral("1234")), PinResult::ok);
        QCOMPARE(spy.count(), 1);  // a right PIN notifies nobody

        // The count starts over after the lock-out and after a right PIN.
        for (int i = 0; i < 4; ++i) QCOMPARE(f.profiles.checkPin(QStringLiteral("9")), PinResult::wrong);
        // The right PIN resets the count. Without the reset, the first wrong try in the next loop
        // would be the fifth and would return lockedOut.
        QCOMPARE(f.profiles.checkPin(QStringLiteral("1234")), PinResult::ok);
        for (int i = 0; i < 4; ++i) QCOMPARE(f.profiles.checkPin(QStringLiteral("9")), PinResult::wrong);
    }

    // After five wrong tries, a one-hour jump of wall time leaves the lock-out in force, so its
    // deadline is not measured on wall time.
    void theLockOutIgnoresChangesOfTheWallClock() {
        Fixture f;
        f.start();
        f.profiles.setPin(QStringLiteral("1234"));
        for (int i = 0; i < 5; ++i) f.profiles.checkPin(QStringLiteral("0"));
        f.clock.jumpWallTime(3'600'000);
        QCOMPARE(f.profiles.checkPin(QStringLiteral("1234")), PinResult::lockedOut);
    }

    // The PIN is needed when leaving a kids profile for a grown-up one, or when entering a locked
    // profile. Moving from grown-up to kids, or kids to kids, is free.
    void whoNeedsThePin_data() {
        QTest::addColumn<bool>("fromKids");
        QTest::addColumn<bool>("toKids");
        QTest::addColumn<bool>("toLocked");
        QTest::addColumn<bool>("needed");
        QTest::newRow("grown-up to grown-up") << false << false << false << false;
        QTest::newRow("grown-up to kids") << false << true << false << false;
        QTest::newRow("grown-up to locked") << false << false << true << true;
        QTest::newRow("kids to grown-up") << true << false << false << true;
        QTest::newRow("kids to kids") << true << true << false << false;
        QTest::newRow("kids to locked kids") << true << true << true << true;
    }
    void whoNeedsThePin() {
        QFETCH(bool, fromKids);
        QFETCH(bool, toKids);
        QFETCH(bool, toLocked);
        QFETCH(bool, needed);
        Fixture f;
        f.start();
        // Marks the current profile as kids or grown-up. This happens before setPin, so no update
        // meets a PIN.
        f.profiles.update(f.profiles.current().copyWith({.kids = fromKids}));
        Profile target = f.profiles.add(QStringLiteral("Other"), toKids).copyWith({.locked = toLocked});
        f.profiles.update(target);
        f.profiles.setPin(QStringLiteral("1"));
        // Asking by profile and asking by id must give the same answer.
        QCOMPARE(f.profiles.needsPinToEnter(target), needed);
        QCOMPARE(f.profiles.needsPinFor(target.id), needed);
    }

    // Staying on the current profile never needs the PIN, even when it is a locked kids profile.
    void theCurrentProfileNeverAsks() {
        Fixture f;
        f.start();
        f.profiles.update(f.profiles.current().copyWith({.kids = true, .locked = true}));
        f.profiles.setPin(QStringLiteral("1"));
        QVERIFY(!f.profiles.needsPinToEnter(f.profiles.current()));
    }

    // Settings of a kids profile lock only once a PIN exists. openSettings opens them for 300,000
    // ms (five minutes): they are still open at 299,999 ms and locked again at 300,000.
    void settingsOfAKidsProfile() {
        Fixture f;
        f.start();
        f.profiles.update(f.profiles.current().copyWith({.kids = true}));
        QVERIFY(!f.profiles.settingsLocked());  // no PIN yet
        f.profiles.setPin(QStringLiteral("1"));
        QVERIFY(f.profiles.settingsLocked());
        f.profiles.openSettings();
        QVERIFY(!f.profiles.settingsLocked());
        f.clock.advance(299'999);
        QVERIFY(!f.profiles.settingsLocked());
        f.clock.advance(1);
        QVERIFY(f.profiles.settingsLocked());
        f.profiles.openSettings();
        // "main" is already current here, so even selecting the same profile closes the settings
        // window.
        f.profiles.select(QStringLiteral("main"));  // selecting closes the window
        QVERIFY(f.profiles.settingsLocked());
    }

    // add trims surrounding whitespace, including a non-breaking space. A blank name becomes
    // "Profile N", where N is the count including the new profile: 3 here. A new profile gets the
    // kids flag it was given, is not locked and has no own settings.
    void addNamesAndIds() {
        Fixture f;
        f.start();
        f.profiles.add(QStringLiteral("  Ana\u00a0"), false);
        QCOMPARE(f.profiles.profiles().last().name, QStringLiteral("Ana"));
        const Profile p = f.profiles.add(QStringLiteral(" \t"), true);
        QCOMPARE(p.name, QStringLiteral("Profile 3"));
        QVERIFY(p.kids && !p.locked && !p.ownSettings);
        // Microseconds since the epoch in base 36.
        QCOMPARE(f.profiles.profiles()[1].id, QStringLiteral("p") + QString::number(1'700'000'000'000'000LL, 36));
        // Two profiles added at the same instant still get their own ids.
        QVERIFY(p.id != f.profiles.profiles()[1].id);
        // After profiles are added, needsPick is true until select picks one. An unknown id leaves
        // the current profile as it was.
        QVERIFY(f.profiles.needsPick());
        f.profiles.select(p.id);
        QVERIFY(!f.profiles.needsPick());
        QCOMPARE(f.profiles.current().id, p.id);
        f.profiles.select(QStringLiteral("nobody"));
        QCOMPARE(f.profiles.current().id, p.id);
    }

    // Ids take the microseconds of the clock, not milliseconds times 1000.
    void idsUseTheMicrosecondReading() {
        Fixture f;
        f.start();
        // 1,700,000,000,123,456 µs reads as 1,700,000,000,123 ms. An id made from milliseconds
        // times 1000 would end in ...123000 and fail the comparison below.
        f.clock.setNowUs(1'700'000'000'123'456);
        QCOMPARE(f.clock.nowMs(), 1'700'000'000'123);
        QCOMPARE(f.profiles.add(QStringLiteral("A"), false).id,
                 QStringLiteral("p") + QString::number(1'700'000'000'123'456LL, 36));

        // The system clock reads microseconds that agree with its milliseconds.
        const SystemClock system;
        bool fine = false;
        // Each microsecond reading divided by 1000 must lie between the millisecond readings taken
        // around it. Up to 1000 tries, with 1 ms sleeps between them, look for one reading that is
        // not a whole millisecond, which shows the clock has finer than millisecond resolution.
        for (int i = 0; i < 1000 && !fine; ++i) {
            const qint64 before = system.nowMs();
            const qint64 us = system.nowUs();
            const qint64 after = system.nowMs();
            QVERIFY(before <= us / 1000 && us / 1000 <= after);
            fine = us % 1000 != 0;
            if (!fine) QTest::qSleep(1);
        }
        QVERIFY2(fine, "every reading fell on a whole millisecond");
    }

    // clearPin also clears the locked flag on every profile and removes both the pinHash and
    // pinSalt keys from the store.
    void clearPinUnlocksEveryProfile() {
        Fixture f;
        f.start();
        f.profiles.update(f.profiles.current().copyWith({.locked = true}));
        f.profiles.update(f.profiles.add(QStringLiteral("B"), false).copyWith({.locked = true}));
        f.profiles.setPin(QStringLiteral("1"));
        f.profiles.clearPin();
        QVERIFY(!f.profiles.hasPin());
        for (const Profile &p : f.profiles.profiles()) QVERIFY(!p.locked);
        QVERIFY(!f.store.contains(QStringLiteral("pinHash")));
        QVERIFY(!f.store.contains(QStringLiteral("pinSalt")));
    }

    // The only profile cannot be removed. Removing the current profile makes "main" current, and
    // the other two profiles remain.
    void remove() {
        Fixture f;
        f.start();
        QVERIFY(!f.profiles.remove(QStringLiteral("main")));
        const Profile b = f.profiles.add(QStringLiteral("B"), false);
        f.profiles.add(QStringLiteral("C"), false);
        f.profiles.select(b.id);
        QVERIFY(f.profiles.remove(b.id));
        QCOMPARE(f.profiles.current().id, QStringLiteral("main"));
        QCOMPARE(f.profiles.profiles().size(), 2);
    }

    // Both stored entries share id "x". Removing "x" would leave no profile, so remove returns
    // false and both entries stay.
    void theLastProfileIsNeverRemovedEvenWithTwinIds() {
        Fixture f;
        f.store.setString(QStringLiteral("profiles"),
                          QStringLiteral("[{\"id\":\"x\",\"name\":\"A\"},{\"id\":\"x\",\"name\":\"B\"}]"));
        f.start();
        QVERIFY(!f.profiles.remove(QStringLiteral("x")));
        QCOMPARE(f.profiles.profiles().size(), 2);
    }

    void changesAreSavedAndReadBack() {
        Fixture f;
        f.start();
        const Profile b = f.profiles.add(QStringLiteral("B"), true);
        f.profiles.select(b.id);
        f.profiles.setPin(QStringLiteral("77"));
        // flush writes the file; a second store and state then read the same file from disk.
        QVERIFY(kv::waitTask(f.store.flush()));

        PrefsStore again(f.store.filePath());
        ProfilesState p;
        kv::waitTask(p.init(&again));
        QCOMPARE(ids(p), ids(f.profiles));
        QCOMPARE(p.current().id, b.id);
        QVERIFY(p.current().kids);
        // The PIN survives through its stored salt and hash, and the current profile is restored
        // by id.
        QCOMPARE(p.checkPin(QStringLiteral("77")), PinResult::ok);
        QCOMPARE(p.checkPin(QStringLiteral("78")), PinResult::wrong);
        // The pick is never stored.
        QVERIFY(p.needsPick());
    }

    // Each row is a stored list that init must reject as a whole: bad JSON, a non-array, an empty
    // array, one bad entry, a mis-typed flag, or null.
    void unreadableStoredValuesAreIgnored_data() {
        QTest::addColumn<QString>("profiles");
        QTest::newRow("not JSON") << "[{\"id\":";
        QTest::newRow("an object") << "{\"id\":\"a\",\"name\":\"A\"}";
        QTest::newRow("empty list") << "[]";
        QTest::newRow("one bad entry") << "[{\"id\":\"a\",\"name\":\"A\"},{\"id\":5,\"name\":\"B\"}]";
        QTest::newRow("a flag of the wrong type") << "[{\"id\":\"a\",\"name\":\"A\",\"kids\":\"yes\"}]";
        QTest::newRow("null") << "null";
    }
    void unreadableStoredValuesAreIgnored() {
        QFETCH(QString, profiles);
        Fixture f;
        f.store.setString(QStringLiteral("profiles"), profiles);
        f.store.setString(QStringLiteral("profileCurrent"), QStringLiteral("a"));
        // A hash that is not a digest is ignored together with its salt, so hasPin stays false.
        f.store.setString(QStringLiteral("pinHash"), QStringLiteral("not a digest"));
        f.store.setString(QStringLiteral("pinSalt"), QStringLiteral("x"));
        f.start();
        // A rejected list falls back to the single "main" profile, and the stored current id "a"
        // is dropped along with it.
        QCOMPARE(ids(f.profiles), QStringList{QStringLiteral("main")});
        QCOMPARE(f.profiles.current().id, QStringLiteral("main"));
        QVERIFY(!f.profiles.hasPin());
    }

    // Values of the wrong type under the profile and PIN keys fall back to the same defaults as
    // missing values.
    void aValueOfTheWrongTypeIsIgnored() {
        Fixture f;
        f.store.setInt(QStringLiteral("profiles"), 3);
        f.store.setBool(QStringLiteral("profileCurrent"), true);
        f.store.setStringList(QStringLiteral("pinHash"), {QStringLiteral("a")});
        f.start();
        QCOMPARE(ids(f.profiles), QStringList{QStringLiteral("main")});
        QVERIFY(!f.profiles.hasPin());
    }

    void reloadAfterSync() {
        Fixture f;
        f.start();
        const Profile b = f.profiles.add(QStringLiteral("B"), false);
        f.profiles.select(b.id);
        // Another device's list, without this device's current profile, and a PIN.
        f.store.setString(QStringLiteral("profiles"),
                          QStringLiteral("[{\"id\":\"main\",\"name\":\"Main\"},{\"id\":\"q\",\"name\":\"Q\"}]"));
        f.store.setString(QStringLiteral("profileCurrent"), QStringLiteral("q"));
        f.store.setString(QStringLiteral("pinHash"), ProfilesState::hashPin(QStringLiteral("5"), QStringLiteral("s")));
        f.store.setString(QStringLiteral("pinSalt"), QStringLiteral("s"));
        QSignalSpy spy(&f.profiles, &ProfilesState::changed);
        // reload re-reads the store and emits changed once. It adopts the synced list and PIN, but
        // the current profile "B" is gone, so current becomes "main" and the stored "q" is not
        // used.
        f.profiles.reload();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ids(f.profiles), QStringList({"main", "q"}));
        QCOMPARE(f.profiles.current().id, QStringLiteral("main"));  // not the stored "q"
        QCOMPARE(f.profiles.checkPin(QStringLiteral("5")), PinResult::ok);

        // A synced list that cannot be read keeps what there is.
        f.store.setString(QStringLiteral("profiles"), QStringLiteral("oops"));
        // An unreadable synced list is ignored, and the list read on the previous reload stays.
        f.profiles.reload();
        QCOMPARE(ids(f.profiles), QStringList({"main", "q"}));
    }
};

QTEST_GUILESS_MAIN(TstProfiles)
#include "tst_profiles.moc"
