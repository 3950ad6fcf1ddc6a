// The XMLTV reader: times, the window, titles and descriptions, channel names, chunked and gzip
// input, hostile documents, and the merge of guides.
#include "guide/xmltv.h"
#include "support/task_failure.h"
#include "support/loopback_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>

#include "../fuzz/xmltv_target.h"
#include "support/factories.h"

using namespace kv;

namespace {

// Converts a UTC calendar time to milliseconds since the epoch, the unit the parser returns. For
// example, utc(2024, 3, 1, 17, 30) is 17:30 UTC on 1 March.
qint64 utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Every parse in this file uses this 24-hour window from 1 March 00:00 UTC. window_data shows a
// programme is kept only if it overlaps the window.
const qint64 kFrom = utc(2024, 3, 1, 0, 0);
const qint64 kTo = utc(2024, 3, 2, 0, 0);

// One programme of channel "c" from 20:00 to 21:00 UTC on 1 March 2024, with the given inner XML.
QByteArray oneProgramme(const QByteArray &inner) {
    // The programme's 20:00–21:00 slot lies inside the window, so it survives the window filter
    // and only the inner XML decides the outcome.
    return "<tv><programme start=\"20240301200000 +0000\" stop=\"20240301210000 +0000\" channel=\"c\">" + inner +
           "</programme></tv>";
}

// Rather than indexing an empty list, this warns and returns a default Programme when there is not
// exactly one channel with exactly one programme. The caller's comparison then fails on the
// default value.
Programme onlyProgramme(const XmltvData &d) {
    if (d.programmes.size() != 1 || d.programmes.entries().first().second.size() != 1) {
        qWarning("expected one programme");
        return {};
    }
    return d.programmes.entries().first().second.first();
}

// A readable dump, for comparing whole results.
QString dump(const XmltvData &d) {
    // Both maps are written in iteration order, so two equal dumps also agree on the order of
    // channels, programmes and names. A missing description prints as "-".
    QString out;
    for (const auto &[id, list] : d.programmes) {
        out += id + u'\n';
        for (const Programme &p : list)
            out += QStringLiteral("  %1 %2 %3 [%4]\n").arg(p.start).arg(p.stop).arg(p.title, p.desc.value_or(u"-"_qs));
    }
    for (const auto &[name, id] : d.idsByName) out += name + u'=' + id + u'\n';
    return out;
}

// Each feed gets min(chunk, remaining) bytes, so 10 bytes by 3 arrive as 3, 3, 3 and 1. Cuts can
// fall inside a tag, a multi-byte UTF-8 sequence or the gzip stream, and finish() must still give
// the whole-document result.
XmltvData parseInChunks(const QByteArray &bytes, qsizetype chunk) {
    XmltvStreamParser p(kFrom, kTo);
    for (qsizetype i = 0; i < bytes.size(); i += chunk) p.feed(QByteArrayView(bytes).sliced(i, qMin(chunk, bytes.size() - i)));
    return p.finish();
}

} // namespace

