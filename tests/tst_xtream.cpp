// The Xtream Codes client: catalogue lists, account facts, clock offset, details, episodes, short
// guide and addresses, and the client against a loopback Xtream server.
#include "net/net_config.h"
#include "sources/xtream_client.h"
#include "support/task_failure.h"
#include "support/fake_xtream.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>

#include "../fuzz/xtream_target.h"
#include "support/factories.h"

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// The order of these six files is the list index that parseCatalog and fetchRaw use: 0 live
// categories, 1 live channels, 2 film categories, 3 films, 4 series categories, 5 series. The
// tests below rely on it when they replace raw[1] or raw[3] by hand.
const char *const kListFiles[kXtreamListCount] = {"live_categories.json", "live_streams.json",
                                                  "vod_categories.json",  "vod_streams.json",
                                                  "series_categories.json", "series.json"};

// Reads the six fixture bodies in kListFiles order, so element i is what the server would send for
// list i. fetchRawAllAtOnceInOrder compares what the client fetched against this list byte for
// byte.
QList<QByteArray> fixtureLists() {
    QList<QByteArray> raw;
    for (const char *f : kListFiles)
        raw.append(test::fixture(QStringLiteral("xtream"), QLatin1String(f)));
    return raw;
}

// Builds a UTC wall time as milliseconds since the epoch, the unit AccountInfo and timeshiftUrl
// take. For example, utc(2024, 3, 1, 18, 5) is the programme start that every timeshift row is
// shifted from.
qint64 utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()).toMSecsSinceEpoch();
}

// JSON written with single quotes, to keep the tables readable.
QByteArray J(const char *text) { return QByteArray(text).replace('\'', '"'); }
// Every single quote becomes a double quote before parsing, so no test text can hold a literal
// single quote. A backslash before a single quote in the source ends up as an escaped double quote
// in the JSON, as the escapes row of oddValues uses.
Json JJ(const QByteArray &text) { return Json::parse(QByteArray(text).replace('\'', '"').toStdString()); }

// Has no trailing slash, so the expected addresses are this text followed directly by "/live/...",
// "/movie/..." and so on.
const QString kBase = QStringLiteral("http://tv.example:8080");
// Holds each of "/", "?", "#" and "%", which would otherwise end or alter a path segment. The
// expected encoded form is p%2Fa%3Fs%23s%25.
const QString kOddPass = QStringLiteral("p/a?s#s%");

// Every field of the items of a list, one line per item.
QStringList describeItems(const ItemList &items) {
    // Each item becomes one line of ten fields joined by "|". A mismatch in any field then shows
    // up as a differing line in the list comparison.
    QStringList out;
    auto opt = [](const auto &v) { return v ? u'=' + QString(*v) : u"<none>"_qs; };
    for (const MediaItemPtr &i : items)
        out << QStringList{i->id,          i->name,        kindName(i->kind), opt(i->url), opt(i->poster),
                           i->cat,         opt(i->rating), opt(i->plot),      opt(i->epg), QString::number(i->arch)}
                   .join(u'|');
    return out;
}

// A large list of live channels (several megabytes, so that it is read in pieces), element by
// element; every n-th element carries the given extra members.
QList<QByteArray> largeLiveList(const QByteArray &extra, int every = 97) {
    QList<QByteArray> elements;
    for (int i = 0; i < 20000; ++i) {
        QByteArray e = "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Channel " + QByteArray::number(i) +
                       " \\u00e9 \\\"q\\\" \",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(1000 + i) +
                       ",\"stream_icon\":\"http:\\/\\/logo.example\\/" + QByteArray::number(i) +
                       ".png\",\"epg_channel_id\":" + (i % 3 ? "\"ch" + QByteArray::number(i) + "\"" : QByteArray("null")) +
                       ",\"category_id\":\"" + QByteArray::number(i % 40) + "\",\"tv_archive\":" +
                       (i % 5 ? "0" : "1") + ",\"tv_archive_duration\":\"3\",\"direct_source\":\"\"";
        // With every = 1 each element gets the extra members, and with every = 97 only elements 0,
        // 97, 194 and so on get them, which is 207 of the 20000.
        if (i % every == 0) e += "," + extra;
        elements.append(e + "}");
    }
    return elements;
}

// Sets the process-wide user agent for one test and clears it when the guard leaves scope, so the
// value does not carry over into later tests.
struct NetConfigAgent {
    explicit NetConfigAgent(const QString &ua) { NetConfig::userAgent = ua; }
    ~NetConfigAgent() { NetConfig::userAgent.clear(); }
};

} // namespace

