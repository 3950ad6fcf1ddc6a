// The settings table, its coercions, the per-profile overlay, backup import and export, reset,
// reload after sync and the subtitle-service password in the keychain.
#include "util/wait.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

// Registers Json with Qt's meta-type system, so QTest data columns can hold Json values and QFETCH
// can read them back in the coercion test.
Q_DECLARE_METATYPE(kv::Json)

namespace {

// Shorthand for Json::parse, used by the import test to build the map it passes to applyMap.
Json parse(const char *text) { return Json::parse(text); }

// The sentence a task failed with; empty when it succeeded. (Waiting on a task that throws would
// never return.)
QCoro::Task<QString> errorOf(QCoro::Task<> task) {
    // The co_await sits inside the try, so an exception thrown by the awaited task is caught
    // below. errorText turns that exception into the sentence returned to the caller.
    try {
        co_await task;
        co_return QString();
    } catch (const std::exception &e) {
        co_return errorText(e);
    }
}

// Json values are compared directly; QCOMPARE cannot print them.
#define JSON_EQ(actual, expected)                                                                                   \
    QVERIFY2((actual) == (expected), qPrintable(QStringLiteral("%1 != %2").arg(QString::fromStdString((actual).dump()), \
                                                                              QString::fromStdString((expected).dump()))))

// Each test gets a fresh temporary directory and a PrefsStore on p.json inside it. Members are
// built in declaration order, so dir exists before store calls dir.filePath. Tests may write into
// store before start() to set up values that init then finds on disk.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>(dir.filePath(QStringLiteral("p.json")));
    SettingsState settings;
    ProfilesState profiles;

    // Settings are initialised before profiles and bound to them last. By the time bindProfiles
    // runs, the current profile, and any overlay stored for it, has already been read from the
    // store. When secrets is null, init gets no keychain.
    void start(SecretStore *secrets = nullptr) {
        kv::waitTask(settings.init(store.get(), secrets));
        kv::waitTask(profiles.init(store.get()));
        settings.bindProfiles(&profiles);
    }
};

} // namespace