class TestXmltv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Times are 12 or 14 ASCII digits with an optional ±hhmm offset, which may follow without a
    // blank. The offset is subtracted: 18:30 +0100 is 17:30 UTC, and 18:30 −0130 is 20:00 UTC. An
    // out-of-range month or day rolls forward instead of failing, so month 13 of 2024 is January
    // 2025.
    void time_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");  // -1: not a time
        QTest::newRow("offset plus one hour") << "20240301183000 +0100" << utc(2024, 3, 1, 17, 30);
        QTest::newRow("no seconds, no offset") << "202403011830" << utc(2024, 3, 1, 18, 30);
        QTest::newRow("zero offset equals none") << "20240301183000 +0000" << utc(2024, 3, 1, 18, 30);
        QTest::newRow("offset without blank") << "20240301183000-0130" << utc(2024, 3, 1, 20, 0);
        QTest::newRow("leading and trailing blanks, trailing text") << "  20240301183000 +0100 CET " << utc(2024, 3, 1, 17, 30);
        QTest::newRow("no-break space before") << QStringLiteral("\u00a020240301183000") << utc(2024, 3, 1, 18, 30);
        QTest::newRow("month 13 rolls over") << "20241301000000" << utc(2025, 1, 1, 0, 0);
        QTest::newRow("day 32 rolls over") << "20240132120000" << utc(2024, 2, 1, 12, 0);
        QTest::newRow("one seconds digit is ignored") << "2024030118305" << utc(2024, 3, 1, 18, 30);
        QTest::newRow("malformed offset is ignored") << "20240301183000 +01" << utc(2024, 3, 1, 18, 30);
        // Eight digits, the ISO form, empty text and non-ASCII digits all give no time.
        QTest::newRow("date alone") << "20240301" << qint64(-1);
        QTest::newRow("ISO form") << "2024-03-01T18:30:00" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("non-ASCII digits") << QStringLiteral("٢٠٢٤٠٣٠١١٨٣٠") << qint64(-1);
    }
    // The QString and byte overloads must agree on every row. value_or(-1) turns "no time" into
    // the −1 used in the table.
    void time() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const auto fromText = parseXmltvTime(QStringView(text));
        const auto fromBytes = parseXmltvTime(QByteArrayView(text.toUtf8()));
        QCOMPARE(fromText.value_or(-1), expected);
        QCOMPARE(fromBytes.value_or(-1), expected);
    }

    // The two gzip magic bytes alone are not treated as gzip; at least one more byte must follow.
    void gzipMagic_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("two magic bytes only") << QByteArray("\x1f\x8b", 2) << false;
        QTest::newRow("three bytes") << QByteArray("\x1f\x8b\x08", 3) << true;
        QTest::newRow("text") << QByteArray("<tv/>") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void gzipMagic() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, gzip);
        QCOMPARE(isGzip(bytes), gzip);
    }

    void twoMagicBytesAreText() {
        // Not gzip, so decoded as text (two malformed bytes) and read as a broken document.
        QCOMPARE(decodeXmltvBytes(QByteArray("\x1f\x8b", 2)), QStringLiteral("\u001f\ufffd"));
        // Treated as text, these two bytes are not a well-formed document, so the parse throws.
        QVERIFY_THROWS_EXCEPTION(XmltvError, parseXmltvBytesJob({QByteArray("\x1f\x8b", 2), kFrom, kTo}));
    }

    void sampleDocument() {
        const XmltvData d =
            parseXmltvBytesJob({test::fixture(QStringLiteral("xmltv"), u"sample.xml"_qs), kFrom, kTo});
        // The channel keys must come out in exactly this order.
        QCOMPARE(d.programmes.keys(), (QList<QString>{u"bbc.one.uk"_qs, u"arte.fr"_qs, u"unlisted.channel"_qs}));

        const ProgrammeList bbc = d.programmes.value(u"bbc.one.uk"_qs);
        QCOMPARE(bbc.size(), 3);
        // sorted by start; the programme at 19:00 +0100 is the earliest
        QCOMPARE(bbc[0].start, utc(2024, 3, 1, 18, 0));
        QCOMPARE(bbc[0].title, u"Untitled"_qs);  // title of blanks only
        QCOMPARE(bbc[0].desc, std::nullopt);     // description of blanks only
        QCOMPARE(bbc[1].title, u"Evening News"_qs);  // first title only
        QCOMPARE(bbc[1].desc, std::optional(u"Headlines & weather."_qs));
        QCOMPARE(bbc[2].title, u"Untitled"_qs);  // no title element at all
        QCOMPARE(bbc[2].stop, utc(2024, 3, 1, 22, 0));

        // entities, character references, CDATA and nested elements; the encoding declaration
        // (ISO-8859-1) is not followed: the bytes are UTF-8
        const ProgrammeList arte = d.programmes.value(u"arte.fr"_qs);
        QCOMPARE(arte.size(), 1);
        QCOMPARE(arte[0].title, QStringLiteral("Café <Crème> Brûlée"));
        QCOMPARE(arte[0].desc, std::optional(QStringLiteral("Émission spéciale")));

        QCOMPARE(d.programmes.value(u"unlisted.channel"_qs).size(), 1);

        // names trimmed and lower-cased; the first channel to claim a name keeps it
        QCOMPARE(d.idsByName.keys(),
                 (QList<QString>{u"bbc one"_qs, u"bbc1"_qs, u"bbc two"_qs, u"arte france & co"_qs}));
        QCOMPARE(d.idsByName.value(u"bbc one"_qs), u"bbc.one.uk"_qs);
        QCOMPARE(d.idsByName.value(u"bbc two"_qs), u"bbc.two.uk"_qs);
    }

    // Parsing already-decoded text must produce the same dump as parsing the raw bytes.
    void textInputGivesTheSame() {
        const QByteArray bytes = test::fixture(QStringLiteral("xmltv"), u"sample.xml"_qs);
        QCOMPARE(dump(parseXmltv(QString::fromUtf8(bytes), kFrom, kTo)), dump(parseXmltvBytesJob({bytes, kFrom, kTo})));
    }

    // Each of the two files is tried at chunk sizes 1, 2, 3, 7 and 64, giving ten rows. Size 1
    // feeds a single byte at a time.
    void chunkingDoesNotMatter_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("chunk");
        for (const char *f : {"sample.xml", "sample.xml.gz"}) {
            for (int c : {1, 2, 3, 7, 64}) QTest::addRow("%s by %d", f, c) << QString::fromLatin1(f) << c;
        }
    }
    void chunkingDoesNotMatter() {
        QFETCH(QString, file);
        QFETCH(int, chunk);
        const QByteArray bytes = test::fixture(QStringLiteral("xmltv"), file);
        const QString whole = dump(parseXmltvBytesJob({bytes, kFrom, kTo}));
        // The accented text must appear in the reference dump, so an empty or broken result on
        // both sides cannot pass as equal.
        QVERIFY(whole.contains(u"Brûlée"));
        QCOMPARE(dump(parseInChunks(bytes, chunk)), whole);
    }

    // The overlap is strict at both ends. A stop exactly at 1 March 00:00 is dropped, and so is a
    // start exactly at 2 March 00:00. "00:30 +0100" on 2 March is 23:30 UTC on 1 March, so that
    // row is kept. A missing or unreadable stop drops the programme.
    void window_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<bool>("kept");
        // window: 1 March 00:00 to 2 March 00:00 UTC
        QTest::newRow("stop at the window start") << QByteArray("20240229230000") << QByteArray("20240301000000") << false;
        QTest::newRow("start at the window end") << QByteArray("20240302000000") << QByteArray("20240302010000") << false;
        QTest::newRow("runs across the start") << QByteArray("20240229180000") << QByteArray("20240301010000") << true;
        QTest::newRow("runs across the end") << QByteArray("20240301233000") << QByteArray("20240302003000") << true;
        QTest::newRow("inside") << QByteArray("20240301120000") << QByteArray("20240301130000") << true;
        QTest::newRow("before") << QByteArray("20240228120000") << QByteArray("20240228130000") << false;
        QTest::newRow("offset moves it inside") << QByteArray("20240302003000 +0100") << QByteArray("20240302013000 +0100") << true;
        QTest::newRow("unreadable stop") << QByteArray("20240301120000") << QByteArray("soon") << false;
        QTest::newRow("missing stop") << QByteArray("20240301120000") << QByteArray() << false;
    }
    void window() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(bool, kept);
        QByteArray doc = "<tv><programme channel=\"c\" start=\"" + start + "\"";
        // A null stop leaves the attribute out entirely, which is how the missing-stop row differs
        // from the unreadable one.
        if (!stop.isNull()) doc += " stop=\"" + stop + "\"";
        doc += "><title>T</title></programme></tv>";
        const XmltvData d = parseXmltvBytesJob({doc, kFrom, kTo});
        QCOMPARE(d.programmes.size(), kept ? 1 : 0);
    }

    // After trimming, 300 characters is the most kept. Anything longer becomes 297 characters plus
    // "...", 300 in all. Blanks inside the text count and are kept: "abc" + 294 blanks + "..." is
    // 300. Blanks at either end are trimmed before measuring, so 5000 of them leave just "abc".
    void description_data() {
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("expected");  // "-" for none
        const QByteArray x300(300, 'x');
        QTest::newRow("exactly 300 kept whole") << "<desc>" + x300 + "</desc>" << QString(x300);
        QTest::newRow("301 cut to 297 and dots") << "<desc>" + x300 + "y</desc>" << QString(297, u'x') + u"...";
        QTest::newRow("300 with blanks around") << "<desc>\n   " + x300 + "   \n</desc>" << QString(x300);
        QTest::newRow("very long") << "<desc>" + QByteArray(50000, 'z') + "</desc>" << QString(297, u'z') + u"...";
        QTest::newRow("long run of blanks inside") << "<desc>abc" + QByteArray(5000, ' ') + "def</desc>"
                                                  << u"abc"_qs + QString(294, u' ') + u"...";
        QTest::newRow("long run of blanks at the end") << "<desc>abc" + QByteArray(5000, ' ') + "</desc>" << u"abc"_qs;
        QTest::newRow("long run of blanks at the start") << "<desc>" + QByteArray(5000, ' ') + "abc</desc>" << u"abc"_qs;
        QTest::newRow("empty") << QByteArray("<desc></desc>") << u"-"_qs;
        QTest::newRow("missing") << QByteArray("<title>T</title>") << u"-"_qs;
        QTest::newRow("first desc only") << QByteArray("<desc>one</desc><desc>two</desc>") << u"one"_qs;
        // Text pieces, nested element text, CDATA and references join into one string before
        // trimming, giving "abc&d".
        QTest::newRow("pieces of text joined") << QByteArray("<desc> a<i>b</i><![CDATA[c]]>&amp;&#100; </desc>")
                                               << u"abc&d"_qs;
        // The four-byte UTF-8 sequence after 296 letters takes two UTF-16 units, so a cut at 297
        // would split it. Instead it is dropped whole and "..." follows the 296 letters.
        QTest::newRow("a character is never split") << "<desc>" + QByteArray(296, 'a') + "\xF0\x9F\x98\x80" + x300 + "</desc>"
                                                    << QString(296, u'a') + u"...";
    }
    void description() {
        QFETCH(QByteArray, inner);
        QFETCH(QString, expected);
        const Programme p = onlyProgramme(parseXmltvBytesJob({oneProgramme(inner), kFrom, kTo}));
        // A missing description maps to "-" to match the table.
        QCOMPARE(p.desc.value_or(u"-"_qs), expected);
    }

    // Titles are trimmed, and blank or missing ones become "Untitled". Only a title directly under
    // the programme counts. Each malformed UTF-8 sequence becomes one U+FFFD. Unlike descriptions,
    // titles are not shortened: 1000 characters stay.
    void title_data() {
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks only") << QByteArray("<title> \t\n </title>") << u"Untitled"_qs;
        QTest::newRow("none") << QByteArray("<desc>d</desc>") << u"Untitled"_qs;
        QTest::newRow("trimmed") << QByteArray("<title>  News  </title>") << u"News"_qs;
        QTest::newRow("title of a nested element is not the programme's")
            << QByteArray("<x><title>Inner</title></x><title>Outer</title>") << u"Outer"_qs;
        QTest::newRow("malformed UTF-8 becomes replacement characters")
            << QByteArray("<title>a\xC3 b\xFF c\xE2\x82</title>") << QStringLiteral("a\ufffd b\ufffd c\ufffd");
        QTest::newRow("long title kept whole") << "<title>" + QByteArray(1000, 't') + "</title>" << QString(1000, u't');
    }
    void title() {
        QFETCH(QByteArray, inner);
        QFETCH(QString, expected);
        QCOMPARE(onlyProgramme(parseXmltvBytesJob({oneProgramme(inner), kFrom, kTo})).title, expected);
    }

    // Channel ids are lower-cased on both channels and programmes, so "news.de" and "NEWS.de" fill
    // one list, sorted by start. That puts "b" at 10:00 before "a" at 12:00. "NEWS" of Other
    // lower-cases to a name News.DE already holds, so the first channel keeps it.
    void channelIdsMeetInLowerCase() {
        const QByteArray doc =
            "<tv><channel id=\"News.DE\"><display-name>News</display-name></channel>"
            "<channel id=\"Other\"><display-name>NEWS</display-name><display-name></display-name></channel>"
            "<programme start=\"20240301120000\" stop=\"20240301130000\" channel=\"news.de\"><title>a</title></programme>"
            "<programme start=\"20240301100000\" stop=\"20240301110000\" channel=\"NEWS.de\"><title>b</title></programme>"
            "</tv>";
        const XmltvData d = parseXmltvBytesJob({doc, kFrom, kTo});
        QCOMPARE(d.programmes.keys(), QList<QString>{u"news.de"_qs});
        const ProgrammeList list = d.programmes.value(u"news.de"_qs);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].title, u"b"_qs);
        QCOMPARE(d.idsByName.value(u"news"_qs), u"news.de"_qs);
        QCOMPARE(d.idsByName.value(QString()), u"other"_qs);  // an empty name is entered like any other
        QVERIFY(d.idsByName.contains(QString()));
    }

    // Each row gives a substring the error text must contain. Any entity declaration is refused,
    // whether it expands internally or points outside. The damaged row flips bytes 20 to 59 of the
    // gzip fixture. Cutting the gzip short, even by just its last 4 bytes, reads as ending too
    // early, while bytes after the member read as damage. 5000 unclosed nested elements must end
    // in an XmltvError.
    void badInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray gz = test::fixture(QStringLiteral("xmltv"), u"sample.xml.gz"_qs);
        QByteArray damaged = gz;
        for (qsizetype i = 20; i < 60; ++i) damaged[i] = char(damaged[i] ^ 0x5A);
        QTest::newRow("mismatched tags") << QByteArray("<tv><programme></tv>") << u"not valid XML"_qs;
        QTest::newRow("unclosed document") << QByteArray("<tv><programme>") << u"not valid XML"_qs;
        QTest::newRow("empty body") << QByteArray() << u"not valid XML"_qs;
        QTest::newRow("undeclared entity") << QByteArray("<tv>&nbsp;</tv>") << u"not valid XML"_qs;
        QTest::newRow("billion laughs")
            << test::fixture(QStringLiteral("xmltv"), u"billion_laughs.xml"_qs) << u"declares entities"_qs;
        QTest::newRow("external entity")
            << test::fixture(QStringLiteral("xmltv"), u"external_entity.xml"_qs) << u"declares entities"_qs;
        QTest::newRow("truncated gzip") << gz.left(gz.size() / 2) << u"ends too early"_qs;
        QTest::newRow("gzip without its trailer") << gz.left(gz.size() - 4) << u"ends too early"_qs;
        QTest::newRow("damaged gzip") << damaged << u"damaged"_qs;
        QTest::newRow("garbage after the gzip member") << gz + "garbage" << u"damaged"_qs;
        QTest::newRow("very deep nesting") << QByteArray("<a>").repeated(5000) << u"not valid XML"_qs;
    }
    // A parse that returns normally fails the row. Only XmltvError is caught, so any other
    // exception escapes the test.
    void badInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            parseXmltvBytesJob({bytes, kFrom, kTo});
            QFAIL("no error");
        } catch (const XmltvError &e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
    }

    void gzipBombStopsAtTheCap() {
        // The third argument caps the unpacked text at 8 << 20 bytes, the 8 MB named in the
        // message.
        XmltvStreamParser p(kFrom, kTo, 8 << 20);
        try {
            p.feed(test::fixture(QStringLiteral("xmltv"), u"bomb.xml.gz"_qs));
            p.finish();
            QFAIL("no error");
        } catch (const XmltvError &e) {
            QCOMPARE(e.text(), u"The guide is larger than 8 MB once unpacked."_qs);
        }
        // Even on failure, the text already produced must not exceed the cap.
        QVERIFY(p.textBytes() <= 8 << 20);
        // After the cap is hit, the parser keeps throwing on further input.
        QVERIFY_THROWS_EXCEPTION(XmltvError, p.feed("more"));  // stays failed
    }

    void multiMemberGzip() {
        // Two gzip members one after the other read as one text.
        const QByteArray part1 = QByteArray::fromBase64("H4sIAAAAAAACA7MpKbMDAFKbRXAEAAAA");  // "<tv>"
        const QByteArray part2 = QByteArray::fromBase64("H4sIAAAAAAACA7PRLymzAwClHl6xBQAAAA==");  // "</tv>"
        QCOMPARE(decodeXmltvBytes(part1 + part2), u"<tv></tv>"_qs);
        // Two members holding only an empty root give no programmes and no names.
        QVERIFY(parseXmltvBytesJob({part1 + part2, kFrom, kTo}).isEmpty());
    }

    // Gzip input decodes to exactly the plain file's text. With a 1 << 20 cap, the bomb throws
    // instead.
    void decodeGzip() {
        QCOMPARE(decodeXmltvBytes(test::fixture(QStringLiteral("xmltv"), u"sample.xml.gz"_qs)),
                 QString::fromUtf8(test::fixture(QStringLiteral("xmltv"), u"sample.xml"_qs)));
        QVERIFY_THROWS_EXCEPTION(
            XmltvError, decodeXmltvBytes(test::fixture(QStringLiteral("xmltv"), u"bomb.xml.gz"_qs), 1 << 20));
    }

    // Merging nothing gives empty data, and merging one guide changes nothing.
    void merge() {
        const XmltvData a =
            parseXmltvBytesJob({test::fixture(QStringLiteral("xmltv"), u"sample.xml"_qs), kFrom, kTo});
        const XmltvData b = parseXmltvBytesJob(
            {"<tv><channel id=\"z\"><display-name>BBC One</display-name><display-name>Zed</display-name></channel>"
             "<programme start=\"20240301050000\" stop=\"20240301060000\" channel=\"bbc.one.uk\"><title>Early</title></programme>"
             "<programme start=\"20240301050000\" stop=\"20240301060000\" channel=\"z\"><title>Z</title></programme></tv>",
             kFrom, kTo});
        QVERIFY(mergeXmltv({}).isEmpty());
        QCOMPARE(dump(mergeXmltv({a})), dump(a));

        // Merging a guide with itself keeps duplicates: 3 programmes become 6. They stay ordered
        // by start.
        const XmltvData twice = mergeXmltv({a, a});
        const ProgrammeList bbc = twice.programmes.value(u"bbc.one.uk"_qs);
        QCOMPARE(bbc.size(), 6);
        for (qsizetype i = 1; i < bbc.size(); ++i) QVERIFY(bbc[i - 1].start <= bbc[i].start);

        // b's new channel "z" comes after a's channels. Its 05:00 programme for bbc.one.uk sorts
        // first. b's "BBC One" name loses to a's entry, while its new name "zed" is added.
        const XmltvData ab = mergeXmltv({a, b});
        QCOMPARE(ab.programmes.keys().last(), u"z"_qs);
        QCOMPARE(ab.programmes.value(u"bbc.one.uk"_qs).first().title, u"Early"_qs);
        QCOMPARE(ab.idsByName.value(u"bbc one"_qs), u"bbc.one.uk"_qs);  // the first guide keeps the name
        QCOMPARE(ab.idsByName.value(u"zed"_qs), u"z"_qs);
    }

    // --- downloading

    void fetchStreamsTheGuide_data() {
        // All three ways of serving the guide must yield the same dump as parsing the plain file
        // directly. Two rows trickle the body in small pieces, and one has the server gzip a plain
        // file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("contentEncoding");
        QTest::newRow("plain, in small pieces") << u"sample.xml"_qs << false;
        QTest::newRow("gzip file, in small pieces") << u"sample.xml.gz"_qs << false;
        QTest::newRow("gzip content encoding") << u"sample.xml"_qs << true;
    }
    void fetchStreamsTheGuide() {
        QFETCH(QString, file);
        QFETCH(bool, contentEncoding);
        test::LoopbackServer server;
        test::Reply reply =
            test::Reply::bytes(test::fixture(QStringLiteral("xmltv"), file), "application/xml");
        // The body is trickled only when it is not content-encoded.
        if (contentEncoding) reply.gzipped();
        else reply.trickle(97, std::chrono::milliseconds(1));
        server.route(u"/epg.xml"_qs, reply);
        Headers h;
        h.set(u"User-Agent"_qs, u"KV/1"_qs);
        const XmltvData d = waitTask(fetchXmltv(appHttp(), server.url(u"/epg.xml"_qs), h, kFrom, kTo));
        QCOMPARE(dump(d), dump(parseXmltvBytesJob(
                              {test::fixture(QStringLiteral("xmltv"), u"sample.xml"_qs), kFrom, kTo})));
        QCOMPARE(server.lastRequest().header("User-Agent"), QByteArray("KV/1"));
    }

    void fetchLargeGuideInBatches() {
        // Several batches of the worker, and a reader that keeps only the window.
        QByteArray doc = "<tv>";
        for (int i = 0; i < 30000; ++i) {
            const int day = 1 + i % 3;  // 1, 2 or 3 March; only the 1st is inside the window
            doc += "<programme start=\"2024030" + QByteArray::number(day) + "120000\" stop=\"2024030" +
                   QByteArray::number(day) + "130000\" channel=\"c" + QByteArray::number(i % 50) +
                   "\"><title>Programme " + QByteArray::number(i) + "</title><desc>" + QByteArray(60, 'd') + "</desc></programme>\n";
        }
        doc += "</tv>";
        QVERIFY(doc.size() > 3 << 20);
        test::LoopbackServer server;
        server.route(u"/big.xml"_qs, test::Reply::bytes(doc, "text/xml").asChunked());
        const XmltvData d = waitTask(fetchXmltv(appHttp(), server.url(u"/big.xml"_qs), {}, kFrom, kTo));
        qsizetype n = 0;
        for (const auto &e : d.programmes) n += e.second.size();
        QCOMPARE(n, 10000);
        QCOMPARE(d.programmes.size(), 50);
    }

    // An HTTP 404 fails with an AppError carrying the status, not an XmltvError. A body that
    // arrives but cannot be read fails with XmltvError, as does a gzip file cut to its first 300
    // bytes.
    void fetchFailures() {
        test::LoopbackServer server;
        server.route(u"/missing.xml"_qs, test::Reply::status(404));
        server.route(u"/broken.xml"_qs, test::Reply::bytes("<tv><programme></tv>", "text/xml"));
        server.route(
            u"/cut.xml.gz"_qs,
            test::Reply::bytes(test::fixture(QStringLiteral("xmltv"), u"sample.xml.gz"_qs).left(300)));
        QCOMPARE(test::failure<AppError>(fetchXmltv(appHttp(), server.url(u"/missing.xml"_qs), {}, kFrom, kTo)).text(),
                 u"Guide returned 404"_qs);
        QVERIFY(test::failure<XmltvError>(fetchXmltv(appHttp(), server.url(u"/broken.xml"_qs), {}, kFrom, kTo))
                    .text().contains(u"not valid XML"));
        QVERIFY(test::failure<XmltvError>(fetchXmltv(appHttp(), server.url(u"/cut.xml.gz"_qs), {}, kFrom, kTo))
                    .text().contains(u"ends too early"));
    }

    // Every seed of the fuzz target and every input that once broke the reader goes through the
    // same entry point again.
    void fuzzCorpus() {
        int files = 0;
        for (const char *dir : {"/../../fuzz/corpus/xmltv", "/../../fuzz/crashes/xmltv"}) {
            const QDir d(QStringLiteral(KV_FIXTURES_DIR) + QLatin1String(dir));
            for (const QFileInfo &fi : d.entryInfoList(QDir::Files)) {
                QFile f(fi.filePath());
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                // Each file goes through the fuzz entry point. A crash or an escaping exception
                // fails the run, while ordinary parse errors raise no check here.
                kvFuzzXmltv(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
                ++files;
            }
        }
        // Requiring at least one file stops a wrong corpus path from passing with nothing read.
        QVERIFY(files > 0);
    }
};

QTEST_GUILESS_MAIN(TestXmltv)
#include "tst_xmltv.moc"
