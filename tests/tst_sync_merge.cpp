// The sync's pure rules: which keys sync and how, what of a value stays on this device, how
// values travel, when two values are the same, and the three-way merge by kind.
#include "models/settings_table.h"
#include "sync/sync_policy.h"
#include "sync/sync_value.h"

#include <QtTest>

using namespace kv;

namespace {

// "none" for an absent value, else the value as JSON text.
SyncValue val(const QString &text) {
    // Anything other than "none" must be valid JSON text.
    if (text == u"none") return std::nullopt;
    return Json::parse(text.toStdString());
}

// Dumps values to text so comparisons show readable values, with "none" for an absent value.
QString show(const SyncValue &v) {
    return v ? QString::fromUtf8(dumpJson(*v)) : QStringLiteral("none");
}

// Any unknown name falls back to scalar.
SyncKind kindNamed(const QString &name) {
    if (name == u"set") return SyncKind::set;
    if (name == u"map") return SyncKind::map;
    if (name == u"byId") return SyncKind::byId;
    return SyncKind::scalar;
}

// Gives "none" when kindOf returns no kind, meaning the key does not sync.
QString kindName(std::optional<SyncKind> k) {
    if (!k) return QStringLiteral("none");
    switch (*k) {
    case SyncKind::scalar: return QStringLiteral("scalar");
    case SyncKind::set: return QStringLiteral("set");
    case SyncKind::map: return QStringLiteral("map");
    case SyncKind::byId: return QStringLiteral("byId");
    }
    return {};
}

// A JSON text as one element of a list of texts.
QString q(const QString &json) {
    // Wraps JSON text as a JSON string literal, quoted and escaped. Stored lists and maps often
    // travel as text inside a string, and the byId "text and list" rows compare that form with a
    // real list.
    return QString::fromUtf8(dumpJson(Json(json.toStdString())));
}

} // namespace

class TestSyncMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys are grouped by the kind they should get. Suffixed keys like "favorites:p1" share their
    // base key's kind, but "recents:p1" and "sources:x" do not sync even though "sources" does.
    void kindOf_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        for (const char *k : {"syncBase", "syncLast", "syncServerWhatever", "recents", "recents:p1", "sources:x",
                              "layout", "uiScale", "osPass", "tmdbKey", "osKey", "osUser", "pinHash", "pinSalt",
                              "profileCurrent", "posterCache", "deadStreams", "somethingElse"})
            QTest::newRow(k) << k << "none";
        for (const char *k : {"language", "speed", "userAgent", "pin", "active", "shaderOrder", "shaderCustom"})
            QTest::newRow(k) << k << "scalar";
        for (const char *k : {"favorites", "favorites:p1", "watched:kid", "searches", "extraSources", "shaderEnabled"})
            QTest::newRow(k) << k << "set";
        for (const char *k : {"positions", "profileSettings:p1", "channelEdits:kid", "collections", "introSkips"})
            QTest::newRow(k) << k << "map";
        for (const char *k : {"sources", "profiles", "reminders", "reminders:p2"}) QTest::newRow(k) << k << "byId";
    }
    void kindOf() {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QCOMPARE(kindName(SyncPolicy::kindOf(key)), kind);
    }

    // The policy follows the settings table: device-local keys never sync, a synced setting
    // accepts exactly values of its own type, and a profile's own settings go without the members
    // that are device-local.
    void policyAgreesWithTheSettingsTable() {
        // own gathers the defaults of every per-profile setting. travelling keeps, in table order,
        // those that are not device-only.
        Json own = Json::object();
        QStringList travelling;
        for (const SettingSpec &s : settingsTable()) {
            // A key has a sync kind exactly when the table does not mark it device-only.
            QCOMPARE(SyncPolicy::kindOf(s.key).has_value(), !s.has(SettingSpec::deviceOnly));
            if (s.has(SettingSpec::perProfile)) {
                own[toStd(s.key)] = s.defaultValue;
                if (!s.has(SettingSpec::deviceOnly)) travelling.append(s.key);
            }
            if (s.has(SettingSpec::deviceOnly)) continue;
            QVERIFY2(SyncPolicy::validValue(s.key, s.defaultValue), qPrintable(s.key));
            // The wrong value always has a type other than the default's: true for text defaults,
            // "text" for all others.
            const Json wrong = s.defaultValue.is_string() ? Json(true) : Json("text");
            QVERIFY2(!SyncPolicy::validValue(s.key, wrong), qPrintable(s.key));
        }
        // Profile settings travel as JSON text inside a string, so the sent value is read as a
        // string and parsed again.
        const SyncValue sent =
            SyncPolicy::outgoing(QStringLiteral("profileSettings:p1"), Json(dumpJson(own).toStdString()));
        const Json sentObject = Json::parse(sent->get<std::string>());
        QStringList sentKeys;
        for (auto it = sentObject.begin(); it != sentObject.end(); ++it) sentKeys.append(fromStd(it.key()));
        // Compared as ordered lists, so the sent keys must come out in the table's order as well
        // as match its set.
        QCOMPARE(sentKeys, travelling);
    }

    void idOf_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("id");
        // A reminder's identity is its channel and start joined by "|". A start given as the real
        // 1.7e12 yields the same whole-number text.
        QTest::newRow("reminder") << "reminders" << R"({"ch":"live:7","at":1700000000000,"t":"News"})"
                                  << "live:7|1700000000000";
        QTest::newRow("reminder start as a real") << "reminders:p1" << R"({"ch":"live:7","at":1.7e12})"
                                                  << "live:7|1700000000000";
        QTest::newRow("reminder without start") << "reminders" << R"({"ch":"live:7"})" << "none";
        QTest::newRow("profile") << "profiles" << R"({"id":"p1","name":"Kid"})" << "p1";
        QTest::newRow("source") << "sources" << R"({"name":"A","type":"m3u"})" << "A";
        QTest::newRow("source without name") << "sources" << R"({"type":"m3u"})" << "none";
        // An identity member of the wrong type, a number or null, throws SyncItemError instead of
        // giving no identity.
        QTest::newRow("profile id a number") << "profiles" << R"({"id":5})" << "error";
        QTest::newRow("source name null") << "sources" << R"({"name":null})" << "error";
    }
    void idOf() {
        QFETCH(QString, key);
        QFETCH(QString, entry);
        QFETCH(QString, id);
        // nullopt maps to "none" and a thrown SyncItemError maps to "error", so one id column
        // covers all three outcomes.
        try {
            const auto got = SyncPolicy::idOf(key, Json::parse(entry.toStdString()));
            QCOMPARE(got.value_or(QStringLiteral("none")), id);
        } catch (const SyncItemError &) {
            QCOMPARE(QStringLiteral("error"), id);
        }
    }

    // What leaves the device, and what a merged value becomes when it is written here.
    void outgoingAndIncoming_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("written");
        // full holds credentials in the URL's user info, a token query value and pass. clean is
        // what leaves the device: the URL password dropped, the token value emptied and pass
        // blank.
        const QString full = q("{\"name\":\"A\",\"type\":\"m3u\",\"url\":\"http://u:pw@h/x?token=t\",\"pass\":\"p\"}");
        const QString clean = q("{\"name\":\"A\",\"type\":\"m3u\",\"url\":\"http://u@h/x?token=\",\"pass\":\"\"}");
        const QString other = q("{\"name\":\"A\",\"type\":\"m3u\",\"url\":\"http://u@h/y?token=\",\"pass\":\"\"}");
        const QString b = q(R"({"name":"B","type":"demo","url":"","pass":""})");
        // The merged list still holds A exactly as it was sent, so writing it restores the local
        // entry with its credentials. B comes in as it is.
        QTest::newRow("source unchanged elsewhere keeps its password here")
            << "sources" << "[" + full + "]" << "[" + clean + "]" << "[" + b + "," + clean + "]"
            << "[" + b + "," + full + "]";
        // A's URL path changed elsewhere, so it no longer matches what was sent, and it is written
        // without the local password.
        QTest::newRow("source changed elsewhere arrives without password")
            << "sources" << "[" + full + "]" << "[" + clean + "]" << "[" + other + "]" << "[" + other + "]";
        // layout and uiScale are kept out of what is sent. On writing, sortAz comes from the
        // merged value, while layout and uiScale come from the local value and the remote layout
        // and posterSize are dropped.
        QTest::newRow("profile settings keep layout and sizes here")
            << "profileSettings:p1" << q(R"({"layout":"hub","uiScale":1.2,"sortAz":true})") << q(R"({"sortAz":true})")
            << q(R"({"sortAz":false,"layout":"deck","posterSize":2.0})")
            << q(R"({"sortAz":false,"layout":"hub","uiScale":1.2})");
        // "mine" is not sent. On writing, "theirs" is dropped, "grain" and "warm" stay in merged
        // order, and the local "mine" is added at the end.
        QTest::newRow("custom shaders stay enabled only where enabled")
            << "shaderEnabled" << R"(["mine","grain"])" << R"(["grain"])" << R"(["theirs","grain","warm"])"
            << R"(["grain","warm","mine"])";
        QTest::newRow("other keys pass unchanged") << "favorites" << R"(["a"])" << R"(["a"])" << R"(["b"])"
                                                   << R"(["b"])";
    }
    void outgoingAndIncoming() {
        QFETCH(QString, key);
        QFETCH(QString, local);
        QFETCH(QString, sent);
        QFETCH(QString, merged);
        QFETCH(QString, written);
        // outgoing is checked against what is sent. incoming gets the merged value and the local
        // value and is checked against what is written.
        QCOMPARE(show(SyncPolicy::outgoing(key, val(local))), show(val(sent)));
        QCOMPARE(show(SyncPolicy::incoming(key, val(merged), val(local))), show(val(written)));
    }

    // Changing only the port keeps the password. Another host, another user or removal lists the
    // source. P is in both lists and is never listed.
    void sourcesLosingPasswords_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("losing");
        QTest::newRow("unchanged") << "{\"name\":\"X\",\"type\":\"xtream\",\"url\":\"http://h:80\",\"user\":\"u\"}" << QStringList();
        QTest::newRow("another port of the same host")
            << "{\"name\":\"X\",\"type\":\"xtream\",\"url\":\"http://h:8080\",\"user\":\"u\"}" << QStringList();
        QTest::newRow("another host") << "{\"name\":\"X\",\"type\":\"xtream\",\"url\":\"http://evil:80\",\"user\":\"u\"}"
                                      << QStringList{"X"};
        QTest::newRow("another user") << "{\"name\":\"X\",\"type\":\"xtream\",\"url\":\"http://h:80\",\"user\":\"v\"}"
                                      << QStringList{"X"};
        QTest::newRow("removed") << "" << QStringList{"X"};
    }
    void sourcesLosingPasswords() {
        QFETCH(QString, after);
        QFETCH(QStringList, losing);
        const Json before = Json::array({"{\"name\":\"X\",\"type\":\"xtream\",\"url\":\"http://h:80\",\"user\":\"u\"}",
                                         "{\"name\":\"P\",\"type\":\"m3u\",\"url\":\"http://a:@p/l?pwd=\"}"});
        Json now = Json::array({"{\"name\":\"P\",\"type\":\"m3u\",\"url\":\"http://a:@p/l?pwd=\"}"});
        // An empty after means X is gone from the new list.
        if (!after.isEmpty()) now.push_back(after.toStdString());
        QCOMPARE(SyncPolicy::sourcesLosingPasswords(before, now), losing);
    }

    void pinTravelsWhole_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // A 64-character hash, paired with a salt, is the only form of the pin value that is
        // accepted.
        const QString hash = QString(64, u'a');
        QTest::newRow("hash and salt") << QStringLiteral(R"(["%1","salt"])").arg(hash) << true;
        QTest::newRow("hash alone") << QStringLiteral(R"(["%1"])").arg(hash) << false;
        QTest::newRow("not a digest") << R"(["abc","salt"])" << false;
        QTest::newRow("a text") << QStringLiteral(R"("%1")").arg(hash) << false;
    }
    void pinTravelsWhole() {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QCOMPARE(SyncPolicy::validValue(QStringLiteral("pin"), *val(value)), valid);
    }

    // Values travel as an object whose "t" tags the type: s, b, i, d or l.
    void encodeAndDecode_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("back");
        QTest::newRow("text") << R"("abc")" << R"({"t":"s","v":"abc"})" << R"("abc")";
        QTest::newRow("flag") << "true" << R"({"t":"b","v":true})" << "true";
        QTest::newRow("whole") << "42" << R"({"t":"i","v":42})" << "42";
        QTest::newRow("real") << "1.5" << R"({"t":"d","v":1.5})" << "1.5";
        QTest::newRow("list") << R"(["a","b"])" << R"({"t":"l","v":["a","b"]})" << R"(["a","b"])";
        QTest::newRow("none") << "none" << "none" << "none";
        // Rows with an empty value test decoding only. It coerces to the tag's type: 1 tagged d
        // gives 1.0, 2.9 tagged i gives 2, and list items become texts.
        QTest::newRow("real given as whole") << "" << R"({"t":"d","v":1})" << "1.0";
        QTest::newRow("whole given as real") << "" << R"({"t":"i","v":2.9})" << "2";
        QTest::newRow("list of numbers") << "" << R"({"t":"l","v":[1,true,"x"]})" << R"(["1","true","x"])";
    }
    void encodeAndDecode() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, back);
        if (!value.isEmpty()) QCOMPARE(encodeValue(val(value)).value_or(QStringLiteral("none")), text);
        // "none" stands for no text at all, which decodes to an absent value.
        const std::optional<QString> t = text == u"none" ? std::nullopt : std::optional<QString>(text);
        QCOMPARE(show(decodeValue(t)), show(val(back)));
    }

    void badValuesAreItemErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "{nope";
        QTest::newRow("an array") << R"([1])";
        QTest::newRow("list that is not a list") << R"({"t":"l","v":"x"})";
        QTest::newRow("real that is a text") << R"({"t":"d","v":"1"})";
    }
    void badValuesAreItemErrors() {
        QFETCH(QString, text);
        // Every row must fail to decode. Encoding an object is also checked on every row and must
        // throw as well.
        QVERIFY_THROWS_EXCEPTION(SyncItemError, decodeValue(text));
        QVERIFY_THROWS_EXCEPTION(SyncItemError, encodeValue(Json::object()));
    }

    void sameValue_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("none and none") << "scalar" << "language" << "none" << "none" << true;
        QTest::newRow("none and a value") << "scalar" << "language" << "none" << R"("")" << false;
        // Map values match whatever their member order is. Set order counts, and so does member
        // order inside a byId entry.
        QTest::newRow("map member order") << "map" << "positions" << q(R"({"a":1,"b":2})") << q(R"({"b":2,"a":1})")
                                          << true;
        QTest::newRow("set order") << "set" << "favorites" << R"(["a","b"])" << R"(["b","a"])" << false;
        // A byId list given as text equals the same list given as JSON.
        QTest::newRow("byId text and list") << "byId" << "profiles" << q(R"([{"id":"a"}])")
                                            << "[" + q(R"({"id":"a"})") + "]" << true;
        QTest::newRow("byId entry member order") << "byId" << "profiles" << q(R"([{"id":"a","n":1,"k":2}])")
                                                 << q(R"([{"id":"a","k":2,"n":1}])") << false;
    }
    void sameValue() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(kv::sameValue(kindNamed(kind), key, val(a), val(b)), same);
    }

    void merge_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("base"); // "absent" when there is no base
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("merged");
        // scalar
        QTest::newRow("scalar local change wins") << "scalar" << "language" << R"("a")" << R"("b")" << R"("c")"
                                                  << R"("b")";
        QTest::newRow("scalar remote change") << "scalar" << "language" << R"("a")" << R"("a")" << R"("c")"
                                              << R"("c")";
        QTest::newRow("scalar deleted elsewhere") << "scalar" << "language" << R"("a")" << R"("a")" << "none"
                                                  << "none";
        QTest::newRow("scalar deleted here") << "scalar" << "language" << R"("a")" << "none" << R"("a")" << "none";
        // With no base, the server's value wins unless it is absent.
        QTest::newRow("scalar first merge, server wins") << "scalar" << "language" << "absent" << R"("b")"
                                                         << R"("c")" << R"("c")";
        QTest::newRow("scalar first merge, server lacks it") << "scalar" << "language" << "absent" << R"("b")"
                                                             << "none" << R"("b")";
        // set
        QTest::newRow("set with base") << "set" << "favorites" << R"(["x","y"])" << R"(["y","z"])"
                                       << R"(["y","x","w"])" << R"(["y","w","z"])";
        // With no base, the union takes remote order first, then the local extras.
        QTest::newRow("set without base") << "set" << "favorites" << "absent" << R"(["a","b"])" << R"(["b","c"])"
                                          << R"(["b","c","a"])";
        QTest::newRow("set both none") << "set" << "favorites" << R"(["a"])" << "none" << "none" << "none";
        // map
        QTest::newRow("map without base") << "map" << "positions" << "absent" << q(R"({"p":1,"q":2})")
                                          << q(R"({"q":3,"r":4})") << q(R"({"p":1,"q":3,"r":4})");
        // Removing p here beats the change to p made elsewhere.
        QTest::newRow("map member removed here stays removed")
            << "map" << "positions" << q(R"({"p":1,"q":2})") << q(R"({"q":2})") << q(R"({"p":5,"q":2})")
            << q(R"({"q":2})");
        QTest::newRow("map member removed elsewhere stays removed")
            << "map" << "positions" << q(R"({"p":1,"q":2})") << q(R"({"p":1,"q":2})") << q(R"({"q":2})")
            << q(R"({"q":2})");
        QTest::newRow("map emptied") << "map" << "positions" << q(R"({"p":1})") << q(R"({})") << q(R"({"p":1})")
                                     << q(R"({})");
        // channel edits merge per channel
        QTest::newRow("channel edits of two channels both survive")
            << "map" << "channelEdits" << q(R"({"edits":{},"pins":[]})")
            << q(R"({"edits":{"live:1":{"n":"One"}},"pins":["live:1"]})")
            << q(R"({"edits":{"live:2":{"h":true}},"pins":["live:2"]})")
            << q(R"({"edits":{"live:2":{"h":true},"live:1":{"n":"One"}},"pins":["live:2","live:1"]})");
        // Removing live:1 here removes its edit and pin, while the rename of live:2 to C elsewhere
        // is taken.
        QTest::newRow("channel edit removed here, other changed elsewhere")
            << "map" << "channelEdits:kid" << q(R"({"edits":{"live:1":{"n":"A"},"live:2":{"n":"B"}},"pins":["live:1"]})")
            << q(R"({"edits":{"live:2":{"n":"B"}},"pins":[]})")
            << q(R"({"edits":{"live:1":{"n":"A"},"live:2":{"n":"C"}},"pins":["live:1"]})")
            << q(R"({"edits":{"live:2":{"n":"C"}},"pins":[]})");
        // byId
        QTest::newRow("byId duplicate identity keeps first place, last content")
            << "byId" << "profiles" << "absent" << "none" << q(R"([{"id":"a","n":1},{"id":"b"},{"id":"a","n":2}])")
            << q(R"([{"id":"a","n":2},{"id":"b"}])");
        // A remote value given as text makes the result text too, with the local-only entry
        // appended.
        QTest::newRow("byId text remote and list local give a text")
            << "byId" << "profiles" << "absent" << "[" + q(R"({"id":"l"})") + "]" << q(R"([{"id":"r"}])")
            << q(R"([{"id":"r"},{"id":"l"}])");
        QTest::newRow("byId remote none gives the local form")
            << "byId" << "reminders" << "absent" << "[" + q(R"({"ch":"c","at":1})") + "]" << "none"
            << "[" + q(R"({"ch":"c","at":1})") + "]";
        // A's local change wins. B, removed here, stays removed even though it changed elsewhere,
        // and C, added elsewhere, comes in.
        QTest::newRow("byId local change wins per entry, removal stays")
            << "byId" << "sources" << q(R"([{"name":"A","u":1},{"name":"B","u":1}])")
            << q(R"([{"name":"A","u":2}])") << q(R"([{"name":"A","u":1},{"name":"B","u":3},{"name":"C"}])")
            << q(R"([{"name":"A","u":2},{"name":"C"}])");
    }
    void merge() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, base);
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(QString, merged);
        // "absent" means there is no merge base at all and passes hasBase false. This is not the
        // same as a base that exists but holds an absent value.
        const bool hasBase = base != u"absent";
        const SyncValue got = mergeValue(kindNamed(kind), key, hasBase ? val(base) : std::nullopt, hasBase,
                                         val(local), val(remote));
        QCOMPARE(show(got), show(val(merged)));
    }

    // A numeric id in the remote list throws during the merge, just as idOf does.
    void wrongIdentityTypeIsAnItemError() {
        const SyncValue remote = Json(R"([{"id":7}])");
        QVERIFY_THROWS_EXCEPTION(SyncItemError,
                                 mergeValue(SyncKind::byId, QStringLiteral("profiles"), std::nullopt, false,
                                            std::nullopt, remote));
    }
};

QTEST_GUILESS_MAIN(TestSyncMerge)
#include "tst_sync_merge.moc"
