// Player shaders: the record, the built-in four, the running order, and the lists the settings
// keep, including what arrives from a backup or sync.
#include "util/wait.h"
#include "store/prefs_store.h"
#include "playback/shaders.h"
#include "state/settings_state.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

// kHook is the smallest source the tests treat as a hook shader: a //!HOOK line plus a hook()
// function. The hookCheck rows show that dropping either one makes looksLikeHookShader return
// false.
const char kHook[] = "//!HOOK MAIN\n//!BIND HOOKED\nvec4 hook() { return HOOKED_tex(HOOKED_pos); }";

// The name is "Mine " plus the id, so a test can tell from the name alone that a custom entry took
// a built-in's place, as "Mine warm" does in theListsOfTheSettings.
ShaderDef custom(const QString &id, const QString &src = QString::fromLatin1(kHook)) {
    ShaderDef s;
    s.id = id;
    s.name = QStringLiteral("Mine ") + id;
    s.src = src;
    return s;
}

// Tests compare ids in order, so both membership and position are checked while the other fields
// are ignored.
QStringList idsOf(const QList<ShaderDef> &list) {
    QStringList out;
    for (const ShaderDef &s : list) out.append(s.id);
    return out;
}

// Builds one serialized record as it is stored under shaderCustom. desc is left out, which
// fromJson accepts according to the "no desc" row.
QString customJson(const char *id, const char *src = kHook) {
    Json j = {{"id", id}, {"name", "N"}, {"src", src}};
    return QString::fromStdString(j.dump());
}

} // namespace

