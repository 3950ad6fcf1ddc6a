// The release check: the version grammar and order, reading asset entries, choosing the release
// from a feed served over HTTPS on loopback, and the signatures that release files must carry.
#include "support/loopback_server.h"
#include "support/release_server.h"
#include "support/test_ca.h"
#include "update/update_check.h"
#include "util/wait.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <sodium.h>

using namespace kv;
using namespace kv::test;

namespace {

// Tests the release check: parsing and ordering version strings, reading single asset entries,
// choosing a release from a JSON feed served by a loopback HTTPS server, refusing non-https
// addresses and redirects, reporting network failures, and checking detached signatures on release
// files. initTestCase must run first, because it initialises libsodium, turns on TLS for the
// shared server and gives the shared client the test CA file. Feed tests reroute /releases.json on
// that one server and clear its request log before each check, so request counts belong to the
// current row. kMax is the value that oversized numbers are expected to saturate to.
constexpr quint64 kMax = std::numeric_limits<quint64>::max();

// The check's result, or its failure's text after "error: ".
struct Outcome {
    // Set on success, in which case error stays empty.
    std::optional<UpdateInfo> info;
    QString error;
};

// Drives the coroutine to completion and turns any std::exception it throws into text through
// errorText, so tests compare failures as strings. Exceptions of other types are not caught and
// end the test.
Outcome run(QCoro::Task<UpdateInfo> task) {
    Outcome o;
    try {
        o.info = waitTask(std::move(task));
    } catch (const std::exception &e) {
        o.error = errorText(e);
    }
    return o;
}

// Keeps the feed's order, so tests check both which assets survived and in what order.
QStringList namesOf(const QList<UpdateAsset> &assets) {
    QStringList out;
    for (const UpdateAsset &a : assets)
        out << a.name;
    return out;
}

QByteArray asset(const QByteArray &name, const QByteArray &base = "https://dl.test/") {
    return "{\"name\":\"" + name + "\",\"browser_download_url\":\"" + base + name + "\"}";
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

    LoopbackServer m_server;
    // One client for every check, so the CA file added in initTestCase applies to all of them and
    // signedRelease can download with the same client.
    std::shared_ptr<HttpClient> m_client{new HttpClient};

    // A feed at the server's base address using the shared client. Tests take a copy and change
    // its address, timeout or size limit.
    ReleaseFeed feed() const {
        ReleaseFeed f;
        f.address = m_server.base();
        f.client = m_client;
        return f;
    }

private Q_SLOTS:
    void initTestCase() {
        // sodium_init returns 0, or 1 when already initialised, and -1 on failure; the signing
        // helpers need it to have run.
        QVERIFY(sodium_init() >= 0);
        m_server.enableTls();
        m_client->addTrustedCaFile(TestCa::shared().caFile());
    }

    // --- Versions ---

    void parse_data() {
        // The pre column gives the expected label rank: 0 for a or alpha, 1 for b, beta and any
        // other word such as dev or junk, 2 for rc, and -1 for a release. Rows with no readable
        // digits expect numbers {0}.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<quint64>>("numbers");
        QTest::addColumn<int>("pre"); // -1: a release
        QTest::addColumn<quint64>("preNumber");
        using L = QList<quint64>;
        // "0.3.0b50" gives numbers 0, 3, 0 and label b, which ranks 1, with label number 50.
        QTest::newRow("beta with number") << "0.3.0b50" << L{0, 3, 0} << 1 << quint64(50);
        QTest::newRow("v, hyphen, rc, dot") << "v1.2.0-rc.1" << L{1, 2, 0} << 2 << quint64(1);
        QTest::newRow("build metadata") << "1.4+7" << L{1, 4} << -1 << quint64(0);
        QTest::newRow("label without number") << "2.0.0-beta" << L{2, 0, 0} << 1 << quint64(0);
        // Surrounding white space and one leading v or V are dropped before the digits are read.
        QTest::newRow("white space, capital V, a") << "  V3.1a2 \n" << L{3, 1} << 0 << quint64(2);
        QTest::newRow("ALPHA in capitals") << "1.0ALPHA3" << L{1, 0} << 0 << quint64(3);
        QTest::newRow("dev ranks as beta") << "1.0dev" << L{1, 0} << 1 << quint64(0);
        QTest::newRow("rc, dot, no digits") << "1.0rc.x" << L{1, 0} << 2 << quint64(0);
        // A letter run after the numbers is read as a label even when it is not a known word, and
        // it ranks as beta.
        QTest::newRow("trailing words ignored") << "1.2.3junk" << L{1, 2, 3} << 1 << quint64(0);
        // A dot that is not followed by a digit ends the numbers, and what comes after it is not
        // read as a label.
        QTest::newRow("dot before the label ends the version") << "1.2.rc1" << L{1, 2} << -1 << quint64(0);
        QTest::newRow("hyphen without letters") << "1.0-7" << L{1, 0} << -1 << quint64(0);
        QTest::newRow("double dot") << "1..2" << L{1} << -1 << quint64(0);
        // Everything from + on is build metadata and is ignored, any label in it included.
        QTest::newRow("metadata before the label") << "1.0+rc1" << L{1, 0} << -1 << quint64(0);
        QTest::newRow("empty") << "" << L{0} << -1 << quint64(0);
        QTest::newRow("a word") << "latest" << L{0} << -1 << quint64(0);
        // Only one v is removed, so the second v leaves no digits and the version is {0}.
        QTest::newRow("only one v removed") << "vv1.0" << L{0} << -1 << quint64(0);
        // Only ASCII digits count; digits from other scripts give {0}.
        QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661.\u0662") << L{0} << -1 << quint64(0);
        QTest::newRow("largest 64-bit number") << "18446744073709551615.1" << L{kMax, 1} << -1 << quint64(0);
        // Numbers saturate at kMax instead of wrapping: 2^64 - 1 is kept exactly, while 2^64 and
        // anything larger become kMax. The same holds for the label number in the last row.
        QTest::newRow("one past 64 bits") << "18446744073709551616" << L{kMax} << -1 << quint64(0);
        QTest::newRow("far past 64 bits")
            << "1.99999999999999999999999999999999999999.3" << L{1, kMax, 3} << -1 << quint64(0);
        QTest::newRow("pre-release number past 64 bits") << "1.0rc123456789012345678901234567890" << L{1, 0} << 2 << kMax;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QList<quint64>, numbers);
        QFETCH(int, pre);
        QFETCH(quint64, preNumber);
        const AppVersion v = AppVersion::parse(text);
        QCOMPARE(v.numbers, numbers);
        QCOMPARE(v.pre.value_or(-1), pre);
        QCOMPARE(v.preNumber, preNumber);
        // isPrerelease must agree with the parsed label and be true exactly when a label was
        // found, so "1.2.3junk" counts as a pre-release.
        QCOMPARE(isPrerelease(text), pre >= 0);
    }