// The private slots are grouped as the comments inside mark: pure parsing of lists, addresses,
// account and clock, details and guide, then whole requests against FakeXtream. Only the last
// group touches the network, and those tests wait on tasks with waitTask or failure.
class TestXtream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- catalogue lists

    void catalogueFromFixtures() {
        // parseCatalog needs no network. It takes the base address, the credentials used to build
        // the play addresses, and the six raw bodies in kListFiles order.
        const Catalog c = XtreamClient::parseCatalog(kBase, u"alice"_qs, kOddPass, fixtureLists());
        QCOMPARE(c.liveCategories, (CategoryList{{u"1"_qs, u"UK | News"_qs}, {u"2"_qs, u"Sport"_qs}}));
        QCOMPARE(c.movieCategories.size(), 1);
        QVERIFY(c.seriesCategories.isEmpty());  // a null document is an empty list
        QVERIFY(!c.guideUrl);

        QCOMPARE(c.live.size(), 4);
        const MediaItem &bbc = *c.live[0];
        QCOMPARE(bbc.id, u"101"_qs);
        QCOMPARE(bbc.kind, MediaKind::live);
        // user and password are path segments: "/", "?", "#" and "%" are encoded
        QCOMPARE(bbc.url, std::optional(u"http://tv.example:8080/live/alice/p%2Fa%3Fs%23s%25/101.m3u8"_qs));
        QCOMPARE(bbc.poster, std::optional(u"http://img.example/bbc1.png"_qs));
        QCOMPARE(bbc.epg, std::optional(u"bbc1.uk"_qs));
        QCOMPARE(bbc.cat, u"1"_qs);
        // With the archive on, arch is the archive duration in days. The rows that follow show the
        // edge cases of that rule.
        QCOMPARE(bbc.arch, 7);
        QCOMPARE(c.live[1]->poster, std::nullopt);  // empty text
        QCOMPARE(c.live[1]->epg, std::nullopt);     // null
        QCOMPARE(c.live[1]->arch, 1);               // archive on with 0 days gives 1
        QCOMPARE(c.live[2]->arch, 0);               // archive off whatever the duration
        QCOMPARE(c.live[2]->cat, u"2"_qs);          // a number as text
        QCOMPARE(c.live[3]->arch, 1);               // duration that does not parse

        // A film's address ends in its id plus the container extension. The next rows show that
        // both an empty and a missing extension fall back to .mp4.
        QCOMPARE(c.movies.size(), 3);
        QCOMPARE(c.movies[0]->url, std::optional(u"http://tv.example:8080/movie/alice/p%2Fa%3Fs%23s%25/201.mkv"_qs));
        QCOMPARE(c.movies[0]->rating, std::optional(u"8.1"_qs));
        QVERIFY(c.movies[1]->url->endsWith(u"/202.mp4"));  // empty extension
        QCOMPARE(c.movies[1]->rating, std::optional(u"7.5"_qs));  // a number as text
        QCOMPARE(c.movies[1]->poster, std::nullopt);
        QCOMPARE(c.movies[1]->name, QStringLiteral("Le Dîner de Cons"));
        QVERIFY(c.movies[2]->url->endsWith(u"/203.mp4"));  // no extension
        QCOMPARE(c.movies[2]->rating, std::nullopt);

        QCOMPARE(c.series.size(), 2);
        QCOMPARE(c.series[0]->kind, MediaKind::series);
        QCOMPARE(c.series[0]->url, std::nullopt);
        QCOMPARE(c.series[0]->plot, std::optional(u"Paper company."_qs));
        QCOMPARE(c.series[1]->plot, std::nullopt);
        QCOMPARE(c.series[1]->rating, std::optional(u"0"_qs));
        QCOMPARE(c.series[1]->cat, u"null"_qs);  // a null category reads as its text form
    }

    // Unreserved characters (letters, digits, ".", "-", "_" and "~") pass through the path
    // unencoded.
    void ordinaryCredentialsStayAsTheyAre() {
        const Catalog c = XtreamClient::parseCatalog(kBase, u"alice.b-1_~"_qs, u"Secret123"_qs, fixtureLists());
        QCOMPARE(*c.live[0]->url, u"http://tv.example:8080/live/alice.b-1_~/Secret123/101.m3u8"_qs);
    }

    // Each row gives one live element whose fields are missing or of odd types. The rows pin down
    // how ids and names fall back to the JSON text of whatever value was sent, and when the
    // archive counts as on.
    void oddValues_data() {
        QTest::addColumn<QByteArray>("live");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("arch");
        QTest::newRow("nulls everywhere") << J("[{'stream_id':null,'name':null,'stream_icon':null,"
                                                    "'category_id':null,'epg_channel_id':null,'tv_archive':null,"
                                                    "'tv_archive_duration':null}]")
                                          << u"null"_qs << u"null"_qs << 0;
        QTest::newRow("missing fields") << QByteArray("[{}]") << u"null"_qs << u"null"_qs << 0;
        // An object or list in place of a text is kept as its compact JSON text. A boolean archive
        // flag counts as off, so arch is 0.
        QTest::newRow("wrong types") << QByteArray(J("[{'stream_id':{'a':1},'name':[1,2],'tv_archive':true}]"))
                                     << u"{\"a\":1}"_qs << u"[1,2]"_qs << 0;
        // The id 5.0 keeps its decimal form rather than becoming "5". The archive flag as the text
        // "1" is accepted, and the text duration "3" becomes 3 days.
        QTest::newRow("decimal id and bool name") << QByteArray(J("[{'stream_id':5.0,'name':false,'tv_archive':'1','tv_archive_duration':'3'}]"))
                                                  << u"5.0"_qs << u"false"_qs << 3;
        QTest::newRow("last of a repeated key wins") << QByteArray(J("[{'stream_id':1,'stream_id':2,'name':'x'}]"))
                                                     << u"2"_qs << u"x"_qs << 0;
        QTest::newRow("escapes") << QByteArray(J("[{'stream_id':'7','name':'Caf\\u00e9 \\'Z\\' \\/ \\ud83d\\ude00'}]"))
                                 << u"7"_qs << QStringLiteral("Café \"Z\" / 😀") << 0;
    }
    void oddValues() {
        QFETCH(QByteArray, live);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(int, arch);
        // Empty lists parse to empty catalogues, so only the live channel list at index 1 adds
        // items here.
        QList<QByteArray> raw(kXtreamListCount, "[]");
        raw[1] = live;
        const Catalog c = XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, raw);
        QCOMPARE(c.live.size(), 1);
        QCOMPARE(c.live[0]->id, id);
        QCOMPARE(c.live[0]->name, name);
        QCOMPARE(c.live[0]->arch, arch);
    }

    // Values that repeat across a list are held once: every item of a category holds the very text
    // of the category's id, and equal ratings share one text, whatever form the provider sent them
    // in. The values read the same as before.
    void repeatedValuesAreSharedTexts() {
        QList<QByteArray> raw(kXtreamListCount, "[]");
        // One category id arrives as text ('7') and one as a number (8). Items that name 8 as a
        // number must still share the text of the category whose id was sent as a number.
        raw[0] = J("[{'category_id':'7','category_name':'News'},{'category_id':8,'category_name':'Sport'}]");
        raw[1] = J("[{'stream_id':1,'name':'a','category_id':'7'},{'stream_id':2,'name':'b','category_id':8},"
                   "{'stream_id':3,'name':'c','category_id':'7'},{'stream_id':4,'name':'d','category_id':'9'},"
                   "{'stream_id':5,'name':'e','category_id':'9'},{'stream_id':-6,'name':'f','category_id':7}]");
        raw[2] = J("[{'category_id':'20','category_name':'Films'}]");
        raw[3] = J("[{'stream_id':10,'name':'x','category_id':'20','rating':'7.5'},"
                   "{'stream_id':11,'name':'y','category_id':'20','rating':'7.5'},"
                   "{'stream_id':12,'name':'z','category_id':'20','rating':7.5},"
                   "{'stream_id':13,'name':'w','category_id':'20','rating':''},"
                   "{'stream_id':18446744073709551615,'name':'v','category_id':'20','rating':null}]");
        raw[5] = J("[{'series_id':30,'name':'s','category_id':'20','rating':'7.5'}]");
        const Catalog c = XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, raw);
        QCOMPARE(c.live.size(), 6);
        const QString &news = c.liveCategories[0].id, &sport = c.liveCategories[1].id;
        QCOMPARE(sport, u"8"_qs);
        for (int i : {0, 2, 5}) {
            QCOMPARE(c.live[i]->cat, news);
            // Comparing constData checks that the two items hold the same storage, not merely
            // equal text, which is what sharing means here.
            QCOMPARE(c.live[i]->cat.constData(), news.constData());
        }
        QCOMPARE(c.live[1]->cat.constData(), sport.constData());
        // A category the list does not name: its items still share one text.
        QCOMPARE(c.live[3]->cat, u"9"_qs);
        QCOMPARE(c.live[4]->cat.constData(), c.live[3]->cat.constData());
        QCOMPARE(c.live[5]->id, u"-6"_qs);
        QCOMPARE(*c.live[5]->url, u"http://tv.example:8080/live/u/p/-6.m3u8"_qs);

        QCOMPARE(c.movies.size(), 5);
        for (int i : {0, 1, 2}) {
            QCOMPARE(c.movies[i]->rating, std::optional(u"7.5"_qs));
            // The text '7.5' and the number 7.5 share one text. An empty text and a null rating
            // both read as no rating.
            QCOMPARE(c.movies[i]->rating->constData(), c.movies[0]->rating->constData());
        }
        QCOMPARE(c.movies[3]->rating, std::nullopt);
        QCOMPARE(c.movies[4]->rating, std::nullopt);
        QCOMPARE(c.movies[4]->id, u"18446744073709551615"_qs);
        // The sharing reaches across lists: a series rating equal to a film rating points to the
        // same storage, and so does a film's category and the film category list entry.
        QCOMPARE(c.series[0]->rating->constData(), c.movies[0]->rating->constData());
        QCOMPARE(c.movies[0]->cat.constData(), c.movieCategories[0].id.constData());
    }

    // Only the text "1" and the integer 1 turn the archive on. The decimal 1.0, true and "1 " with
    // a trailing blank all count as off, so the duration of 4 is ignored for those rows.
    void archiveFlagForms_data() {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<int>("arch");
        QTest::newRow("text 1") << QByteArray("\"1\"") << 4;
        QTest::newRow("number 1") << QByteArray("1") << 4;
        QTest::newRow("decimal 1.0") << QByteArray("1.0") << 0;
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("text 1 with a blank") << QByteArray("\"1 \"") << 0;
        QTest::newRow("text 0") << QByteArray("\"0\"") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
    }
    void archiveFlagForms() {
        QFETCH(QByteArray, flag);
        QFETCH(int, arch);
        QList<QByteArray> raw(kXtreamListCount, "[]");
        raw[1] = "[{\"stream_id\":1,\"tv_archive\":" + flag + ",\"tv_archive_duration\":4}]";
        const Catalog c = XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, raw);
        QCOMPARE(c.live[0]->arch, arch);
    }

    // The list column picks which of the six bodies is broken, and the message must name that
    // list. "In an unexpected form" covers valid JSON of the wrong shape. "As unreadable data"
    // covers anything that is not one JSON value: bad syntax, malformed UTF-8, a second value
    // after the first, or an empty body.
    void badLists_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("object instead of a list") << 3 << QByteArray(J("{'1':{'stream_id':1}}")) << u"films in an unexpected form"_qs;
        QTest::newRow("element not an object") << 1 << QByteArray(J("[{'stream_id':1}, 'x']")) << u"live channels in an unexpected form"_qs;
        QTest::newRow("category element a number") << 0 << QByteArray("[1]") << u"live categories in an unexpected form"_qs;
        QTest::newRow("a bare number") << 5 << QByteArray("42") << u"series in an unexpected form"_qs;
        QTest::newRow("broken JSON") << 3 << QByteArray(J("[{'stream_id':1,]'")) << u"films as unreadable data"_qs;
        QTest::newRow("malformed UTF-8") << 1 << QByteArray("[{\"name\":\"\xff\"}]") << u"live channels as unreadable data"_qs;
        QTest::newRow("trailing garbage") << 2 << QByteArray("[] []") << u"film categories as unreadable data"_qs;
        QTest::newRow("empty body") << 4 << QByteArray() << u"series categories as unreadable data"_qs;
    }
    void badLists() {
        QFETCH(int, list);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // The other five bodies stay valid fixtures, so the only error can come from the replaced
        // list.
        QList<QByteArray> raw = fixtureLists();
        raw[list] = json;
        try {
            XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, raw);
            QFAIL("no error");
        } catch (const FormatError &e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
    }

    // A large list is read in pieces cut at a comma between two objects; the catalogue is the one
    // the list read whole gives (here: read in small lists), also where a value holds what looks
    // like such a comma, where objects nest in lists (the cut lands inside an element, and the list
    // is read whole), and with blanks between the elements.
    void largeListsReadInPieces_data() {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<int>("every"); // the extra members on every n-th element
        QTest::addColumn<QByteArray>("separator");
        // The strings hold "},{" and escaped quotes, which a cut that scans bytes without tracking
        // strings and escapes would take for a boundary between elements.
        const QByteArray cutLike = "\"plot\":\"a},{b } , {c\\\"},{\\\"d\",\"x\":\"}\",\"y\":\",{\"";
        // Objects inside lists inside an element put "},{" at a nesting depth other than that of
        // the top-level list. Per the comment above, a cut there falls back to reading the list
        // whole.
        const QByteArray nested = "\"category_ids\":[{\"a\":1},{\"b\":[{},{}]}],\"z\":{}";
        QTest::newRow("plain") << QByteArray("\"added\":\"1\"") << 1 << QByteArray(",");
        QTest::newRow("cut-like text in a few values") << cutLike << 97 << QByteArray(",");
        QTest::newRow("cut-like text in every value") << cutLike << 1 << QByteArray(",");
        QTest::newRow("objects nested in lists") << nested << 97 << QByteArray(",");
        QTest::newRow("objects nested in every element") << nested << 1 << QByteArray(",");
        // Carriage returns, tabs and newlines around each comma must be skipped both at a cut and
        // inside a piece.
        QTest::newRow("blanks between elements") << QByteArray("\"added\":\"1\"") << 1 << QByteArray(" \r\n\t, \n");
    }
    void largeListsReadInPieces() {
        QFETCH(QByteArray, extra);
        QFETCH(int, every);
        QFETCH(QByteArray, separator);
        const QList<QByteArray> elements = largeLiveList(extra, every);
        QList<QByteArray> raw(kXtreamListCount, "[]");
        // Blanks before the opening bracket and after the closing one are part of the body the
        // parser must accept.
        raw[1] = " \n[ " + elements.join(separator) + " ]\n";
        // Since << binds tighter than >, this reads size > 4 MiB. At a quarter megabyte a piece,
        // that is at least 16 pieces.
        QVERIFY(raw[1].size() > 4 << 20); // read in pieces of a quarter megabyte
        const Catalog whole = XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, raw);

        QStringList expected;
        // The reference comes from 20 slices of 1000 elements, each small enough to be read whole.
        // Their descriptions joined in order must equal the large list's, item for item and in the
        // same order.
        for (qsizetype from = 0; from < elements.size(); from += 1000) {
            QList<QByteArray> small(kXtreamListCount, "[]");
            small[1] = "[" + elements.mid(from, 1000).join(",") + "]";
            expected << describeItems(XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, small).live);
        }
        // The count is checked first, so a lost or doubled item fails with a short message before
        // the long list comparison.
        QCOMPARE(whole.live.size(), elements.size());
        QCOMPARE(describeItems(whole.live), expected);
    }

    // A large list that is not a list of objects fails as it fails when read whole.
    void largeBadLists_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        const QByteArray good = "[" + largeLiveList("\"added\":\"1\"").join(",") + "]";
        // Dropping the last 300 bytes leaves the array unclosed, so the final piece cannot
        // complete.
        QTest::newRow("cut short") << good.first(good.size() - 300) << u"live channels as unreadable data"_qs;
        QByteArray number = good;
        // ",7" goes just before the closing bracket, so the list is valid JSON whose last element
        // is a number rather than an object.
        number.insert(number.size() - 1, ",7");
        QTest::newRow("a number among the objects") << number << u"live channels in an unexpected form"_qs;
        QByteArray utf8 = good;
        // The byte 500 from the end is replaced, which lands the bad UTF-8 in the last piece
        // rather than the first.
        utf8.replace(utf8.size() - 500, 1, "\xff");
        QTest::newRow("malformed UTF-8 near the end") << utf8 << u"live channels as unreadable data"_qs;
        QTest::newRow("trailing garbage") << good + " []" << u"live channels as unreadable data"_qs;
        // The elements become the value of a single key, so after the first object the commas are
        // followed by objects with no key, which is not valid JSON at all.
        QTest::newRow("an object of objects") << "{\"a\":" + good.mid(1, good.size() - 2) + "}"
                                              << u"live channels as unreadable data"_qs;
    }
    void largeBadLists() {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QList<QByteArray> raw(kXtreamListCount, "[]");
        raw[1] = json;
        try {
            XtreamClient::parseCatalog(kBase, u"u"_qs, u"p"_qs, raw);
            QFAIL("no error");
        } catch (const FormatError &e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
    }

    // A parse job carries the base, the credentials and the bodies. totalBytes is the sum of the
    // raw body sizes, 0 + … + n, and calling the job yields the same Catalog parseCatalog gives.
    void parseJobCarriesItsInputs() {
        const XtreamParseJob job = xtreamParseJob(kBase, u"alice"_qs, u"pw"_qs, fixtureLists());
        qint64 total = 0;
        for (const QByteArray &b : fixtureLists()) total += b.size();
        QCOMPARE(job.totalBytes(), total);
        QCOMPARE(job().movies.size(), 3);
        // A job given one body instead of kXtreamListCount throws FormatError.
        QVERIFY_THROWS_EXCEPTION(FormatError, xtreamParseJob(kBase, u"a"_qs, u"b"_qs, {"[]"})());
    }

    // --- addresses

    void addresses() {
        // Leading and trailing blanks and any number of trailing slashes are removed from the
        // base.
        QCOMPARE(xtreamBase(u"  http://tv.example:8080/// "_qs), u"http://tv.example:8080"_qs);
        // In the query a space becomes %20, and "&", "+", "=" and "%" are encoded, so a password
        // cannot split into extra query items or change its own value. Extra parameters follow the
        // action.
        QCOMPARE(xtreamApiUrl(kBase, u"a b"_qs, u"p&w+d=%"_qs, u"get_vod_info"_qs, {{u"vod_id"_qs, u"1"_qs}})
                     .toString(QUrl::FullyEncoded),
                 u"http://tv.example:8080/player_api.php?username=a%20b&password=p%26w%2Bd%3D%25&action=get_vod_info&vod_id=1"_qs);
        // An empty action leaves out the action item altogether. This is the form the sign-in
        // request uses.
        QCOMPARE(xtreamApiUrl(kBase, u"u"_qs, u"p"_qs, QString()).toString(QUrl::FullyEncoded),
                 u"http://tv.example:8080/player_api.php?username=u&password=p"_qs);
        // The constructor applies the same base normalisation, so the trailing slash is gone, and
        // "#" is encoded in the guide address.
        QCOMPARE(XtreamClient(u"http://tv.example:8080/"_qs, u"u"_qs, u"p#1"_qs).xmltvUri().toString(QUrl::FullyEncoded),
                 u"http://tv.example:8080/xmltv.php?username=u&password=p%231"_qs);
    }

    // The address is <minutes>/<server wall time as yyyy-MM-dd:HH-mm>/<id>.ts. The minutes are the
    // duration truncated to whole minutes with a floor of 1, and the start is moved by clockOffset
    // seconds into the server's own clock.
    void timeshift_data() {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("expected");
        // 89000 ms is 1.48 minutes, truncated to 1.
        QTest::newRow("89 seconds use 1 minute") << qint64(89000) << qint64(0) << u"1/2024-03-01:18-05/42.ts"_qs;
        QTest::newRow("0 seconds use 1 minute") << qint64(0) << qint64(0) << u"1/2024-03-01:18-05/42.ts"_qs;
        // 60 min 59 s is truncated to 60, not rounded up to 61.
        QTest::newRow("whole minutes, truncated")
            << qint64(60 * 60000 + 59000) << qint64(0) << u"60/2024-03-01:18-05/42.ts"_qs;
        QTest::newRow("server two hours ahead")
            << qint64(30 * 60000) << qint64(7200) << u"30/2024-03-01:20-05/42.ts"_qs;
        // 18:05 on 2024-03-01 minus 19 h is 23:05 on 2024-02-29, since 2024 is a leap year.
        QTest::newRow("server behind, across midnight")
            << qint64(30 * 60000) << qint64(-19 * 3600) << u"30/2024-02-29:23-05/42.ts"_qs;
        // 9223372036854776 s times 1000 is 9223372036854776000 ms, just above the qint64 maximum
        // of 9223372036854775807, so the offset is treated as zero.
        QTest::newRow("an offset beyond range is none")
            << qint64(30 * 60000) << qint64(9223372036854776) << u"30/2024-03-01:18-05/42.ts"_qs;
    }
    void timeshift() {
        QFETCH(qint64, durationMs);
        QFETCH(qint64, offset);
        QFETCH(QString, expected);
        XtreamClient c(kBase, u"alice"_qs, kOddPass);
        // clockOffset is a public field in seconds, so the test sets it directly without signing
        // in.
        c.clockOffset = offset;
        QCOMPARE(c.timeshiftUrl(u"42"_qs, utc(2024, 3, 1, 18, 5), durationMs),
                 u"http://tv.example:8080/timeshift/alice/p%2Fa%3Fs%23s%25/"_qs + expected);
    }

    // --- account facts and clock

    void clockOffset_data() {
        // The offset is the server's wall time time_now minus the true time timestamp_now, in
        // seconds, rounded to the nearest quarter hour (900 s). Offsets beyond 14 h, missing or
        // unreadable inputs, and a document that is not an object all give 0.
        QTest::addColumn<QByteArray>("serverInfo");
        QTest::addColumn<qint64>("offset");
        // 1709316000 is 2024-03-01 18:00:00 UTC
        QTest::newRow("2 h 7 min ahead gives 2 h") << QByteArray(J("{'timestamp_now':1709316000,'time_now':'2024-03-01 20:07:00'}")) << qint64(7200);
        QTest::newRow("15 h gives zero") << QByteArray(J("{'timestamp_now':1709316000,'time_now':'2024-03-02 09:00:00'}")) << qint64(0);
        // The timestamp may be sent as text, and the wall time may use a "T" between date and
        // time.
        QTest::newRow("exactly 14 h counts") << QByteArray(J("{'timestamp_now':'1709316000','time_now':'2024-03-02T08:00:00'}")) << qint64(50400);
        QTest::newRow("behind") << QByteArray(J("{'timestamp_now':1709316000,'time_now':'2024-03-01 13:00:00'}")) << qint64(-18000);
        // 7 min 30 s is 450 s, exactly half a quarter, which rounds away from zero to 900.
        QTest::newRow("half a quarter rounds away from zero") << QByteArray(J("{'timestamp_now':1709316000,'time_now':'2024-03-01 18:07:30'}")) << qint64(900);
        QTest::newRow("no wall time") << QByteArray(J("{'timestamp_now':1709316000}")) << qint64(0);
        QTest::newRow("no timestamp") << QByteArray(J("{'time_now':'2024-03-01 20:00:00'}")) << qint64(0);
        QTest::newRow("unreadable wall time") << QByteArray(J("{'timestamp_now':1709316000,'time_now':'20:00'}")) << qint64(0);
        QTest::newRow("not an object") << QByteArray("[]") << qint64(0);
        // A timestamp this low makes the difference from any real wall time too large for qint64,
        // and the result is then 0.
        QTest::newRow("timestamp at the bottom of the range")
            << QByteArray(J("{'timestamp_now':-9223372036854775807,'time_now':'2024-03-01 20:07:00'}"))
            << qint64(0);
    }
    void clockOffset() {
        QFETCH(QByteArray, serverInfo);
        QFETCH(qint64, offset);
        // serverClockOffset takes the server_info object itself, not the whole sign-in answer.
        QCOMPARE(serverClockOffset(Json::parse(serverInfo.toStdString())), offset);
    }

    void accountFacts() {
        // fromUserInfo is given only the user_info member of the sign-in answer.
        const Json j = Json::parse(test::fixture(QStringLiteral("xtream"), u"sign_in.json"_qs).toStdString());
        const AccountInfo a = AccountInfo::fromUserInfo(j["user_info"]);
        QCOMPARE(a.status, u"Active"_qs);
        // exp_date is in seconds. It is multiplied by 1000 to the milliseconds AccountInfo holds.
        QCOMPARE(a.expires, std::optional<qint64>(qint64(1735689600) * 1000));
        QCOMPARE(a.maxConnections, std::optional(2));
        QCOMPARE(a.activeConnections, std::optional(1));
        QCOMPARE(a.trial, false);

        // With no status member the status still reads "Active". exp_date '0' means no expiry, and
        // a max_connections that does not parse is absent rather than zero.
        const AccountInfo b = AccountInfo::fromUserInfo(JJ("{'exp_date':'0','is_trial':1,'max_connections':'x'}"));
        QCOMPARE(b.status, u"Active"_qs);
        QCOMPARE(b.expires, std::nullopt);
        QCOMPARE(b.maxConnections, std::nullopt);
        QCOMPARE(b.trial, true);
    }

    // describe gives the status line, the expiry line and, when a maximum is known, the connection
    // line. daysLeft counts calendar days from now to the expiry date, negative once past it, and
    // has no value without an expiry, which the test maps to INT_MIN.
    void describe_data() {
        QTest::addColumn<qint64>("expiresIn");  // ms from now; 0: no expiry
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qint64>("days");
        const qint64 h = 3600000;
        // now: 2024-03-01 12:00 UTC
        QTest::newRow("ten days") << 10 * 24 * h << QStringList{u"Active"_qs, u"Expires 2024-03-11 (in 10 days)"_qs, u"1 of 2 connections in use"_qs} << qint64(10);
        // 26 h after 12:00 on 2024-03-01 is 14:00 on 2024-03-02, one calendar day on.
        QTest::newRow("a day and a bit") << 26 * h << QStringList{u"Active"_qs, u"Expires 2024-03-02 (in 1 day)"_qs, u"1 of 2 connections in use"_qs} << qint64(1);
        QTest::newRow("later today") << 5 * h << QStringList{u"Active"_qs, u"Expires 2024-03-01 (today)"_qs, u"1 of 2 connections in use"_qs} << qint64(0);
        // Days are counted in calendar days: tomorrow is one day away even when it is minutes away,
        // and an expiry earlier today still reads today.
        QTest::newRow("tomorrow at midnight") << 12 * h << QStringList{u"Active"_qs, u"Expires 2024-03-02 (in 1 day)"_qs, u"1 of 2 connections in use"_qs} << qint64(1);
        QTest::newRow("tomorrow, 23 hours away") << 23 * h << QStringList{u"Active"_qs, u"Expires 2024-03-02 (in 1 day)"_qs, u"1 of 2 connections in use"_qs} << qint64(1);
        QTest::newRow("in two days, 37 hours away") << 37 * h << QStringList{u"Active"_qs, u"Expires 2024-03-03 (in 2 days)"_qs, u"1 of 2 connections in use"_qs} << qint64(2);
        QTest::newRow("earlier today, 10 hours ago") << -10 * h << QStringList{u"Active"_qs, u"Expires 2024-03-01 (today)"_qs, u"1 of 2 connections in use"_qs} << qint64(0);
        // From the first day after the expiry: "Expired on", even less than a day after it.
        QTest::newRow("yesterday, 13 hours ago") << -13 * h << QStringList{u"Active"_qs, u"Expired on 2024-02-29"_qs, u"1 of 2 connections in use"_qs} << qint64(-1);
        QTest::newRow("expired 30 hours ago") << -30 * h << QStringList{u"Active"_qs, u"Expired on 2024-02-29"_qs, u"1 of 2 connections in use"_qs} << qint64(-1);
        // 37 h before 12:00 on 2024-03-01 is 23:00 on 2024-02-28, two calendar days back.
        QTest::newRow("expired 37 hours ago") << -37 * h << QStringList{u"Active"_qs, u"Expired on 2024-02-28"_qs, u"1 of 2 connections in use"_qs} << qint64(-2);
        QTest::newRow("no expiry") << qint64(0) << QStringList{u"Active"_qs, u"No expiry date"_qs, u"1 of 2 connections in use"_qs} << qint64(INT_MIN);
    }
    void describe() {
        QFETCH(qint64, expiresIn);
        QFETCH(QStringList, lines);
        QFETCH(qint64, days);
        const qint64 now = utc(2024, 3, 1, 12, 0);
        // The fields in order are status, expiry in ms, maximum connections, active connections
        // and trial flag. An expiresIn of 0 gives no expiry.
        AccountInfo a{u"Active"_qs, expiresIn ? std::optional(now + expiresIn) : std::nullopt, 2, 1, false};
        QCOMPARE(a.describe(now), lines);
        QCOMPARE(a.daysLeft(now).value_or(INT_MIN), days);
    }

    void describeTrialAndOneConnection() {
        AccountInfo a{u"Active"_qs, std::nullopt, 1, std::nullopt, true};
        // A trial adds " (trial)" to the status, a missing active count reads as 0, and a maximum
        // of 1 uses the singular "connection".
        QCOMPARE(a.describe(0), (QStringList{u"Active (trial)"_qs, u"No expiry date"_qs, u"0 of 1 connection in use"_qs}));
        a.maxConnections.reset();
        // Without a maximum the connection line is dropped, leaving two lines.
        QCOMPARE(a.describe(0).size(), 2);
    }

    // --- details, episodes, short guide

    void filmDetails() {
        // parseXtreamInfo reads the info object of a get_vod_info answer into optional fields. It
        // returns nothing at all when none of the fields that count are present, as
        // detailsThatSayNothing shows.
        const auto info = parseXtreamInfo(
            Json::parse(test::fixture(QStringLiteral("xtream"), u"vod_info.json"_qs).toStdString()));
        QVERIFY(info);
        QCOMPARE(info->overview, std::optional(u"Paul Atreides leads nomadic tribes."_qs));
        QCOMPARE(info->voteAverage, std::optional(7.8));
        QCOMPARE(info->year, std::optional(u"2021"_qs));
        QCOMPARE(info->backdrop, std::optional(u"http://img.example/dune-bd.jpg"_qs));
        QCOMPARE(info->poster, std::optional(u"http://img.example/dune-big.jpg"_qs));
        // 9330 s is 155.5 minutes, which rounds up to 156.
        QCOMPARE(info->runtime, std::optional(156));  // 9330 s
        QCOMPARE(info->castNames.size(), 8);
        QCOMPARE(info->castNames.first(), QStringLiteral("Timothée Chalamet"));
        QCOMPARE(info->castNames[2], u"Oscar Isaac"_qs);  // the empty piece is dropped
        QCOMPARE(info->cast.size(), 8);
        QCOMPARE(info->cast[1], (Person{u"Rebecca Ferguson"_qs, std::nullopt, std::nullopt}));
        QCOMPARE(info->trailerKey, std::optional(u"n9xhJrPXop4"_qs));
        QCOMPARE(info->genres, (QStringList{u"Science Fiction"_qs, u"Adventure"_qs, u"Drama"_qs}));
        QCOMPARE(info->directors, QStringList{u"Denis Villeneuve"_qs});
        QCOMPARE(info->countries, (QStringList{u"United States"_qs, u"Canada"_qs}));
        QCOMPARE(info->certification, std::optional(u"12+"_qs));  // empty mpaa_rating falls through
        QVERIFY(info->tech);
        QCOMPARE(info->tech->videoCodec, std::optional(u"hevc"_qs));
        QCOMPARE(info->tech->resolution(), std::optional(u"4K"_qs));
        QCOMPARE(info->tech->channels(), std::optional(u"5.1"_qs));
        QCOMPARE(info->tech->audioLanguage, std::optional(u"eng"_qs));
        QCOMPARE(info->tech->container, std::optional(u"mkv"_qs));
        QCOMPARE(info->tech->bitrate, std::optional<qint64>(15000));
    }

    // The same parser reads the get_series_info answer. A rating of 0 gives no vote average, an
    // empty backdrop list gives no backdrop, and the absence of video or audio facts gives no tech
    // block.
    void seriesDetails() {
        const auto info = parseXtreamInfo(
            Json::parse(test::fixture(QStringLiteral("xtream"), u"series_info.json"_qs).toStdString()));
        QVERIFY(info);
        QCOMPARE(info->overview, std::nullopt);     // null plot
        QCOMPARE(info->voteAverage, std::nullopt);  // rating 0
        QCOMPARE(info->year, std::optional(u"2005"_qs));
        QCOMPARE(info->backdrop, std::nullopt);     // empty list
        QCOMPARE(info->poster, std::optional(u"http://img.example/office.jpg"_qs));
        QCOMPARE(info->runtime, std::optional(22));
        QCOMPARE(info->trailerKey, std::optional(u"abcXYZ"_qs));
        QCOMPARE(info->tech, std::nullopt);
    }

    // Each answer must give no details at all. Director, country and age alone do not count, and
    // neither do a video height or an audio language alone. The text "null", a rating that is not
    // a number, a blank cover and a trailer address without a key all read as absent.
    void detailsThatSayNothing_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no info") << QByteArray(J("{'movie_data':{}}"));
        QTest::newRow("info not an object") << QByteArray(J("{'info':[]}"));
        QTest::newRow("not an object") << QByteArray("[]");
        QTest::newRow("only director, country and age") << QByteArray(J("{'info':{'director':'X','country':'Y','age':'12'}}"));
        QTest::newRow("height and language alone") << QByteArray(J("{'info':{'video':{'height':720},'audio':{'tags':{'language':'en'}}}}"));
        QTest::newRow("nulls and blanks") << QByteArray(J("{'info':{'plot':'null','rating':'abc','cover':'  ','youtube_trailer':'https://youtube.com/'}}"));
    }
    void detailsThatSayNothing() {
        QFETCH(QByteArray, answer);
        QCOMPARE(parseXtreamInfo(Json::parse(answer.toStdString())), std::nullopt);
    }

    // Minutes come from duration_secs when it is above zero, otherwise from the duration text as
    // h:m:s, m:s or bare minutes, rounded to the nearest minute. Zero, letters, more than three
    // parts or a value too large to count all give none.
    void episodeMinutes_data() {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<int>("minutes");  // -1: none
        // 1 h 20 min 31 s is 80.52 minutes, which rounds to 81.
        QTest::newRow("h:m:s with 31 s") << QByteArray(J("{'duration':'01:20:31'}")) << 81;
        // 45 min 10 s is 45.17 minutes, which rounds to 45.
        QTest::newRow("m:s with 10 s") << QByteArray(J("{'duration':'45:10'}")) << 45;
        QTest::newRow("one part") << QByteArray(J("{'duration':'50'}")) << 50;
        QTest::newRow("letters") << QByteArray(J("{'duration':'about an hour'}")) << -1;
        // 10 s rounds to 0 minutes, and 0 reads as none.
        QTest::newRow("zero") << QByteArray(J("{'duration':'00:00:10'}")) << -1;
        // 2730 s is 45.5 minutes, which rounds up to 46 and takes precedence over the one hour in
        // the text.
        QTest::newRow("seconds win") << QByteArray(J("{'duration_secs':2730,'duration':'01:00:00'}")) << 46;
        QTest::newRow("zero seconds fall through") << QByteArray(J("{'duration_secs':'0','duration':'00:30:00'}")) << 30;
        QTest::newRow("four parts") << QByteArray(J("{'duration':'1:2:3:4'}")) << -1;
        // 307445734561825861 hours are beyond any count of minutes (times 60 they wrap to 44).
        QTest::newRow("huge hours") << QByteArray(J("{'duration':'307445734561825861:00:00'}")) << -1;
        // Turning this many minutes into seconds does not fit in qint64, so the value reads as
        // none.
        QTest::newRow("huge minutes") << QByteArray(J("{'duration':'9223372036854775807:59'}")) << -1;
        QTest::newRow("nothing") << QByteArray("{}") << -1;
    }
    void episodeMinutes() {
        QFETCH(QByteArray, info);
        QFETCH(int, minutes);
        QCOMPARE(kv::episodeMinutes(Json::parse(info.toStdString())).value_or(-1), minutes);
    }

    // Each episode's address is /series/<user>/<password>/<id>.<extension>, with the same encoding
    // of the credentials as the live and film addresses.
    void episodes() {
        const QList<Episode> eps = parseXtreamEpisodes(
            kBase, u"alice"_qs, kOddPass,
            Json::parse(test::fixture(QStringLiteral("xtream"), u"series_info.json"_qs).toStdString()));
        QCOMPARE(eps.size(), 3);
        const QString prefix = u"http://tv.example:8080/series/alice/p%2Fa%3Fs%23s%25/"_qs;
        QCOMPARE(eps[0].id, u"5000"_qs);
        QCOMPARE(eps[0].season, 1);
        QCOMPARE(eps[0].episodeNum, 1);
        QCOMPARE(eps[0].title, u"Episode 1"_qs);
        QCOMPARE(eps[0].url, prefix + u"5000.mp4");  // null extension
        QCOMPARE(eps[0].minutes, std::nullopt);
        QCOMPARE(eps[1].title, u"Diversity Day"_qs);
        QCOMPARE(eps[1].url, prefix + u"5001.mp4");  // empty extension gets the same fallback
        // 1290 s is 21.5 minutes, which rounds up to 22.
        QCOMPARE(eps[1].minutes, std::optional(22));  // 1290 s rounds to 22
        QCOMPARE(eps[1].plot, std::nullopt);          // "null"
        QCOMPARE(eps[1].released, std::optional(u"2005-03-29"_qs));
        QCOMPARE(eps[2].season, 2);
        QCOMPARE(eps[2].url, prefix + u"5002.mkv");
        // 21 min 31 s is 21.52 minutes, which rounds to 22.
        QCOMPARE(eps[2].minutes, std::optional(22));  // 21:31
        QCOMPARE(eps[2].image, std::optional(u"http://img.example/e21.jpg"_qs));

        // An empty episodes list gives no episodes rather than an error.
        QVERIFY(parseXtreamEpisodes(kBase, u"a"_qs, u"b"_qs, JJ("{'episodes':[]}")).isEmpty());
        // Each season in the episodes object must be a list of objects. A season given as an
        // object, or a list holding a number, throws FormatError.
        QVERIFY_THROWS_EXCEPTION(FormatError, parseXtreamEpisodes(kBase, u"a"_qs, u"b"_qs, JJ("{'episodes':{'1':{}}}")));
        QVERIFY_THROWS_EXCEPTION(FormatError, parseXtreamEpisodes(kBase, u"a"_qs, u"b"_qs, JJ("{'episodes':{'1':[3]}}")));
    }

    // Titles are sent Base64-encoded and decoded for display. Start and stop are seconds turned
    // into milliseconds, and a missing stop reads as 0.
    void shortGuide() {
        const QList<EpgEntry> e = parseShortEpg(
            Json::parse(test::fixture(QStringLiteral("xtream"), u"short_epg.json"_qs).toStdString()));
        QCOMPARE(e.size(), 3);
        QCOMPARE(e[0].title, u"News at Ten"_qs);
        QCOMPARE(e[0].start, qint64(1709330400) * 1000);
        QCOMPARE(e[0].stop, qint64(1709332200) * 1000);
        // isNow covers a half-open span: the start instant is within it and the stop instant is
        // not.
        QVERIFY(e[0].isNow(e[0].start));
        QVERIFY(!e[0].isNow(e[0].stop));
        QCOMPARE(e[1].title, u"Not base64!"_qs);  // shown as sent
        QCOMPARE(e[1].stop, 0);
        QCOMPARE(e[2].title, u"/w=="_qs);  // Base64 of a byte that is not UTF-8
        // A document that is not an object and a null epg_listings both give an empty guide.
        QVERIFY(parseShortEpg(Json::parse("[]")).isEmpty());
        QVERIFY(parseShortEpg(JJ("{'epg_listings':null}")).isEmpty());
        // Times whose milliseconds do not fit read as none.
        const QList<EpgEntry> huge =
            parseShortEpg(JJ("{'epg_listings':[{'title':'x','start_timestamp':'9300000000000000','stop_"
                             "timestamp':-9300000000000000}]}"));
        QCOMPARE(huge.size(), 1);
        QCOMPARE(huge[0].start, 0);
        QCOMPARE(huge[0].stop, 0);
    }

    // --- against the loopback server

    void signIn() {
        // FakeXtream is built with the account it accepts, and the sign-in answer comes from the
        // fixture. The base given to the client ends in "//", which the client must strip before
        // building the request.
        FakeXtream xt(u"alice"_qs, kOddPass);
        xt.setSignIn(Reply::json(test::fixture(QStringLiteral("xtream"), u"sign_in.json"_qs)));
        NetConfigAgent agent(u"KestrovaneTest/1"_qs);
        XtreamClient client(xt.serverAddress() + u"//", u"alice"_qs, kOddPass);
        // authenticate fills both userInfo and clockOffset from the one sign-in answer.
        waitTask(client.authenticate());
        QVERIFY(client.userInfo);
        QCOMPARE(client.userInfo->maxConnections, std::optional(2));
        // 7200 is the offset that the fixture's server_info gives under the quarter-hour rounding
        // tested in clockOffset.
        QCOMPARE(client.clockOffset, 7200);
        QCOMPARE(xt.wrongAccount(), 0);  // the odd password arrived intact
        const RecordedRequest r = xt.server.lastRequest();
        QCOMPARE(r.path, u"/player_api.php"_qs);
        // The sign-in request is player_api.php with the credentials only and no action item.
        QVERIFY(!r.query.hasQueryItem(u"action"_qs));
        // The User-Agent comes from NetConfig::userAgent, which the agent guard set above.
        QCOMPARE(r.header("User-Agent"), QByteArray("KestrovaneTest/1"));
    }

    // Each row must fail sign-in with a message holding the given text and leave userInfo empty.
    // An empty body means no sign-in answer is set on the fake, and the "wrong password" row
    // relies on the client's password differing from the "pw" the fake expects.
    void signInFailures_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("auth 0") << QByteArray(J("{'user_info':{'auth':0}}")) << 200 << u"pw"_qs << u"Invalid credentials"_qs;
        QTest::newRow("wrong password") << QByteArray() << 200 << u"nope"_qs << u"Invalid credentials"_qs;
        QTest::newRow("no user_info") << QByteArray(J("{'server_info':{}}")) << 200 << u"pw"_qs << u"Invalid credentials"_qs;
        QTest::newRow("user_info not an object") << QByteArray(J("{'user_info':'1'}")) << 200 << u"pw"_qs << u"Invalid credentials"_qs;
        // auth is accepted only as the number 1 or the text "1". The boolean true is refused.
        QTest::newRow("auth as text \"1\" is fine, \"true\" is not") << QByteArray(J("{'user_info':{'auth':true}}")) << 200 << u"pw"_qs << u"Invalid credentials"_qs;
        QTest::newRow("server error") << QByteArray("oops") << 500 << u"pw"_qs << u"Server returned 500"_qs;
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << u"pw"_qs << u"could not be read"_qs;
        // 100,000 nested arrays (200 KB) where the account status should be.
        QTest::newRow("nested 100,000 deep")
            << QByteArray("{\"user_info\":{\"auth\":1,\"status\":" + QByteArray(100000, '[') +
                          QByteArray(100000, ']') + "}}")
            << 200 << u"pw"_qs << u"could not be read"_qs;
    }
    void signInFailures() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, password);
        QFETCH(QString, message);
        FakeXtream xt(u"alice"_qs, u"pw"_qs);
        // Without a set reply the fake answers in its own default way for this account.
        if (!body.isEmpty()) xt.setSignIn(Reply::json(body, status));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, password);
        const AppError e = failure<AppError>(client.authenticate());
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        QVERIFY(!client.userInfo);
    }

    // Each list's head is held back for 150 ms, so the requests overlap only if the client sends
    // all six before any answer arrives.
    void fetchRawAllAtOnceInOrder() {
        FakeXtream xt(u"alice"_qs, kOddPass);
        for (int i = 0; i < kXtreamListCount; ++i)
            xt.setList(XtreamList(i),
                       Reply::json(test::fixture(QStringLiteral("xtream"), QLatin1String(kListFiles[i])))
                           .delayHead(150ms));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, kOddPass);
        const QList<QByteArray> raw = waitTask(client.fetchRaw());
        // The fetched bodies come back in list order whatever order the answers finished in.
        QCOMPARE(raw, fixtureLists());
        // maxInFlight equal to six shows that all six requests were open at once.
        QCOMPARE(xt.server.maxInFlight(), kXtreamListCount);
        // Each action was requested exactly once, so nothing was retried or doubled.
        for (int i = 0; i < kXtreamListCount; ++i) QCOMPARE(xt.count(QLatin1String(xtreamAction(XtreamList(i)))), 1);
        const Catalog c = XtreamClient::parseCatalog(client.base, client.username, client.password, raw);
        QCOMPARE(c.live.size(), 4);
    }

    void fetchRawFailsWithTheFirstError() {
        FakeXtream xt;
        xt.setList(XtreamList::Movies, Reply::status(404));
        // The films fail at once with 404, and the series fail 300 ms later with 503. The reported
        // error is the one that arrived first.
        xt.setList(XtreamList::Series, Reply::status(503).delayHead(300ms));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, u"secret"_qs);
        QCOMPARE(failure<AppError>(client.fetchRaw()).text(), u"Server returned 404"_qs);
    }

    void slowListStillLoads() {
        // The limit applies to the head and to each pause, not to the whole transfer.
        FakeXtream xt;
        // The body is sent in pieces with a 120 ms pause between them. Each pause stays under the
        // 400 ms timeout, so the list must load however long the whole transfer takes.
        xt.setList(
            XtreamList::Movies,
            Reply::json(test::fixture(QStringLiteral("xtream"), u"vod_streams.json"_qs)).trickle(100, 120ms));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, u"secret"_qs);
        client.timeout = 400ms;
        const QList<QByteArray> raw = waitTask(client.fetchRaw());
        QCOMPARE(raw[3], test::fixture(QStringLiteral("xtream"), u"vod_streams.json"_qs));
    }

    void aTricklingListMeetsTheDeadline() {
        // A byte every 100 ms keeps every pause short, but the whole answer must come in time.
        FakeXtream xt;
        // 202 bytes at one per 100 ms take about 20 s. Every pause is under the 400 ms timeout,
        // but the whole transfer overruns the 800 ms deadline.
        xt.setList(XtreamList::Series, Reply::json(QByteArray(200, ' ') + "[]").trickle(1, 100ms));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, u"secret"_qs);
        client.timeout = 400ms;
        client.deadline = 800ms;
        QElapsedTimer timer;
        timer.start();
        const HttpError e = failure<HttpError>(client.fetchRaw());
        QVERIFY(e.isTimeout());
        // Ten seconds is well below the roughly 20 s the trickle would need, so this shows the
        // deadline ended the transfer rather than the end of the body.
        QVERIFY(timer.elapsed() < 10000);
        // The fake still holds the trickling connection open, so it is closed before the server
        // goes out of scope.
        xt.server.closeAllConnections();
    }

    void stalledOrSilentListTimesOut_data() {
        QTest::addColumn<bool>("silentHead");
        QTest::newRow("stops sending") << false;
        QTest::newRow("never answers") << true;
    }
    void stalledOrSilentListTimesOut() {
        QFETCH(bool, silentHead);
        FakeXtream xt;
        // silent never sends a head. stallAfterBytes(100) sends 100 of the 4000 bytes and then
        // stops. Both must trip the 300 ms timeout as a timeout error.
        xt.setList(XtreamList::Live, silentHead ? Reply::silent() : Reply::json(QByteArray(4000, ' ')).stallAfterBytes(100));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, u"secret"_qs);
        client.timeout = 300ms;
        const HttpError e = failure<HttpError>(client.fetchRaw());
        QVERIFY(e.isTimeout());
        xt.server.closeAllConnections();
    }

    void detailRequests() {
        FakeXtream xt(u"alice"_qs, kOddPass);
        // Answers are keyed by action and id, so each call below must send the right action with
        // the right id parameter to get its fixture.
        xt.setAnswer(u"get_vod_info"_qs, u"201"_qs,
                     Reply::json(test::fixture(QStringLiteral("xtream"), u"vod_info.json"_qs)));
        xt.setAnswer(u"get_series_info"_qs, u"301"_qs,
                     Reply::json(test::fixture(QStringLiteral("xtream"), u"series_info.json"_qs)));
        xt.setAnswer(u"get_short_epg"_qs, u"101"_qs,
                     Reply::json(test::fixture(QStringLiteral("xtream"), u"short_epg.json"_qs)));
        xt.setAnswer(u"get_vod_info"_qs, u"999"_qs, Reply::status(404));
        XtreamClient client(xt.serverAddress(), u"alice"_qs, kOddPass);

        QCOMPARE(waitTask(client.vodInfo(u"201"_qs))->year, std::optional(u"2021"_qs));
        QCOMPARE(waitTask(client.seriesInfo(u"301"_qs))->runtime, std::optional(22));
        const QList<Episode> eps = waitTask(client.episodes(u"301"_qs));
        QCOMPARE(eps.size(), 3);
        // Episode addresses are built from the client's own base, here the loopback server's
        // address.
        QVERIFY(eps[0].url.startsWith(xt.serverAddress() + u"/series/alice/p%2Fa%3Fs%23s%25/"));
        QCOMPARE(waitTask(client.shortEpg(u"101"_qs)).first().title, u"News at Ten"_qs);
        QCOMPARE(failure<AppError>(client.vodInfo(u"999"_qs)).text(), u"Server returned 404"_qs);

        const RecordedRequest epg = xt.requestsFor(u"get_short_epg"_qs).first();
        QCOMPARE(epg.queryItem(u"stream_id"_qs), u"101"_qs);
        // The short guide request asks for three entries.
        QCOMPARE(epg.queryItem(u"limit"_qs), u"3"_qs);
        QCOMPARE(xt.requestsFor(u"get_vod_info"_qs).first().queryItem(u"vod_id"_qs), u"201"_qs);
        // None of the detail requests reached the fake with credentials other than the account it
        // was built with.
        QCOMPARE(xt.wrongAccount(), 0);
    }

    // Every seed of the fuzz target and every input that once broke the parser goes through the
    // same entry point again.
    void fuzzCorpus() {
        int files = 0;
        // The directories are resolved relative to KV_FIXTURES_DIR. Both the seed corpus and the
        // saved inputs are run.
        for (const char *dir : {"/../../fuzz/corpus/xtream", "/../../fuzz/crashes/xtream"}) {
            const QDir d(QStringLiteral(KV_FIXTURES_DIR) + QLatin1String(dir));
            for (const QFileInfo &fi : d.entryInfoList(QDir::Files)) {
                QFile f(fi.filePath());
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                // Each file is fed to the same entry point the fuzz target uses, with its raw
                // bytes and length.
                kvFuzzXtream(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
                ++files;
            }
        }
        // Requiring at least one file keeps a wrong path from making the test pass with nothing
        // run.
        QVERIFY(files > 0);
    }
};

// Runs the test class under a QCoreApplication without a GUI. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestXtream)
#include "tst_xtream.moc"