// Each private slot is one test, and a slot with a _data twin runs once for each row that twin
// adds.
class TstShaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtIns() {
        const auto &b = builtInShaders();
        QCOMPARE(idsOf(b), QStringList({"sharpen", "vibrance", "warm", "grain"}));
        QCOMPARE(b[2].name, QStringLiteral("Night warm"));
        QCOMPARE(b[3].desc, QStringLiteral("Subtle animated grain that hides banding"));
        // Paired with b by index: the first built-in hooks LUMA and the other three hook OUTPUT.
        const QStringList hooks = {"LUMA", "OUTPUT", "OUTPUT", "OUTPUT"};
        for (int i = 0; i < b.size(); ++i) {
            QVERIFY(b[i].builtIn);
            const QStringList lines = b[i].src.split(QLatin1Char('\n'));
            QCOMPARE(lines[0], QStringLiteral("//!DESC Kestrovane ") + b[i].name);
            QCOMPARE(lines[1], QStringLiteral("//!HOOK ") + hooks[i]);
            QCOMPARE(lines[2], QStringLiteral("//!BIND HOOKED"));
            // Requiring exactly one occurrence makes sure each built-in source defines a single
            // hook function.
            QCOMPARE(b[i].src.count(QStringLiteral("hook()")), 1);
            QVERIFY(looksLikeHookShader(b[i].src));
        }
    }

    // desc is optional, and both an absent desc and a null desc read as empty. A missing name, a
    // non-string id or desc, or a top-level array must each throw FormatError.
    void fromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("desc");
        QTest::newRow("all four") << QByteArray("{\"id\":\"a\",\"name\":\"A\",\"desc\":\"D\",\"src\":\"S\"}") << true << "D";
        QTest::newRow("no desc") << QByteArray("{\"id\":\"a\",\"name\":\"A\",\"src\":\"S\"}") << true << "";
        QTest::newRow("desc null") << QByteArray("{\"id\":\"a\",\"name\":\"A\",\"desc\":null,\"src\":\"S\"}") << true << "";
        QTest::newRow("no name") << QByteArray("{\"id\":\"a\",\"src\":\"S\"}") << false << "";
        QTest::newRow("id a number") << QByteArray("{\"id\":1,\"name\":\"A\",\"src\":\"S\"}") << false << "";
        QTest::newRow("desc a number") << QByteArray("{\"id\":\"a\",\"name\":\"A\",\"desc\":2,\"src\":\"S\"}") << false << "";
        QTest::newRow("a list") << QByteArray("[\"a\"]") << false << "";
    }
    void fromJson() {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QString, desc);
        const Json j = Json::parse(json.toStdString());
        if (!ok) {
            QVERIFY_THROWS_EXCEPTION(FormatError, ShaderDef::fromJson(j));
            return;
        }
        const ShaderDef s = ShaderDef::fromJson(j);
        QCOMPARE(s.desc, desc);
        QVERIFY(!s.builtIn);
        // toJson always writes desc, even when it is empty, with keys in the order id, name, desc,
        // src. So the "no desc" row dumps "desc":"".
        const Json back = s.toJson();
        QCOMPARE(QString::fromStdString(back.dump()),
                 QStringLiteral("{\"id\":\"a\",\"name\":\"A\",\"desc\":\"%1\",\"src\":\"S\"}").arg(desc));
    }

    // Saved ids that still exist keep their saved order, and the remaining shaders follow in list
    // order. For example, saved b,x,a against shaders a,b,c drops x to give b,a, then appends c,
    // giving b,a,c. An id repeated in either list appears once.
    void reconcileOrder_data() {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("shaders");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("unknown ids are dropped") << QStringList{"b", "x", "a"} << QStringList{"a", "b", "c"}
                                                 << QStringList{"b", "a", "c"};
        QTest::newRow("nothing saved") << QStringList{} << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("each id once") << QStringList{"b", "b", "a"} << QStringList{"a", "b", "a"}
                                      << QStringList{"b", "a"};
        QTest::newRow("no shaders") << QStringList{"a"} << QStringList{} << QStringList{};
    }
    void reconcileOrder() {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, shaders);
        QFETCH(QStringList, order);
        QList<ShaderDef> list;
        for (const QString &id : shaders) list.append(custom(id));
        // Qualified with kv:: because this slot's own name, reconcileOrder, would otherwise hide
        // the free function.
        QCOMPARE(kv::reconcileOrder(saved, list), order);
    }

    void hookCheck_data() {
        QTest::addColumn<QString>("src");
        QTest::addColumn<bool>("ok");
        QTest::newRow("hook line and function") << QString::fromLatin1(kHook) << true;
        QTest::newRow("no function") << "//!HOOK MAIN\n//!BIND HOOKED\nvec4 main() {}" << false;
        QTest::newRow("no hook line") << "vec4 hook() { return vec4(1.0); }" << false;
        QTest::newRow("empty") << "" << false;
        // Source made only of whitespace is rejected just like empty source.
        QTest::newRow("blank") << "  \n\t" << false;
    }
    void hookCheck() {
        QFETCH(QString, src);
        QFETCH(bool, ok);
        QCOMPARE(looksLikeHookShader(src), ok);
    }

    void fileNamesNeverCarryTheId() {
        // Every name must have this fixed shape whatever the id holds, so separators, "..", spaces
        // or an empty id never reach the file path.
        const QRegularExpression safe(QStringLiteral("^shader_[0-9a-f]{24}\\.glsl$"));
        for (const QString &id : {QStringLiteral("../../.bashrc"), QStringLiteral("a b"),
                                  QStringLiteral("a/b"), QStringLiteral(""), QStringLiteral("warm")}) {
            const QString name = shaderFileName(id);
            QVERIFY2(safe.match(name).hasMatch(), qPrintable(name));
        }
        // Ids that would read alike as names still get files of their own.
        QVERIFY(shaderFileName(QStringLiteral("a b")) != shaderFileName(QStringLiteral("a/b")));
        // The same id always gives the same name, so a shader's file can be found again later.
        QCOMPARE(shaderFileName(QStringLiteral("warm")), shaderFileName(QStringLiteral("warm")));
    }

    void theListsOfTheSettings() {
        SettingsState s;
        QCOMPARE(idsOf(s.shaders()), QStringList({"sharpen", "vibrance", "warm", "grain"}));
        QVERIFY(s.activeShaders().isEmpty());

        // The arguments are order, enabled and custom list. std::nullopt leaves that part
        // unchanged, which is why the next call keeps the grain,warm order.
        s.setShaders(QStringList{"grain", "warm"}, std::nullopt, std::nullopt);
        // The saved ids come first, then the built-ins not named in the order, in their built-in
        // order.
        QCOMPARE(idsOf(s.shaders()), QStringList({"grain", "warm", "sharpen", "vibrance"}));

        // A custom shader with a built-in id takes the built-in's place.
        s.setShaders(std::nullopt, QStringList{"warm", "gone", "warm"}, QList<ShaderDef>{custom("warm"), custom("x")});
        const auto list = s.shaders();
        // The custom warm takes the built-in warm's position. x is appended after the built-ins
        // because the saved order does not name it.
        QCOMPARE(idsOf(list), QStringList({"grain", "warm", "sharpen", "vibrance", "x"}));
        QVERIFY(!list[1].builtIn);
        QCOMPARE(list[1].name, QStringLiteral("Mine warm"));
        // An enabled id without a shader is ignored.
        QCOMPARE(idsOf(s.activeShaders()), QStringList{"warm"});
        // The raw enabled list keeps the unknown "gone" and drops only the repeated "warm". The
        // filtering to real shaders happens in activeShaders.
        QCOMPARE(s.enabledShaders(), QStringList({"warm", "gone"}));
    }

    void listsAreStoredAndLoaded() {
        QTemporaryDir dir;
        PrefsStore store(dir.filePath(QStringLiteral("p.json")));
        SettingsState s;
        // waitTask blocks until init has attached the store, so the setShaders call that follows
        // is written to p.json.
        kv::waitTask(s.init(&store));
        s.setShaders(QStringList{"x", "sharpen"}, QStringList{"x"}, QList<ShaderDef>{custom("x")});
        const auto stored = store.getStringList(QStringLiteral("shaderCustom"));
        QVERIFY(stored && stored->size() == 1);
        // Both sides are parsed and dumped again, so the check does not depend on how the stored
        // string is spaced.
        QCOMPARE(QString::fromStdString(Json::parse(stored->first().toStdString()).dump()),
                 QString::fromStdString(custom("x").toJson().dump()));

        SettingsState again;
        kv::waitTask(again.init(&store));
        // A second state on the same file reads back the saved order followed by the remaining
        // built-ins, and x is still enabled.
        QCOMPARE(idsOf(again.shaders()), QStringList({"x", "sharpen", "vibrance", "warm", "grain"}));
        QCOMPARE(idsOf(again.activeShaders()), QStringList{"x"});
    }

    // Bad custom entries are dropped one by one: invalid JSON, a non-object, a record with no
    // name, and a source without hook shape. Only good is left.
    void storedCustomShadersThatAreNotSoundAreSkipped() {
        QTemporaryDir dir;
        PrefsStore store(dir.filePath(QStringLiteral("p.json")));
        store.setStringList(QStringLiteral("shaderCustom"),
                            {customJson("good"), QStringLiteral("{not json"), QStringLiteral("[]"),
                             QStringLiteral("{\"id\":\"noname\",\"src\":\"x\"}"), customJson("nohook", "vec4 main(){}")});
        store.setString(QStringLiteral("shaderOrder"), QStringLiteral("grain"));  // not a list
        store.setValue(QStringLiteral("shaderEnabled"), Json::array({"good", 3}));
        SettingsState s;
        kv::waitTask(s.init(&store));
        QCOMPARE(idsOf(s.customShaders()), QStringList{"good"});
        QCOMPARE(s.shaderOrder(), QStringList{});
        // Nothing is active even though good exists and is listed as enabled, so an enabled list
        // that holds a number is not used at all.
        QVERIFY(s.activeShaders().isEmpty());
    }

    // Of the four custom entries only mine survives. evil's source has no hook shape, half has no
    // src, and a plain string is no record. The earlier custom shader old and the enabled warm are
    // both replaced.
    void backupAndSyncMaps() {
        SettingsState s;
        s.setShaders(QStringList{"warm"}, QStringList{"warm"}, QList<ShaderDef>{custom("old")});
        const Json map = Json::parse("{\n"
            "            \"shaderOrder\": [\"mine\", \"grain\", 7],\n"
            "            \"shaderEnabled\": [\"mine\", \"grain\", {\"x\": 1}],\n"
            "            \"shaderCustom\": [\n"
            "                {\"id\": \"mine\", \"name\": \"Mine\", \"src\": \"//!HOOK MAIN\\n//!BIND HOOKED\\nvec4 hook() { return vec4(0.0); }\"},\n"
            "                {\"id\": \"../../evil\", \"name\": \"Evil\", \"src\": \"#!/bin/sh\\nrm -rf ~\"},\n"
            "                {\"id\": \"half\", \"name\": \"Half\"},\n"
            "                \"not an object\"\n"
            "            ]\n"
            "        }");
        s.applyShaderMap(map);
        QCOMPARE(idsOf(s.customShaders()), QStringList{"mine"});
        // Unlike in stored prefs, a number in the backup's order is kept as its text, and ids that
        // match no shader are kept too.
        QCOMPARE(s.shaderOrder(), QStringList({"mine", "grain", "7"}));
        // A custom shader from a backup starts disabled; a built-in one keeps its state.
        QCOMPARE(idsOf(s.activeShaders()), QStringList({"grain"}));

        // What the settings export comes back the same.
        SettingsState t;
        // Applying what toMap exports must rebuild the same list and the same active set.
        t.applyShaderMap(s.toMap());
        QCOMPARE(idsOf(t.shaders()), idsOf(s.shaders()));
        QCOMPARE(idsOf(t.activeShaders()), idsOf(s.activeShaders()));

        // A backup without shader keys clears the lists.
        s.applyShaderMap(Json::object());
        QVERIFY(s.customShaders().isEmpty());
        QVERIFY(s.shaderOrder().isEmpty());
        QVERIFY(s.activeShaders().isEmpty());
    }

    // resetAll clears the order and the enabled list but keeps the custom shaders themselves.
    void resetKeepsCustomShaders() {
        SettingsState s;
        s.setShaders(QStringList{"x"}, QStringList{"x"}, QList<ShaderDef>{custom("x")});
        s.resetAll();
        QCOMPARE(idsOf(s.customShaders()), QStringList{"x"});
        QVERIFY(s.activeShaders().isEmpty());
        QVERIFY(s.shaderOrder().isEmpty());
    }
};

// Runs every private slot of TstShaders without creating a GUI application.
QTEST_GUILESS_MAIN(TstShaders)
#include "tst_shaders.moc"