    // Ranks, lowest first: alpha, beta, rc, then the release with the same numbers, which is still
    // below any label on the next numbers.
    void order_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected"); // the sign of compareVersions(a, b)
        QTest::newRow("alpha below beta") << "0.3.0a9" << "0.3.0b2" << -1;
        QTest::newRow("beta numbers") << "0.3.0b2" << "0.3.0b50" << -1;
        QTest::newRow("beta below rc") << "0.3.0b50" << "0.3.0rc1" << -1;
        QTest::newRow("rc below the release") << "0.3.0rc1" << "0.3.0" << -1;
        QTest::newRow("release below the next beta") << "0.3.0" << "0.3.1b1" << -1;
        QTest::newRow("release above its rc") << "0.3.0" << "0.3.0rc2" << 1;
        QTest::newRow("missing position counts as 0") << "1.2" << "1.2.0" << 0;
        QTest::newRow("numeric, not textual") << "1.10.0" << "1.9.9" << 1;
        QTest::newRow("build metadata ignored") << "1.2.0+33" << "1.2.0" << 0;
        QTest::newRow("v prefix") << "v0.3.0b50" << "0.3.0b50" << 0;
        QTest::newRow("b and beta rank alike") << "1.0beta3" << "1.0-b.3" << 0;
        QTest::newRow("other labels rank as beta") << "1.0dev3" << "1.0b3" << 0;
        QTest::newRow("alpha spelled out") << "1.0alpha1" << "1.0a1" << 0;
        QTest::newRow("missing label number is 0") << "1.0rc" << "1.0rc0" << 0;
        QTest::newRow("longer list with a non-zero tail") << "1.2.0.1" << "1.2" << 1;
        QTest::newRow("no version at all is 0") << "latest" << "0" << 0;
        // Both saturate to kMax and compare equal, even though the texts name different numbers.
        QTest::newRow("saturated numbers are equal") << "18446744073709551616" << "99999999999999999999999" << 0;
        QTest::newRow("saturated above the largest but one") << "99999999999999999999" << "18446744073709551614" << 1;
        QTest::newRow("huge minor below next major") << "1.99999999999999999999" << "2.0" << -1;
        QTest::newRow("huge numbers differ by one")
            << "18446744073709551615.0" << "18446744073709551614.9" << 1;
        // The saturated rc number still ranks below the release, so a huge label number does not
        // let a pre-release overtake it.
        QTest::newRow("huge pre-release number below the release")
            << "1.0rc99999999999999999999999" << "1.0" << -1;
    }
    void order() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        // compareVersions may return any magnitude, so only its sign is checked.
        const auto sign = [](int x) { return (x > 0) - (x < 0); };
        QCOMPARE(sign(compareVersions(a, b)), expected);
        // Swapping the arguments must negate the sign, and the AppVersion comparison must agree
        // with the string one.
        QCOMPARE(sign(compareVersions(b, a)), -expected);
        QCOMPARE(sign(AppVersion::parse(a).compareTo(AppVersion::parse(b))), expected);
    }

    // --- Asset entries ---

    void assetEntry_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("digest"); // "-": none
        // A 64-digit lowercase hex value reused by the digest rows.
        const QByteArray hex = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
        const QByteArray base = "\"name\":\"k-macos.zip\",\"browser_download_url\":\"https://dl.test/k-macos.zip\"";
        // A size is kept only when it is a non-negative JSON number that fits 64 bits, and it is
        // truncated toward zero, so 12.9 becomes 12. Text, null, negatives and 1e30 all give 0.
        QTest::newRow("complete") << "{" + base + ",\"size\":1000,\"digest\":\"sha256:" + hex + "\"}" << true
                                  << qint64(1000) << QString::fromLatin1(hex);
        QTest::newRow("no size, no digest") << "{" + base + "}" << true << qint64(0) << "-";
        QTest::newRow("decimal size truncated") << "{" + base + ",\"size\":12.9}" << true << qint64(12) << "-";
        QTest::newRow("size as text") << "{" + base + ",\"size\":\"12\"}" << true << qint64(0) << "-";
        QTest::newRow("negative size") << "{" + base + ",\"size\":-5}" << true << qint64(0) << "-";
        QTest::newRow("size past 64 bits") << "{" + base + ",\"size\":1e30}" << true << qint64(0) << "-";
        QTest::newRow("size null") << "{" + base + ",\"size\":null}" << true << qint64(0) << "-";
        // The prefix must be exactly a lowercase sha256:, while the hex part is accepted in
        // capitals and stored in lowercase.
        QTest::newRow("prefix in capitals") << "{" + base + ",\"digest\":\"SHA256:" + hex + "\"}" << true
                                            << qint64(0) << "-";
        QTest::newRow("hexadecimal in capitals") << "{" + base + ",\"digest\":\"sha256:" + hex.toUpper() + "\"}"
                                                 << true << qint64(0) << QString::fromLatin1(hex);
        QTest::newRow("other digest kind") << "{" + base + ",\"digest\":\"md5:abc\"}" << true << qint64(0) << "-";
        QTest::newRow("digest not a text") << "{" + base + ",\"digest\":7}" << true << qint64(0) << "-";
        // An entry is usable only with a string name and a string download address; a bad size or
        // digest never makes it unusable.
        QTest::newRow("no name") << QByteArray("{\"browser_download_url\":\"https://dl.test/x\"}") << false
                                 << qint64(0) << "-";
        QTest::newRow("name null") << QByteArray("{\"name\":null,\"browser_download_url\":\"https://dl.test/x\"}")
                                   << false << qint64(0) << "-";
        QTest::newRow("address a number") << QByteArray("{\"name\":\"x\",\"browser_download_url\":5}") << false
                                          << qint64(0) << "-";
        QTest::newRow("no address") << QByteArray("{\"name\":\"x\",\"size\":3}") << false << qint64(0) << "-";
    }
    void assetEntry() {
        QFETCH(QByteArray, json);
        QFETCH(bool, usable);
        QFETCH(qint64, size);
        QFETCH(QString, digest);
        const std::optional<UpdateAsset> a = UpdateAsset::fromJson(parseJson(json));
        QCOMPARE(a.has_value(), usable);
        if (!a) return;
        QCOMPARE(a->name, QStringLiteral("k-macos.zip"));
        QCOMPARE(a->downloadUrl, QStringLiteral("https://dl.test/k-macos.zip"));
        QCOMPARE(a->size, size);
        QCOMPARE(a->digest.value_or(QStringLiteral("-")), digest);
        // A lone entry never has a signature address and so is never offered.
        QVERIFY(!a->signatureUrl);
        QVERIFY(!a->offered());
    }

    // --- The check against a feed ---

    void check_data() {
        // Each row serves body with status and runs the check for the current version. When error
        // is not empty it is the exact failure text, and the rest of the row goes unused.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("error"); // empty: the check succeeds
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("assets");
        QTest::addColumn<QStringList>("offered");

        // One failure text covers having no usable release: an empty list, only drafts, only
        // pre-releases that a release build may not take, and a 404.
        const QString none = QStringLiteral("No releases have been published yet.");
        const QString malformed = QStringLiteral("The update feed is malformed.");
        const QStringList no;

        // The highest eligible tag is chosen wherever it sits in the list, and its body becomes
        // the notes.
        QTest::newRow("newer release, highest chosen")
            << QByteArray("[{\"tag_name\":\"v0.3.0\"},{\"tag_name\":\"v0.3.1\",\"body\":\"Fixes\"},{\"tag_name\":\"v0.2.9\"}]")
            << 200 << "0.3.0" << "" << "0.3.1" << true << "Fixes" << no << no;
        QTest::newRow("same version")
            << QByteArray("[{\"tag_name\":\"v0.3.0b50\",\"prerelease\":true}]") << 200 << "0.3.0b50" << ""
            << "0.3.0b50" << false << "" << no << no;
        QTest::newRow("older release")
            << QByteArray("[{\"tag_name\":\"V0.2.0\"}]") << 200 << "0.3.0" << "" << "0.2.0" << false << "" << no << no;
        QTest::newRow("numeric order of tags")
            << QByteArray("[{\"tag_name\":\"1.9.9\"},{\"tag_name\":\"v1.10.0\"}]") << 200 << "1.0.0" << "" << "1.10.0"
            << true << "" << no << no;
        // A single object is accepted as a list of one release.
        QTest::newRow("single release object")
            << QByteArray("{\"tag_name\":\"v1.0.0\",\"body\":\"First\"}") << 200 << "0.3.0b50" << "" << "1.0.0" << true
            << "First" << no << no;
        QTest::newRow("all drafts")
            << QByteArray("[{\"tag_name\":\"v9.0.0\",\"draft\":true},{\"tag_name\":\"v8.0.0\",\"draft\":true}]") << 200
            << "0.3.0" << none << "" << false << "" << no << no;
        // Only a JSON true marks a draft or a pre-release; the string "true" and the number 1 do
        // not.
        QTest::newRow("draft only when JSON true")
            << QByteArray("[{\"tag_name\":\"v9.0.0\",\"draft\":true},{\"tag_name\":\"v2.0.0\",\"draft\":\"true\"}]") << 200
            << "1.0.0" << "" << "2.0.0" << true << "" << no << no;
        QTest::newRow("empty list") << QByteArray("[]") << 200 << "0.3.0" << none << "" << false << "" << no << no;
        QTest::newRow("entries that are not objects ignored")
            << QByteArray("[1,\"v5.0.0\",null,[],{\"tag_name\":\"v2.0.0\"}]") << 200 << "1.0.0" << "" << "2.0.0" << true
            << "" << no << no;
        // A running pre-release may move to a flagged pre-release. A running release skips both
        // flagged releases and those whose tag carries a label, as v1.1.0rc1 does.
        QTest::newRow("running pre-release takes a flagged pre-release")
            << QByteArray("[{\"tag_name\":\"v0.3.0b51\",\"prerelease\":true},{\"tag_name\":\"v0.2.0\"}]") << 200
            << "0.3.0b50" << "" << "0.3.0b51" << true << "" << no << no;
        QTest::newRow("running release skips flagged and tagged pre-releases")
            << QByteArray("[{\"tag_name\":\"v1.2.0\",\"prerelease\":true},{\"tag_name\":\"v1.1.0rc1\"},{\"tag_name\":\"v1.0.1\"}]")
            << 200 << "1.0.0" << "" << "1.0.1" << true << "" << no << no;
        QTest::newRow("running release with only pre-releases")
            << QByteArray("[{\"tag_name\":\"v1.2.0\",\"prerelease\":true},{\"tag_name\":\"v1.1.0rc1\"}]") << 200 << "1.0.0"
            << none << "" << false << "" << no << no;
        QTest::newRow("prerelease flag only when JSON true")
            << QByteArray("[{\"tag_name\":\"v1.2.0\",\"prerelease\":1}]") << 200 << "1.0.0" << "" << "1.2.0" << true
            << "" << no << no;
        // Without a tag the release is still returned, with an empty version that is not newer.
        QTest::newRow("release without a tag")
            << QByteArray("[{\"body\":\"n\"}]") << 200 << "0.3.0" << "" << "" << false << "n" << no << no;
        QTest::newRow("404") << QByteArray("Not found") << 404 << "0.3.0" << none << "" << false << "" << no << no;
        QTest::newRow("other status") << QByteArray("busy") << 503 << "0.3.0"
                                      << "The update server answered 503." << "" << false << "" << no << no;
        // Only 200 counts as success: 204 with no body fails with its status in the text, as 503
        // does.
        QTest::newRow("success without content")
            << QByteArray() << 204 << "0.3.0" << "The update server answered 204." << "" << false << "" << no << no;
        QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>") << 200 << "0.3.0"
                                  << "The update feed is not valid JSON." << "" << false << "" << no << no;
        // A field of the wrong type fails the whole check. Non-object entries and unusable assets,
        // by contrast, are dropped.
        QTest::newRow("tag not a text")
            << QByteArray("[{\"tag_name\":1.2}]") << 200 << "0.3.0" << malformed << "" << false << "" << no << no;
        QTest::newRow("tag null")
            << QByteArray("[{\"tag_name\":null}]") << 200 << "0.3.0" << malformed << "" << false << "" << no << no;
        QTest::newRow("notes not a text")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"body\":[\"x\"]}]") << 200 << "0.3.0" << malformed << "" << false
            << "" << no << no;
        QTest::newRow("assets not a list")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"assets\":{\"name\":\"x\"}}]") << 200 << "0.3.0" << malformed << ""
            << false << "" << no << no;
        // The number 7 and the entry without an address are dropped, and the two usable assets
        // keep their feed order.
        QTest::newRow("unusable asset entries skipped, order kept")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("b-linux-x64.tar.gz") +
                          ",7,{\"name\":\"nourl\"}," + asset("a-macos.zip") + "]}]")
            << 200 << "0.3.0" << "" << "1.0.0" << true << "" << QStringList{"b-linux-x64.tar.gz", "a-macos.zip"} << no;
        // A .sig asset named after another asset of the same release is removed from the list and
        // attached to that asset. Only assets with such a signature are offered.
        QTest::newRow("signed asset offered, unsigned one not")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("k-macos.zip") + "," +
                          asset("k-linux-x64.tar.gz") + "," + asset("k-macos.zip.sig") + "]}]")
            << 200 << "0.3.0" << "" << "1.0.0" << true << ""
            << QStringList{"k-macos.zip", "k-linux-x64.tar.gz"} << QStringList{"k-macos.zip"};
        // The file and its signature must both be https for the asset to be offered, yet the .sig
        // is taken out of the list either way.
        QTest::newRow("signature over http not offered")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("k-macos.zip") + "," +
                          asset("k-macos.zip.sig", "http://dl.test/") + "]}]")
            << 200 << "0.3.0" << "" << "1.0.0" << true << "" << QStringList{"k-macos.zip"} << no;
        QTest::newRow("download over http not offered")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("k-macos.zip", "http://dl.test/") + "," +
                          asset("k-macos.zip.sig") + "]}]")
            << 200 << "0.3.0" << "" << "1.0.0" << true << "" << QStringList{"k-macos.zip"} << no;
        QTest::newRow("signature of no listed file stays an asset")
            << QByteArray("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("notes.sig") + "]}]")
            << 200 << "0.3.0" << "" << "1.0.0" << true << "" << QStringList{"notes.sig"} << no;
        // Signatures are matched only within the chosen release.
        QTest::newRow("signatures in an unchosen release do not count")
            << QByteArray("[{\"tag_name\":\"v0.9.0\",\"assets\":[" + asset("k-macos.zip.sig") +
                          "]},{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("k-macos.zip") + "]}]")
            << 200 << "0.3.0" << "" << "1.0.0" << true << "" << QStringList{"k-macos.zip"} << no;
    }
    void check() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, current);
        QFETCH(QString, error);
        QFETCH(QString, version);
        QFETCH(bool, newer);
        QFETCH(QString, notes);
        QFETCH(QStringList, assets);
        QFETCH(QStringList, offered);

        m_server.route(QStringLiteral("/releases.json"), Reply::json(body, status));
        m_server.clearRequests();
        const Outcome o = run(checkForUpdate(current, feed()));
        // Every row makes exactly one request, failing rows included.
        QCOMPARE(m_server.requestCount(QStringLiteral("/releases.json")), 1);
        QCOMPARE(o.error, error);
        // On failure nothing else is compared.
        if (!error.isEmpty()) return;
        QCOMPARE(o.info->version, version);
        QCOMPARE(o.info->newer, newer);
        QCOMPARE(o.info->notes, notes);
        QCOMPARE(namesOf(o.info->assets), assets);
        QCOMPARE(namesOf(o.info->offeredAssets()), offered);
    }

    // The request itself: one GET of /releases.json asking for JSON; the signature address
    // travels with the asset it signs.
    void request() {
        // The signature lives on another host; the result shows it attached to the file instead of
        // listed as an asset.
        m_server.route(QStringLiteral("/releases.json"),
                       Reply::json("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("k-macos.zip") + "," +
                                   asset("k-macos.zip.sig", "https://sig.test/") + "]}]"));
        m_server.clearRequests();
        ReleaseFeed f = feed();
        // Extra trailing slashes on the address must not change the requested path.
        f.address += QStringLiteral("//");
        const Outcome o = run(checkForUpdate(QStringLiteral("0.3.0b50"), f));
        QCOMPARE(o.error, QString());
        QCOMPARE(m_server.requestCount(), 1);
        const RecordedRequest r = m_server.lastRequest();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, QStringLiteral("/releases.json"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        // r.tls shows that the request arrived over TLS.
        QVERIFY(r.tls);
        QCOMPARE(o.info->assets.size(), 1);
        QCOMPARE(o.info->assets[0].signatureUrl.value_or(QString()), QStringLiteral("https://sig.test/k-macos.zip.sig"));
        QVERIFY(o.info->assets[0].offered());
    }

    // Only an https feed is asked; anything else fails before a request is made.
    void refusedAddress_data() {
        QTest::addColumn<QString>("address");
        // Each row that has a port points at the running server, so a request count of zero shows
        // the address was refused before any connection. HTTP in capitals is refused as well.
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
        QTest::newRow("HTTP in capitals") << QStringLiteral("HTTP://127.0.0.1:%1").arg(m_server.port());
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:%1").arg(m_server.port());
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1").arg(m_server.port());
        QTest::newRow("empty") << QString();
        QTest::newRow("https without a host") << QStringLiteral("https://");
    }
    void refusedAddress() {
        QFETCH(QString, address);
        m_server.route(QStringLiteral("/releases.json"), Reply::json("[{\"tag_name\":\"v9.0.0\"}]"));
        m_server.clearRequests();
        ReleaseFeed f = feed();
        f.address = address;
        const Outcome o = run(checkForUpdate(QStringLiteral("0.3.0"), f));
        QCOMPARE(o.error, QStringLiteral("The update feed address must begin with https://."));
        QCOMPARE(m_server.requestCount(), 0);
    }

    // A feed that sends the client on to plain http is not believed.
    void redirectToHttpRefused() {
        // A second server, on which TLS is not enabled, holds the http target, and the https
        // server answers with a 302 pointing to it.
        LoopbackServer plain;
        plain.route(QStringLiteral("/releases.json"), Reply::json("[{\"tag_name\":\"v9.0.0\"}]"));
        m_server.route(QStringLiteral("/releases.json"),
                       Reply::redirect(302, plain.url(QStringLiteral("/releases.json")).toEncoded()));
        const Outcome o = run(checkForUpdate(QStringLiteral("0.3.0"), feed()));
        // Only the absence of a release and the presence of some error text are required, not a
        // particular error.
        QVERIFY(!o.info);
        QVERIFY2(!o.error.isEmpty(), "an http answer must not give a release");
    }

    // Network failures and a silent server end the check with the client's error.
    void networkFailures_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("refused") << "refused";
        QTest::newRow("silent server") << "silent";
        QTest::newRow("answer too large") << "large";
    }
    void networkFailures() {
        QFETCH(QString, what);
        ReleaseFeed f = feed();
        // Refused is the default and is kept for the refused row.
        HttpError::Kind expected = HttpError::Kind::Refused;
        if (what == u"refused") {
            f.address = QStringLiteral("https://127.0.0.1:%1").arg(closedPort());
        } else if (what == u"silent") {
            m_server.route(QStringLiteral("/releases.json"), Reply::silent());
            // A short timeout keeps the silent row quick while the server never answers.
            f.timeout = std::chrono::milliseconds(300);
            expected = HttpError::Kind::Timeout;
        } else {
            m_server.route(QStringLiteral("/releases.json"), Reply::json("[" + QByteArray(4096, ' ') + "]"));
            // The body is 4096 blanks inside brackets, 4098 bytes in all, which exceeds the
            // 1024-byte limit.
            f.maxBytes = 1024;
            expected = HttpError::Kind::TooLarge;
        }
        try {
            waitTask(checkForUpdate(QStringLiteral("0.3.0"), f));
            // Reaching this line fails the row; only an HttpError of the expected kind with some
            // text passes.
            QFAIL("the check succeeded");
        } catch (const HttpError &e) {
            QCOMPARE(e.kind(), expected);
            QVERIFY(!e.text().isEmpty());
        }
        // Closes any connections still open from these rows before later tests use the server.
        m_server.closeAllConnections();
    }

    // --- Signatures ---

    void signatures_data() {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<bool>("valid");
        QTest::newRow("good signature") << "" << true;
        QTest::newRow("good signature without line feed") << "no-newline" << true;
        QTest::newRow("file changed in its first byte") << "first-byte" << false;
        QTest::newRow("file changed in its last byte") << "last-byte" << false;
        QTest::newRow("file cut short") << "truncated" << false;
        QTest::newRow("signed by another key") << "other-key" << false;
        QTest::newRow("signature of another file") << "other-file" << false;
        QTest::newRow("signature not base64") << "garbage" << false;
        QTest::newRow("signature one byte short") << "short" << false;
        QTest::newRow("empty signature") << "empty" << false;
        QTest::newRow("no key") << "no-key" << false;
        QTest::newRow("missing file") << "missing" << false;
    }
    void signatures() {
        QFETCH(QString, tamper);
        QFETCH(bool, valid);
        const ReleaseKeyPair keys = ReleaseKeyPair::make();
        // Larger than one read piece, so that the file is checked across pieces.
        QByteArray content(200 * 1024 + 17, Qt::Uninitialized);
        // A fixed byte pattern, (i * 131 + 7) mod 256, so each run writes the same content.
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char((i * 131 + 7) & 0xff);
        QByteArray signature = keys.sign(content);
        ReleaseKey key = keys.key();

        // Both the signature text as produced and its trimmed form must verify.
        if (tamper == u"no-newline") signature = signature.trimmed();
        // Flipping one bit at either end, or dropping the last byte, must each make verification
        // fail.
        if (tamper == u"first-byte") content[0] = char(content[0] ^ 1);
        if (tamper == u"last-byte") content[content.size() - 1] = char(content.back() ^ 0x80);
        if (tamper == u"truncated") content.chop(1);
        if (tamper == u"other-key") signature = ReleaseKeyPair::make().sign(content);
        if (tamper == u"other-file") signature = keys.sign("another file");
        if (tamper == u"garbage") signature = "not a signature at all!";
        // Decodes, keeps the first 63 bytes and re-encodes, so the text is still valid base64 but
        // the signature is one byte short.
        if (tamper == u"short") signature = QByteArray::fromBase64(signature).left(63).toBase64();
        if (tamper == u"empty") signature.clear();
        // With an empty key even the matching signature must be rejected.
        if (tamper == u"no-key") key = ReleaseKey::fromBytes(QByteArray());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k-linux-x64.tar.gz"));
        // For the missing row no file is written, so only the file check runs.
        if (tamper != u"missing") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
        }
        QCOMPARE(verifyReleaseFile(path, signature, key), valid);
        // Checking the bytes in memory must give the same answer as checking the file.
        if (tamper != u"missing") QCOMPARE(verifyReleaseBytes(content, signature, key), valid);
    }

    void releaseKey_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // A fresh public key in base64; among these rows only 32 raw bytes is accepted.
        const QByteArray good = ReleaseKeyPair::make().publicKey.toBase64();
        QTest::newRow("base64 of 32 bytes") << good << true;
        // A trailing line feed is tolerated.
        QTest::newRow("with a line feed") << good + "\n" << true;
        QTest::newRow("empty: trusts nothing") << QByteArray() << false;
        QTest::newRow("31 bytes") << QByteArray(31, 'k').toBase64() << false;
        QTest::newRow("64 bytes (a secret key)") << QByteArray(64, 'k').toBase64() << false;
        QTest::newRow("not base64") << QByteArray("@@@@") << false;
    }
    void releaseKey() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QCOMPARE(ReleaseKey::fromBase64(text).isValid(), valid);
    }

    // The whole path a release file takes: the feed names the file and its signature, both are
    // downloaded, and only a file signed by the release key passes.
    void signedRelease_data() {
        QTest::addColumn<bool>("sameKey");
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<bool>("valid");
        QTest::newRow("signed by the release key") << true << false << true;
        QTest::newRow("signed by another key") << false << false << false;
        QTest::newRow("file replaced after signing") << true << true << false;
    }
    void signedRelease() {
        QFETCH(bool, sameKey);
        QFETCH(bool, tampered);
        QFETCH(bool, valid);
        // The release pair's key is the one checked against; in the other-key row a second pair
        // does the signing.
        const ReleaseKeyPair release = ReleaseKeyPair::make();
        const QByteArray file = "the new version's archive";
        const QByteArray signature = (sameKey ? release : ReleaseKeyPair::make()).sign(file);
        // Asset addresses point back at the same TLS server, under /dl/.
        const QByteArray base = m_server.base().toLatin1() + "/dl/";
        m_server.route(QStringLiteral("/releases.json"),
                       Reply::json("[{\"tag_name\":\"v1.0.0\",\"assets\":[" + asset("k-linux-x64.tar.gz", base) + "," +
                                   asset("k-linux-x64.tar.gz.sig", base) + "]}]"));
        // The tampered row appends "!" after signing, so the served file no longer matches its
        // signature.
        m_server.route(QStringLiteral("/dl/k-linux-x64.tar.gz"), Reply::bytes(tampered ? file + "!" : file));
        m_server.route(QStringLiteral("/dl/k-linux-x64.tar.gz.sig"), Reply::text(signature));

        const Outcome o = run(checkForUpdate(QStringLiteral("0.3.0b50"), feed()));
        QCOMPARE(o.error, QString());
        const QList<UpdateAsset> offered = o.info->offeredAssets();
        // The file and its .sig pair up into a single offered asset.
        QCOMPARE(offered.size(), 1);
        HttpRequest fileRequest;
        fileRequest.url = QUrl(offered[0].downloadUrl);
        HttpRequest sigRequest;
        sigRequest.url = QUrl(*offered[0].signatureUrl);
        // Both downloads use the shared client with the CA file added in initTestCase.
        const HttpResponse got = waitTask(m_client->fetch(fileRequest));
        const HttpResponse sig = waitTask(m_client->fetch(sigRequest));
        QCOMPARE(got.status, 200);
        QCOMPARE(sig.status, 200);
        QTemporaryDir dir;
        const QString path = dir.filePath(offered[0].name);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(got.body);
        out.close();
        // The downloaded bytes are saved under the offered name and checked against the release
        // pair's key, not the key that actually signed.
        QCOMPARE(verifyReleaseFile(path, sig.body, release.key()), valid);
    }
};

// Runs the tests under a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