// Each private slot is one test case. A slot whose name ends in _data supplies the rows for the
// slot of the same name without that suffix.
class TstSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pins the shape of the settings table: 57 entries, the first and last keys, the exact set of
    // device-local keys, 20 profile keys, and the numeric kind of two defaults.
    // exportLeavesOutPrivateKeys derives its expected count from the same 57, so a change to the
    // table must be made in both places.
    void theTable() {
        const auto &t = settingsTable();
        QCOMPARE(t.size(), 57);
        QCOMPARE(t.first().key, QStringLiteral("decoder"));
        QCOMPARE(t.last().key, QStringLiteral("realPosters"));
        // The keys that never leave this device.
        QStringList device = SettingsState::deviceLocalKeys();
        // Both lists are sorted before they are compared, so only membership matters, not order.
        QStringList expected = {"tvMode", "tvWidth", "layout", "videoOutput", "onboarded", "appIcon", "decoder",
                                "fastStart", "bufferSecs", "startOnBoot", "updating", "lastTab", "lastLive",
                                "lastLiveOpen", "uiScale", "posterSize", "screensaver", "watchNextRow", "osPass",
                                "tmdbKey", "osKey", "osUser"};
        device.sort();
        expected.sort();
        QCOMPARE(device, expected);
        QCOMPARE(SettingsState::profileKeys().size(), 20);
        // The default has to equal an int64 Json value. 4294967295 is above the signed 32-bit
        // maximum of 2147483647, so the table must keep it as a wider integer.
        JSON_EQ(settingSpec(QStringLiteral("subColor"))->defaultValue, Json(std::int64_t(4294967295LL)));
        // The speed default is a real, not an integer. This matches the coercion row where an
        // integer given for speed comes back as 2.0.
        QVERIFY(settingSpec(QStringLiteral("speed"))->defaultValue.is_number_float());
    }

    // A SettingsState that was never given a store still answers every getter from the table
    // defaults. set still updates the in-memory value.
    void defaultsBeforeInit() {
        SettingsState s;
        QCOMPARE(s.bufferSecs(), 20);
        QCOMPARE(s.speed(), 1.0);
        QCOMPARE(s.subColor(), 4294967295LL);
        QCOMPARE(s.layout(), UiLayout(UiLayout::marquee));
        QCOMPARE(s.language(), QStringLiteral("system"));
        QCOMPARE(s.appIcon(), QStringLiteral("crown"));
        QVERIFY(s.subBackground());
        QVERIFY(!s.accent());
        // Nothing to write to yet; the value is still in force.
        s.set(QStringLiteral("bufferSecs"), 30);
        QCOMPARE(s.bufferSecs(), 30);
    }

    // Each row gives a key, a raw input, and what coerce should return; a null expected value
    // means coerce returns an empty optional. The rounding rows show that 12.6 becomes 13 and -2.5
    // becomes -3, so a tie rounds away from zero rather than to even.
    void coercion_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");  // null: rejected
        QTest::newRow("integer key rounds up") << "bufferSecs" << Json(12.6) << Json(13);
        QTest::newRow("integer key rounds half away from zero") << "seekSecs" << Json(-2.5) << Json(-3);
        QTest::newRow("integer key keeps an integer") << "reminderLead" << Json(7) << Json(7);
        // 4294917489 is given as an unsigned 64-bit Json value. It must come back as a signed
        // 64-bit integer with the same value, not be narrowed or refused.
        QTest::newRow("colour beyond 32 bits signed") << "subColor" << Json(std::uint64_t(4294917489ULL))
                                                   << Json(std::int64_t(4294917489LL));
        // 1e30 cannot be held by the integer type after rounding, so the value is refused rather
        // than clamped.
        QTest::newRow("integer key refuses a huge number") << "tvWidth" << Json(1e30) << Json();
        // Text is never parsed as a number: "1280" is refused even though it holds only digits.
        QTest::newRow("integer key refuses text") << "tvWidth" << Json("1280") << Json();
        QTest::newRow("real key takes an integer as a real") << "speed" << Json(2) << Json(2.0);
        QTest::newRow("real key refuses a boolean") << "subSize" << Json(true) << Json();
        QTest::newRow("boolean key takes only a boolean") << "subsOn" << Json(false) << Json(false);
        QTest::newRow("boolean key refuses text") << "subsOn" << Json("yes") << Json();
        // Booleans and numbers never convert into each other in either direction; the subSize row
        // with true shows the other direction.
        QTest::newRow("boolean key refuses a number") << "fastStart" << Json(1) << Json();
        QTest::newRow("text key takes text") << "layout" << Json("deck") << Json("deck");
        QTest::newRow("text key refuses a number") << "language" << Json(5) << Json();
        QTest::newRow("text key refuses a list") << "userAgent" << Json::array({"a"}) << Json();
        // A key that is not in the table is refused whatever its value.
        QTest::newRow("unknown key") << "nonsense" << Json(1) << Json();
        // A null input is refused even for a text key.
        QTest::newRow("null") << "decoder" << Json() << Json();
    }
    // coerce is static. The result depends only on the key's table entry and the input, with no
    // SettingsState instance involved.
    void coercion() {
        QFETCH(QString, key);
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const auto got = SettingsState::coerce(key, input);
        if (expected.is_null()) {
            QVERIFY(!got);
            return;
        }
        QVERIFY(got);
        JSON_EQ(*got, expected);
        // Integer and real stay apart.
        QCOMPARE(got->is_number_float(), expected.is_number_float());
    }

    // On a value that coerce refuses, set throws InvalidSettingError with the text "Bad setting
    // key=value". The in-memory value, the store and the changed signal are all left untouched. An
    // unknown key throws the same type. setOption reports unparseable text by returning false
    // instead of throwing.
    void aBadValueRaisesAndChangesNothing() {
        Fixture f;
        f.start();
        QSignalSpy spy(&f.settings, &SettingsState::changed);
        try {
            f.settings.set(QStringLiteral("subsOn"), Json("yes"));
            QFAIL("no error");
        } catch (const InvalidSettingError &e) {
            QCOMPARE(e.text(), QStringLiteral("Bad setting subsOn=yes"));
        }
        QVERIFY(f.settings.subsOn());
        QVERIFY(!f.store->contains(QStringLiteral("subsOn")));
        QCOMPARE(spy.count(), 0);
        QVERIFY_THROWS_EXCEPTION(InvalidSettingError, f.settings.set(QStringLiteral("nope"), Json(1)));
        QVERIFY(!f.settings.setOption(QStringLiteral("bufferSecs"), QStringLiteral("many")));
    }

    // set coerces before it stores, so the stored Json keeps the table's type: 12.6 is saved as
    // the integer 13, and 2 as the real 2.0. The spy counts three changed signals for these four
    // writes.
    void setStoresTheCoercedValueWithItsType() {
        Fixture f;
        f.start();
        QSignalSpy spy(&f.settings, &SettingsState::changed);
        f.settings.set(QStringLiteral("bufferSecs"), Json(12.6));
        f.settings.set(QStringLiteral("speed"), Json(2));
        f.settings.set(QStringLiteral("hideDead"), Json(true), false);
        QVERIFY(f.settings.setOption(QStringLiteral("layout"), QStringLiteral("cable")));
        QCOMPARE(spy.count(), 3);
        QCOMPARE(f.settings.bufferSecs(), 13);
        JSON_EQ(f.store->value(QStringLiteral("bufferSecs")).value_or(Json()), Json(13));
        QVERIFY(f.store->value(QStringLiteral("speed"))->is_number_float());
        QCOMPARE(f.store->getBool(QStringLiteral("hideDead")), std::optional<bool>(true));
        QCOMPARE(f.settings.option(QStringLiteral("layout")), QVariant(QStringLiteral("cable")));

        // What was written is read back by a new run.
        QVERIFY(kv::waitTask(f.store->flush()));
        PrefsStore again(f.store->filePath());
        SettingsState s;
        // init gets no secret store here; only keys kept in the store are checked.
        kv::waitTask(s.init(&again));
        QCOMPARE(s.bufferSecs(), 13);
        QCOMPARE(s.speed(), 2.0);
        QVERIFY(s.hideDead());
        QCOMPARE(s.layout(), UiLayout(UiLayout::cable));
    }

    // Values of the wrong type found in the store at start are handled key by key. Text in
    // bufferSecs, an object in layout and the text "false" in subsOn fall back to their defaults.
    // An integer in speed loads as 2.0, and seekSecs 14.5 rounds to 15, the same coercion that set
    // applies.
    void storedValuesOfTheWrongTypeAreSkipped() {
        Fixture f;
        f.store->setString(QStringLiteral("bufferSecs"), QStringLiteral("lots"));
        f.store->setInt(QStringLiteral("speed"), 2);
        f.store->setValue(QStringLiteral("layout"), Json::object({{"a", 1}}));
        f.store->setString(QStringLiteral("subsOn"), QStringLiteral("false"));
        f.store->setDouble(QStringLiteral("seekSecs"), 14.5);
        f.store->setString(QStringLiteral("userAgent"), QStringLiteral("Box/1.0"));
        // The spy is attached before start, so the single userAgentApplied emitted while init
        // loads the stored user agent is counted.
        QSignalSpy ua(&f.settings, &SettingsState::userAgentApplied);
        f.start();
        QCOMPARE(f.settings.bufferSecs(), 20);
        QCOMPARE(f.settings.speed(), 2.0);
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::marquee));
        QVERIFY(f.settings.subsOn());
        QCOMPARE(f.settings.seekSecs(), 15);
        QCOMPARE(ua.count(), 1);
        QCOMPARE(ua.first().first().toString(), QStringLiteral("Box/1.0"));
    }

    // The first three rows leave a file that is not a JSON object, which the store keeps a copy of
    // at badCopyPath. The last row is valid JSON with wrong-typed values; those are skipped one by
    // one and no copy is made.
    void aDamagedPreferencesFileStartsWithDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("truncated") << QByteArray("{\"bufferSecs\": 45, \"layout\": \"ca") << true;
        QTest::newRow("not JSON") << QByteArray("<prefs bufferSecs=\"45\"/>") << true;
        QTest::newRow("a list") << QByteArray("[{\"bufferSecs\": 45}]") << true;
        // A sound file whose values have the wrong types: each such value is skipped.
        QTest::newRow("wrong value types")
            << QByteArray("{\"bufferSecs\": \"45\", \"layout\": [\"cable\"], \"subsOn\": 0, \"speed\": null,"
                          " \"profiles\": 7, \"profileCurrent\": {}, \"shaderCustom\": \"x\"}")
            << false;
    }
    // Whatever the file held, settings come up at their defaults, profiles fall back to main, and
    // the shader list has four entries. When a copy was kept aside, its bytes must equal exactly
    // what was written.
    void aDamagedPreferencesFileStartsWithDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(bool, keptAside);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        PrefsStore store(path);
        SettingsState settings;
        ProfilesState profiles;
        kv::waitTask(settings.init(&store));
        kv::waitTask(profiles.init(&store));
        settings.bindProfiles(&profiles);
        QCOMPARE(settings.bufferSecs(), 20);
        QCOMPARE(settings.layout(), UiLayout(UiLayout::marquee));
        QVERIFY(settings.subsOn());
        QCOMPARE(settings.speed(), 1.0);
        QCOMPARE(profiles.current().id, QStringLiteral("main"));
        QCOMPARE(settings.shaders().size(), 4);
        QCOMPARE(!store.badCopyPath().isEmpty(), keptAside);
        if (keptAside) {
            QFile copy(store.badCopyPath());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), content);
        }
    }

    // "neon" passes coercion because it is text, but it names no layout, so the layout getter
    // still resolves to marquee.
    void aLayoutKeyThatNamesNoLayoutGivesMarquee() {
        Fixture f;
        f.store->setString(QStringLiteral("layout"), QStringLiteral("neon"));
        f.start();
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::marquee));
    }

    // isTv is true only for tvMode "on"; "auto" in this test and an unknown mode such as "yes"
    // both give false. For the screensaver, "auto" gives 10 minutes only when isTv holds and 0
    // otherwise, "off" gives 0, and a value made only of digits is read as minutes. A sign,
    // trailing text, or a digit string too long to hold all give 0.
    void derivedGetters_data() {
        QTest::addColumn<QString>("tvMode");
        QTest::addColumn<QString>("screensaver");
        QTest::addColumn<bool>("isTv");
        QTest::addColumn<int>("minutes");
        QTest::newRow("auto on the desktop") << "auto" << "auto" << false << 0;
        QTest::newRow("auto in TV mode") << "on" << "auto" << true << 10;
        QTest::newRow("digits") << "off" << "15" << false << 15;
        QTest::newRow("off") << "on" << "off" << true << 0;
        QTest::newRow("not only digits") << "auto" << "15 min" << false << 0;
        QTest::newRow("signed") << "auto" << "+5" << false << 0;
        QTest::newRow("too many digits") << "auto" << "99999999999999" << false << 0;
        QTest::newRow("unknown tv mode") << "yes" << "auto" << false << 0;
    }
    void derivedGetters() {
        QFETCH(QString, tvMode);
        QFETCH(QString, screensaver);
        QFETCH(bool, isTv);
        QFETCH(int, minutes);
        // Uses a state with no store, relying on set taking effect before init.
        SettingsState s;
        // toStd converts the QString into the form set accepts.
        s.set(QStringLiteral("tvMode"), toStd(tvMode));
        s.set(QStringLiteral("screensaver"), toStd(screensaver));
        QCOMPARE(s.isTv(), isTv);
        QCOMPARE(s.screensaverMinutes(), minutes);
    }

    // With no accentColor set, accent() is empty and accentValue() is an invalid QVariant. After
    // 4294917489 is set, accent() reads it back as the quint32 0xFFFF3D71, and accentValue()
    // formats it as an eight-digit lower-case hex string prefixed with #.
    void accent() {
        SettingsState s;
        QVERIFY(!s.accent());
        QVERIFY(!s.accentValue().isValid());
        s.set(QStringLiteral("accentColor"), Json(std::int64_t(4294917489LL)));
        QCOMPARE(s.accent(), std::optional<quint32>(0xFFFF3D71u));
        QCOMPARE(s.accentValue().toString(), QStringLiteral("#ffff3d71"));
    }

    // Walks an overlay through its life. A profile with ownSettings gets an overlay only once it
    // becomes current. The overlay is seeded from the shared values and written at once under
    // profileSettings:<id> with all 20 profile keys. While it is active, profile keys are written
    // to it alone, other keys still go to the shared store, and selecting main restores the shared
    // values.
    void ownSettingsKeepAnOverlayPerProfile() {
        Fixture f;
        f.start();
        f.settings.set(QStringLiteral("subLang"), Json("it"));
        const Profile kid = f.profiles.add(QStringLiteral("Kid"), true);
        f.profiles.update(kid.copyWith({.ownSettings = true}));
        // Not current yet: the shared settings are in force.
        QCOMPARE(f.settings.overlayProfile(), QString());

        QSignalSpy spy(&f.settings, &SettingsState::changed);
        f.profiles.select(kid.id);
        QCOMPARE(f.settings.overlayProfile(), kid.id);
        QVERIFY(spy.count() >= 1);
        // The overlay starts as a copy of the shared values, and is stored at once.
        QCOMPARE(f.settings.subLang(), QStringLiteral("it"));
        const auto stored = f.store->getString(QStringLiteral("profileSettings:") + kid.id);
        QVERIFY(stored);
        const Json obj = Json::parse(stored->toStdString());
        QCOMPARE(int(obj.size()), 20);
        JSON_EQ(obj["subLang"], Json("it"));

        f.settings.set(QStringLiteral("layout"), Json("deck"));
        // hideDead is outside the overlay, so it was written to the shared values and is still
        // true after switching back to main.
        f.settings.set(QStringLiteral("hideDead"), Json(true));  // not a profile key
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::deck));
        // layout went only into the overlay, so the shared store has no layout entry.
        QCOMPARE(f.store->getString(QStringLiteral("layout")), std::nullopt);
        JSON_EQ(Json::parse(f.store->getString(QStringLiteral("profileSettings:") + kid.id)->toStdString())["layout"],
                Json("deck"));

        f.profiles.select(QStringLiteral("main"));
        QCOMPARE(f.settings.overlayProfile(), QString());
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::marquee));
        QVERIFY(f.settings.hideDead());

        // Back again: the stored overlay is loaded, not copied afresh.
        f.settings.set(QStringLiteral("subLang"), Json("de"));
        f.profiles.select(kid.id);
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::deck));
        QCOMPARE(f.settings.subLang(), QStringLiteral("it"));

        // Turning own settings off for the current profile forgets its overlay.
        f.profiles.update(f.profiles.current().copyWith({.ownSettings = false}));
        QCOMPARE(f.settings.overlayProfile(), QString());
        QVERIFY(!f.store->contains(QStringLiteral("profileSettings:") + kid.id));
        // With the overlay gone, the shared subLang set earlier, "de", is back in force.
        QCOMPARE(f.settings.subLang(), QStringLiteral("de"));
    }

    // Each row stores a broken or partial overlay for main before start. Text that is not a JSON
    // object leaves the shared layout "cable" in force. In an object, a wrong-typed layout is
    // dropped and bufferSecs is never taken from an overlay, while a valid layout such as "wall"
    // overrides the shared one.
    void aDamagedStoredOverlayIsReplaced_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("layout");
        QTest::newRow("not JSON") << QByteArray("{layout: deck") << "cable";
        QTest::newRow("null") << QByteArray("null") << "cable";
        QTest::newRow("a list") << QByteArray("[1,2]") << "cable";
        QTest::newRow("entries of the wrong type are dropped")
            << QByteArray("{\"layout\": 3, \"subSize\": \"big\", \"bufferSecs\": 99, \"sortAz\": true}") << "cable";
        QTest::newRow("sound entries are kept") << QByteArray("{\"layout\": \"wall\"}") << "wall";
    }
    void aDamagedStoredOverlayIsReplaced() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, layout);
        Fixture f;
        f.store->setString(QStringLiteral("layout"), QStringLiteral("cable"));
        // The profiles entry marks main with own set to true, so start binds an overlay for main
        // straight away.
        f.store->setString(QStringLiteral("profiles"),
                           QStringLiteral("[{\"id\":\"main\",\"name\":\"Main\",\"own\":true}]"));
        f.store->setString(QStringLiteral("profileSettings:main"), QString::fromUtf8(stored));
        f.start();
        QCOMPARE(f.settings.overlayProfile(), QStringLiteral("main"));
        QCOMPARE(f.settings.layoutKey(), layout);
        QCOMPARE(f.settings.bufferSecs(), 20);  // never taken from an overlay
        // Whatever was stored, the store now holds a readable overlay.
        const auto text = f.store->getString(QStringLiteral("profileSettings:main"));
        QVERIFY(text);
        // Checks only that the stored text now parses to a JSON object, whatever the row stored.
        QVERIFY(Json::parse(text->toStdString(), nullptr, false).is_object());
    }

    // Imports a backup map in one batch that emits changed once. tvMode, layout, onboarded,
    // appIcon and tvWidth keep their defaults, and so do tmdbKey and osUser. bufferSecs 31.5 is
    // still taken and rounded to 32. speed "fast" and subsOn null fail coercion and are skipped,
    // use24h false is applied, and the unknown key is dropped.
    void importSkipsPrivateDeviceAndBadEntries() {
        Fixture f;
        f.start();
        QSignalSpy spy(&f.settings, &SettingsState::changed);
        f.settings.applyMap(parse("{"
            "            \"tvMode\": \"on\", \"layout\": \"deck\", \"onboarded\": true, \"tmdbKey\": \"k\", \"osUser\": \"u\","
            "            \"appIcon\": \"bold\", \"tvWidth\": 1920, \"videoOutput\": \"gpu\","
            "            \"bufferSecs\": 31.5, \"speed\": \"fast\", \"subsOn\": null, \"use24h\": false, \"unknown\": 1,"
            "            \"decoder\": \"software\""
            "        }"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.settings.tvMode(), QStringLiteral("auto"));
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::marquee));
        QVERIFY(!f.settings.onboarded());
        QCOMPARE(f.settings.tmdbKey(), QString());
        QCOMPARE(f.settings.osUser(), QString());
        QCOMPARE(f.settings.appIcon(), QStringLiteral("crown"));
        QCOMPARE(f.settings.tvWidth(), 1280);
        QCOMPARE(f.settings.bufferSecs(), 32);
        QCOMPARE(f.settings.speed(), 1.0);
        QVERIFY(f.settings.subsOn());
        QVERIFY(!f.settings.use24h());
        QCOMPARE(f.settings.decoder(), QStringLiteral("software"));
        // Not an object at all: nothing happens.
        f.settings.applyMap(Json::array({1, 2}));
        f.settings.applyMap(Json("x"));
        QCOMPARE(f.settings.bufferSecs(), 32);
    }

    // toMap exports every table key except the four credentials, then appends three shader entries
    // after the last table key. That gives 57 - 4 + 3 = 56 keys in table order, beginning with
    // decoder.
    void exportLeavesOutPrivateKeys() {
        Fixture f;
        f.start();
        f.settings.set(QStringLiteral("tmdbKey"), Json("secret"));
        f.settings.set(QStringLiteral("speed"), Json(1.5));
        const Json map = f.settings.toMap();
        QStringList keys;
        for (auto it = map.begin(); it != map.end(); ++it) keys.append(fromStd(it.key()));
        QCOMPARE(keys.size(), 57 - 4 + 3);
        for (const char *k : {"tmdbKey", "osKey", "osUser", "osPass"}) QVERIFY(!keys.contains(QLatin1String(k)));
        QCOMPARE(keys.first(), QStringLiteral("decoder"));
        QCOMPARE(keys.mid(keys.size() - 4),
                 QStringList({"realPosters", "shaderOrder", "shaderEnabled", "shaderCustom"}));
        JSON_EQ(map["speed"], Json(1.5));

        // A backup restores into a fresh installation.
        Fixture g;
        g.start();
        g.settings.applyMap(map);
        QCOMPARE(g.settings.speed(), 1.5);
    }

    // resetAll clears the shared values, device values, credentials and shaders in one pass, with
    // one changed signal and one userAgentApplied carrying an empty string. The listed store
    // entries are removed, but the current profile's overlay is rewritten with default values
    // rather than deleted.
    void resetAllWithOwnSettings() {
        Fixture f;
        f.start();
        f.settings.set(QStringLiteral("appIcon"), Json("bold"));
        f.settings.set(QStringLiteral("onboarded"), Json(true));
        f.settings.set(QStringLiteral("osKey"), Json("key"));
        f.settings.set(QStringLiteral("userAgent"), Json("UA/1"));
        // Own settings are switched on before sortAz is set, so sortAz goes into main's overlay,
        // not the shared values.
        f.profiles.update(f.profiles.current().copyWith({.ownSettings = true}));
        f.settings.set(QStringLiteral("sortAz"), Json(true));
        f.settings.setShaders(QStringList{"grain"}, QStringList{"grain"}, std::nullopt);

        QSignalSpy spy(&f.settings, &SettingsState::changed);
        QSignalSpy ua(&f.settings, &SettingsState::userAgentApplied);
        f.settings.resetAll();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ua.count(), 1);
        QCOMPARE(ua.first().first().toString(), QString());
        QCOMPARE(f.settings.appIcon(), QStringLiteral("crown"));
        QVERIFY(!f.settings.onboarded());
        QCOMPARE(f.settings.osKey(), QString());
        QVERIFY(!f.settings.sortAz());
        for (const char *k : {"appIcon", "onboarded", "osKey", "userAgent", "shaderOrder", "shaderEnabled"})
            QVERIFY2(!f.store->contains(QLatin1String(k)), k);
        // The overlay entry still exists after the reset and holds default values.
        const Json overlay = Json::parse(f.store->getString(QStringLiteral("profileSettings:main"))->toStdString());
        JSON_EQ(overlay["sortAz"], Json(false));
        QVERIFY(f.settings.activeShaders().isEmpty());

        // The shared values are the defaults too.
        f.profiles.update(f.profiles.current().copyWith({.ownSettings = false}));
        QVERIFY(!f.settings.sortAz());
    }

    // Writes made directly to the store are not seen until reloadFromPrefs. It rereads the shared
    // keys, the current overlay and the shaders, and emits changed once. On a state that was never
    // initialised, it emits nothing.
    void reloadAfterSyncWroteKeys() {
        Fixture f;
        f.start();
        f.profiles.update(f.profiles.current().copyWith({.ownSettings = true}));
        // A sync run writes straight into the store...
        f.store->setBool(QStringLiteral("hideDead"), true);
        // Replaces main's whole overlay with one that holds only layout, which the reload then
        // applies.
        f.store->setString(QStringLiteral("profileSettings:main"), QStringLiteral("{\"layout\":\"hub\"}"));
        f.store->setStringList(QStringLiteral("shaderEnabled"), {QStringLiteral("warm")});
        QVERIFY(!f.settings.hideDead());
        // ...and then asks the settings to read it again.
        QSignalSpy spy(&f.settings, &SettingsState::changed);
        f.settings.reloadFromPrefs();
        QCOMPARE(spy.count(), 1);
        QVERIFY(f.settings.hideDead());
        QCOMPARE(f.settings.layout(), UiLayout(UiLayout::hub));
        QCOMPARE(f.settings.activeShaders().size(), 1);

        SettingsState notStarted;
        QSignalSpy idle(&notStarted, &SettingsState::changed);
        notStarted.reloadFromPrefs();
        QCOMPARE(idle.count(), 0);
    }

    // osPass is never written to the store. Both setOsPass and a plain set forward the value to
    // the secret store under osPassSecretKey. A new SettingsState started with the same secret
    // store reads it back from there.
    void theSubtitlePasswordLivesInTheKeychain() {
        MemorySecretStore secrets;
        Fixture f;
        f.start(&secrets);
        // setOsPass returns a task, which must be awaited before the keychain contents are
        // checked.
        kv::waitTask(f.settings.setOsPass(QStringLiteral("hunter2")));
        QCOMPARE(f.settings.osPass(), QStringLiteral("hunter2"));
        QCOMPARE(secrets.contents().value(QString::fromLatin1(SettingsState::osPassSecretKey)), QStringLiteral("hunter2"));
        f.settings.set(QStringLiteral("osPass"), Json("other"));
        QCOMPARE(secrets.contents().value(QString::fromLatin1(SettingsState::osPassSecretKey)), QStringLiteral("other"));
        QVERIFY(kv::waitTask(f.store->flush()));
        QVERIFY(!f.store->contains(QStringLiteral("osPass")));

        // A new run finds it in the keychain.
        PrefsStore again(f.store->filePath());
        SettingsState s;
        kv::waitTask(s.init(&again, &secrets));
        QCOMPARE(s.osPass(), QStringLiteral("other"));

        // Reset removes it.
        f.settings.resetAll();
        QVERIFY(!secrets.contents().contains(QString::fromLatin1(SettingsState::osPassSecretKey)));
    }

    // The film-data key and the subtitle service's key and user are kept like its password: in the
    // keychain only, moved there from the store of an older version.
    void serviceCredentialsLiveInTheKeychain_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        QTest::newRow("film-data key") << "tmdbKey" << "tmdb:key";
        QTest::newRow("subtitle key") << "osKey" << "opensubtitles:key";
        QTest::newRow("subtitle user") << "osUser" << "opensubtitles:user";
    }
    // At start, each credential left in the store is copied into its keychain entry, removed from
    // the store, and still readable through value(). The keychain is polled with qWaitFor for up
    // to five seconds, so set may return before the entry changes.
    void serviceCredentialsLiveInTheKeychain() {
        QFETCH(QString, key);
        QFETCH(QString, entry);
        MemorySecretStore secrets;
        Fixture f;
        f.store->setString(key, QStringLiteral("older"));
        f.start(&secrets);
        JSON_EQ(f.settings.value(key), Json("older"));
        QCOMPARE(secrets.contents().value(entry), QStringLiteral("older"));
        QVERIFY(!f.store->contains(key));

        f.settings.set(key, Json("newer"));
        QVERIFY(QTest::qWaitFor([&] { return secrets.contents().value(entry) == u"newer"; }, 5000));
        QVERIFY(kv::waitTask(f.store->flush()));
        QVERIFY(!f.store->contains(key));
        PrefsStore again(f.store->filePath());
        SettingsState s;
        kv::waitTask(s.init(&again, &secrets));
        JSON_EQ(s.value(key), Json("newer"));

        f.settings.resetAll();
        QVERIFY(QTest::qWaitFor([&] { return !secrets.contents().contains(entry); }, 5000));
    }

    // When the keychain fails, the old password is not lost. The store copy stays, secretError
    // holds the failure text, and setOsPass fails with the same text while the old value stays in
    // force. A later start with a working keychain completes the move.
    void aKeychainFailureIsReportedAndNothingIsLost() {
        MemorySecretStore secrets;
        Fixture f;
        f.store->setString(QStringLiteral("osPass"), QStringLiteral("from an older version"));
        secrets.setFailure(QStringLiteral("The keychain is locked."));
        f.start(&secrets);
        // The old copy stays where it was until the keychain can take it.
        QCOMPARE(f.settings.osPass(), QStringLiteral("from an older version"));
        QCOMPARE(f.settings.secretError(), QStringLiteral("The keychain is locked."));
        QVERIFY(f.store->contains(QStringLiteral("osPass")));

        // errorOf turns the thrown failure into its text, so waitTask can return it for the
        // comparison.
        QCOMPARE(kv::waitTask(errorOf(f.settings.setOsPass(QStringLiteral("new")))),
                 QStringLiteral("The keychain is locked."));
        QCOMPARE(f.settings.osPass(), QStringLiteral("from an older version"));

        // Once the keychain works, the next start moves the password out of the store.
        secrets.setFailure(std::nullopt);
        // A new SettingsState on the same store runs the move out of the store again during init.
        SettingsState s;
        kv::waitTask(s.init(f.store.get(), &secrets));
        QCOMPARE(s.osPass(), QStringLiteral("from an older version"));
        QVERIFY(!f.store->contains(QStringLiteral("osPass")));
        QCOMPARE(secrets.contents().value(QString::fromLatin1(SettingsState::osPassSecretKey)),
                 QStringLiteral("from an older version"));
    }
};

// QTEST_GUILESS_MAIN runs every slot without a GUI application. The moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
