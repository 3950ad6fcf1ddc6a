// The playlist parser and the merge of several playlists.
#include "../fuzz/m3u_target.h"
#include "sources/m3u_parser.h"
#include "support/fuzz_corpus.h"
#include "support/items.h"
#include "support/factories.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace kv;
using kv::test::names;

namespace {
// Category ids in list order, so a comparison checks both which categories exist and the order
// they are listed in.
QStringList ids(const CategoryList &l) {
    QStringList out;
    for (const auto &c : l) out << c.id;
    return out;
}

// Every field of a catalogue, one line per item or category, to compare two parses.
QStringList describe(const Catalog &c) {
    QStringList out;
    auto opt = [](const auto &v) { return v ? u'=' + QString(*v) : u"<none>"_qs; };
    // Addresses and posters are compared as hex of their UTF-8 bytes, so a replacement character
    // or a byte lost at a cut shows up even where the text would print alike.
    auto bytes = [](const OptText &t) {
        return t ? u'=' + QString::fromLatin1(t.utf8().toByteArray().toHex()) : u"<none>"_qs;
    };
    // A marker line before each category list, and before each item list below, means an entry
    // that lands in the wrong list changes the output, not only its order.
    for (const CategoryList *l : {&c.liveCategories, &c.movieCategories, &c.seriesCategories}) {
        out << u"categories"_qs;
        for (const Category &cat : *l) out << cat.id + u'|' + cat.name;
    }
    for (const ItemList *l : {&c.live, &c.movies, &c.series}) {
        out << u"items"_qs;
        for (const MediaItemPtr &i : *l) {
            QStringList h;
            if (i->hdr)
                for (const auto &[k, v] : *i->hdr) h << k + u':' + v;
            // Each item becomes one line of all its fields, including the headers, the archive
            // number and key(), so any field that differs between two parses fails the comparison.
            out << QStringList{i->id, i->name, kindName(i->kind), bytes(i->url), bytes(i->poster), i->cat,
                               opt(i->rating), opt(i->plot), opt(i->epg),
                               i->hdr ? u"hdr=" + h.join(u';') : u"<none>"_qs, QString::number(i->arch),
                               opt(i->src), i->key()}
                       .join(u'|');
        }
    }
    out << u"guide"_qs + opt(c.guideUrl);
    return out;
}

// A playlist with every construct the parser knows: byte-order mark, headers (a later one
// replacing the guide address, one without), #EXTGRP and #KODIPROP lines, header options before
// and after their #EXTINF, blank and white-space lines, CR LF and Unicode blanks, entries without a
// title (numbered by position), an #EXTINF without an address, an address without an #EXTINF,
// lower-case directives, films and series, groups first seen by films, broken quotes and bytes
// that are not UTF-8.
QByteArray everyConstruct(int copies) {
    // The header starts with a byte-order mark and carries two addresses in url-tvg; by the
    // headerGuideAddress rows only the part before the first comma, trimmed, becomes the guide
    // address.
    QByteArray out = "\xef\xbb\xbf#EXTM3U url-tvg=\"http://g/1.xml, http://g/2.xml\" x-tvg-url=\"http://g/x\"\r\n";
    for (int i = 0; i < copies; ++i) {
        const QByteArray n = QByteArray::number(i);
        // tvg-name holds a comma inside quotes, so the title must be found after the first
        // unquoted comma; the group name is padded with spaces.
        out += "#EXTINF:-1 tvg-id=\"a" + n + "\" tvg-name=\"A, " + n + "\" tvg-logo=\"http://l/" + n +
               ".png\" group-title=\" News \",Alpha " + n + "\r\n";
        out += "#EXTGRP:Ignored group\r\n#KODIPROP:inputstream.adaptive.license_type=widevine\r\n";
        // i % 3 repeats the same user-agent value across entries, so equal values in different
        // entries are exercised.
        out += "#EXTVLCOPT:http-user-agent=Agent/" + QByteArray::number(i % 3) + "\r\n";
        out += "http://live.test/" + n + ".ts\r\n";
        out += "\n   \n\t\r\n";
        // Coming before the next #EXTINF, this option belongs to the film entry that follows, not
        // to the channel above it.
        out += "#EXTVLCOPT:http-referrer=http://ref/" + n + "\n"; // before its #EXTINF
        // A blank title after the comma, and an empty tvg-logo, which by parsesAFullPlaylist stays
        // a present, empty poster.
        out += "#EXTINF:-1 group-title=\"Films " + QByteArray::number(i % 4) + "\" tvg-logo=\"\",   \n";
        out += "#EXTVLCOPT:HTTP-Origin = http://o/ \n";
        out += "http://vod.test/movie/u/p/" + n + ".mp4\n";
        // Neither #EXTINF here is followed by an address, each is directly followed by another
        // #EXTINF, so both must vanish without shifting the entries after them.
        out += "#EXTINF:-1 tvg-name=\"\",\n#EXTINF:-1 group-title=\"News\",Broken " + n + "\n"; // no address
        out += "#EXTINF:-1,\xc2\xa0Uno \xe3\x80\x80\n\xe2\x80\x83http://live.test/u" + n + "\xc2\xa0\n";
        // An address with no #EXTINF before it still forms an entry, with an empty name per the
        // "no header, no EXTINF" row.
        out += "http://live.test/orphan" + n + "\n";
        out += "#extinf:-1,lower case is a comment\n";
        // A live address under a group name that films have already used in this copy, so the same
        // group turns up among films first and among channels later.
        out += "#EXTINF:-1 group-title=\"Films " + QByteArray::number(i % 4) + "\",Live in a film group\n";
        out += "http://live.test/f" + n + "\n";
        // The quote never closes, so the comma after "open" sits inside it and no title is found;
        // the address line is indented and has a /series/ path.
        out += "#EXTINF:-1 tvg-name=\"open,Title\n  http://vod.test/series/s/" + n + ".mkv\n";
        // Group, title and address each hold bytes that are not valid UTF-8;
        // hostileInputNeverFails shows they become replacement characters with the entry intact.
        out += "#EXTINF:-1 group-title=\"G\xff\xfe\",Na\xc3\x28me\xe2\x82\nhttp://x/\xf0\x9f\n";
        // With 12 copies, two copies add a later header with an address, which replaces the guide
        // address, and two add one without, which leaves it as it was.
        if (i % 5 == 2) out += "#EXTM3U url-tvg=\"http://g/" + n + ".xml\"\n";
        if (i % 5 == 3) out += "#EXTM3U\n";
        out += "#EXTINF:-1 group-title=\"Kids " + QByteArray::number(i % 7) + "\",\n";
        // The last address of each copy ends in LF or CR LF by turns.
        out += "http://live.test/k" + n;
        out += i % 2 ? "\r\n" : "\n";
    }
    // The text ends on an option and an #EXTINF without address or final line break, which must
    // leave no entry behind.
    out += "#EXTVLCOPT:http-user-agent=Trailing\n#EXTINF:-1,Last without address";
    return out;
}
} // namespace

class TestM3u : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesAFullPlaylist() {
        // The expectations show ids are running positions counted over channels and films
        // together: the first channel is 0, the first film 1, the second channel 2.
        const CatalogPtr c = m3uParseJob(test::fixture(QStringLiteral("m3u"), "basic.m3u"));
        QCOMPARE(c->guideUrl.value(), QStringLiteral("http://guide.test/a.xml.gz"));
        QCOMPARE(names(c->live), QStringList({"BBC One HD", "Channel 3", ""}));
        QCOMPARE(names(c->movies), QStringList({"Some Film (2020)", "Show S01E01"}));
        QVERIFY(c->series.isEmpty() && c->seriesCategories.isEmpty());

        const MediaItem &bbc = *c->live[0];
        QCOMPARE(bbc.id, QStringLiteral("0"));
        QCOMPARE(bbc.url.value(), QStringLiteral("http://live.test/1.ts"));
        QCOMPARE(bbc.cat, QStringLiteral("News"));
        QCOMPARE(bbc.epg.value(), QStringLiteral("bbc1.uk"));
        // An empty tvg-logo gives a present, empty poster rather than none.
        QCOMPARE(bbc.poster.value(), QString()); // present but empty stays empty
        QCOMPARE(bbc.hdr->value(QStringLiteral("User-Agent")).value(), QStringLiteral("Kestrel/1.0"));
        QCOMPARE(bbc.arch, 0);
        QVERIFY(!bbc.rating && !bbc.plot && !bbc.src);

        const MediaItem &film = *c->movies[0];
        QCOMPARE(film.id, QStringLiteral("1"));
        QCOMPARE(film.kind, MediaKind::movie);
        QVERIFY(!film.hdr);
        QVERIFY(!film.epg);
        // A /series/ address is still filed as a movie, which is why series and seriesCategories
        // stay empty.
        QCOMPARE(c->movies[1]->kind, MediaKind::movie); // /series/ is a film too
        QCOMPARE(c->live[1]->id, QStringLiteral("2"));
        QCOMPARE(c->live[2]->cat, QStringLiteral("Other"));

        QCOMPARE(ids(c->liveCategories), QStringList({"News", "Other"}));
        QCOMPARE(ids(c->movieCategories), QStringList({"Films", "Other"}));
    }

    void entries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("comma inside quoted attribute")
            << "#EXTINF:-1 tvg-name=\"A, B\",Real Title\nhttp://x/1" << QStringList{"Real Title"};
        // A blank title and no tvg-name give "Channel" plus the entry's running number, counted
        // from 1.
        QTest::newRow("blank title, no tvg-name") << "#EXTINF:-1,   \nhttp://x/1" << QStringList{"Channel 1"};
        // An empty tvg-name is used as it is: the name stays empty instead of falling back to a
        // number.
        QTest::newRow("blank title, empty tvg-name") << "#EXTINF:-1 tvg-name=\"\",\nhttp://x/1" << QStringList{""};
        QTest::newRow("no comma, tvg-name") << "#EXTINF:-1 tvg-name=\"Named\"\nhttp://x/1" << QStringList{"Named"};
        // When an attribute repeats, the last one counts.
        QTest::newRow("later attribute wins") << "#EXTINF:-1 tvg-name=\"a\" tvg-name=\"b\"\nhttp://x/1" << QStringList{"b"};
        // The fallback number counts every entry, films included: the film is entry 1, so the
        // blank channel is Channel 2; only live items are compared, so the film itself is not
        // listed.
        QTest::newRow("running number counts films") << "#EXTINF:-1,F\nhttp://x/movie/1\n#EXTINF:-1,\nhttp://x/2"
                                                     << QStringList{"Channel 2"};
        QTest::newRow("no header, no EXTINF") << "http://x/1\nhttp://x/2" << QStringList{"", ""};
        // Lower-case #extinf is ignored, so the address stands alone and gets an empty name.
        QTest::newRow("lower-case directive is a comment") << "#extinf:-1,Lower\nhttp://x/1" << QStringList{""};
        // With the quote never closed there is neither a usable tvg-name nor a title comma, so the
        // numbered fallback applies.
        QTest::newRow("unterminated quote") << "#EXTINF:-1 tvg-name=\"open,Title\nhttp://x/1" << QStringList{"Channel 1"};
        QTest::newRow("CR LF and unicode blanks") << "#EXTINF:-1,\u00a0Uno\u3000\r\n\u2003http://x/1\u00a0\r\n"
                                                  << QStringList{"Uno"};
    }
    void entries() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        // Only the live list is compared; ::names reaches the helper from kv::test, which the
        // local QStringList names hides.
        QCOMPARE(::names(parseM3u(text).live), names);
    }

    void headerGuideAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("guide"); // "<none>" for none
        QTest::newRow("x-tvg-url") << "#EXTM3U x-tvg-url=\"http://g/1\"" << "http://g/1";
        // A present url-tvg wins over x-tvg-url even when it is empty, so there is no guide
        // address.
        QTest::newRow("empty url-tvg does not fall back") << "#EXTM3U url-tvg=\"\" x-tvg-url=\"http://g/1\"" << "<none>";
        QTest::newRow("cut at comma and trimmed") << "#EXTM3U url-tvg=\" http://g/1 ,http://g/2\"" << "http://g/1";
        QTest::newRow("later usable header replaces") << "#EXTM3U url-tvg=\"http://g/1\"\n#EXTM3U url-tvg=\"http://g/2\""
                                                     << "http://g/2";
        QTest::newRow("later header without address keeps") << "#EXTM3U url-tvg=\"http://g/1\"\n#EXTM3U" << "http://g/1";
        QTest::newRow("no header") << "#EXTINF:-1,A\nhttp://x/1" << "<none>";
    }
    void headerGuideAddress() {
        QFETCH(QString, text);
        QFETCH(QString, guide);
        QCOMPARE(parseM3u(text).guideUrl.value_or(QStringLiteral("<none>")), guide);
    }

    void vlcOptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("headers"); // "Name=value;..." of the first item, then "|" and the second's
        // The option before the first #EXTINF reaches only that entry; the second has no headers,
        // hence the empty part after "|".
        QTest::newRow("before EXTINF, only that entry")
            << "#EXTVLCOPT:http-user-agent=UA\n#EXTINF:-1,A\nhttp://x/1\n#EXTINF:-1,B\nhttp://x/2" << "User-Agent=UA|";
        // referrer and referer both become Referer, option names match in any case, and spaces
        // around name and value are dropped.
        QTest::newRow("both spellings of referrer")
            << "#EXTINF:-1,A\n#EXTVLCOPT:http-referrer=r1\n#EXTVLCOPT: HTTP-Origin = o \nhttp://x/1\n"
               "#EXTVLCOPT:http-referer=r2\nhttp://x/2"
            << "Referer=r1;Origin=o|Referer=r2";
        // Unknown options, empty values and options without '=' add nothing.
        QTest::newRow("unknown and empty options ignored")
            << "#EXTINF:-1,A\n#EXTVLCOPT:network-caching=1000\n#EXTVLCOPT:http-origin=\n#EXTVLCOPT:noequals\nhttp://x/1"
            << "|";
        // A value holding a control character is refused whole, and the entry keeps its other,
        // valid header.
        QTest::newRow("control characters would inject headers")
            << "#EXTINF:-1,A\n#EXTVLCOPT:http-user-agent=UA\rX-Evil: 1\n#EXTVLCOPT:http-referrer=ok\nhttp://x/1"
            << "Referer=ok|";
        QTest::newRow("one value for several options and entries, any case")
            << "#EXTVLCOPT:http-user-agent=V\n#EXTVLCOPT:http-origin=V\nhttp://x/1\n#EXTVLCOPT:HTTP-USER-AGENT=V\nhttp://x/2"
            << "User-Agent=V;Origin=V|User-Agent=V";
        // The value with a control character is refused each time it appears and for each option
        // it is given to; only the clean Origin reaches the second entry.
        QTest::newRow("a refused value stays refused when repeated")
            << "#EXTVLCOPT:http-user-agent=U\u0001A\nhttp://x/1\n#EXTVLCOPT:http-user-agent=U\u0001A\n"
               "#EXTVLCOPT:http-referrer=U\u0001A\n#EXTVLCOPT:http-origin=o\nhttp://x/2"
            << "|Origin=o";
    }
    void vlcOptions() {
        QFETCH(QString, text);
        QFETCH(QString, headers);
        const Catalog c = parseM3u(text);
        QStringList parts;
        // Always two parts, even with fewer items, so an empty side of "|" stands for an item
        // without headers or no item at all.
        for (qsizetype i = 0; i < 2; ++i) {
            QStringList h;
            if (i < c.live.size() && c.live[i]->hdr)
                for (const auto &[k, v] : *c.live[i]->hdr) h << k + u'=' + v;
            parts << h.join(u';');
        }
        QCOMPARE(parts.join(u'|'), headers);
    }

    void hostileInputNeverFails() {
        // A fixed seed gives the same megabyte of random bytes on every run, so a failure can be
        // repeated.
        QRandomGenerator rng(1234);
        QByteArray junk(1 << 20, '\0');
        for (char &c : junk) c = char(rng.bounded(256));
        const CatalogPtr a = m3uParseJob(junk);
        QVERIFY(a->live.size() + a->movies.size() >= 0);

        // One 50 MB line without a break.
        QByteArray longLine = "#EXTINF:-1 tvg-name=\"" + QByteArray(50 << 20, 'x');
        // 50 MiB after an unclosed quote, with no line break and no address, yields no entry.
        QVERIFY(m3uParseJob(longLine)->isEmpty());
        QByteArray longAddress = "#EXTINF:-1,Big\n" + QByteArray(50 << 20, 'y');
        // An address of 50 MiB on its own line is still taken as one channel.
        QCOMPARE(m3uParseJob(longAddress)->live.size(), 1);

        // Malformed UTF-8 becomes replacement characters, the structure survives.
        const QByteArray bad = "#EXTINF:-1 group-title=\"G\xff\xfe\",Na\xc3\x28me\xe2\x82\nhttp://x/\xf0\x9f\n";
        const CatalogPtr b = m3uParseJob(bad);
        QCOMPARE(b->live.size(), 1);
        QVERIFY(b->live[0]->name.contains(QChar(0xFFFD)));
        QVERIFY(b->live[0]->name.startsWith(u"Na"));
        QVERIFY(b->live[0]->cat.startsWith(u'G'));

        // An empty text, and a header plus an #EXTINF with nothing after it, both give an empty
        // catalogue.
        QVERIFY(parseM3u(QString()).isEmpty());
        QVERIFY(parseM3u(QStringLiteral("#EXTM3U\n#EXTINF:-1,Nothing follows")).isEmpty());
    }

    void titleCommaSkipsQuotes() {
        // Index 18 is the comma after the closing quote; the comma at 15 lies inside the quotes
        // and is skipped. With no comma outside quotes the result is -1.
        QCOMPARE(titleComma(u"#EXTINF:-1 a=\"x,y\",T"), 18);
        QCOMPARE(titleComma(u"#EXTINF:-1 a=\"x,y\""), -1);
    }

    void mergeKeepsFirstCopyAndPositions() {
        // The first playlist has no header, so the merged guide address can only come from the
        // third.
        auto one = m3uParseJob("#EXTINF:-1 group-title=\"A\",One\nhttp://s/1\n#EXTINF:-1 group-title=\"F\",Film\nhttp://s/movie/1\n");
        auto two = m3uParseJob("#EXTM3U url-tvg=\"http://g/2\"\n#EXTINF:-1 group-title=\"A\",Dup\nhttp://s/1\n"
                               "#EXTINF:-1 group-title=\"B\",Two\nhttp://s/2\n#EXTINF:-1 group-title=\"C\",NoUse\nhttp://s/movie/1\n");
        // A failed playlist holds its place as an empty catalogue.
        const Catalog m = mergeCatalogs({one, emptyCatalog(), two});
        QCOMPARE(names(m.live), QStringList({"One", "Two"}));
        // Merged ids are the playlist's index, a dash, then the item's own id: "2-1" is item 1 of
        // playlist 2.
        QCOMPARE(m.live[0]->id, QStringLiteral("0-0"));
        QCOMPARE(m.live[1]->id, QStringLiteral("2-1"));
        QCOMPARE(names(m.movies), QStringList({"Film"}));
        QCOMPARE(ids(m.liveCategories), QStringList({"A", "B"}));
        // Category C is absent: its only item, NoUse, was dropped as a duplicate.
        QCOMPARE(ids(m.movieCategories), QStringList({"F"}));
        QCOMPARE(m.guideUrl.value(), QStringLiteral("http://g/2"));

        // Items without an address are told apart by position and id.
        Catalog noUrl;
        MediaItem a;
        a.id = QStringLiteral("0");
        a.name = QStringLiteral("A");
        noUrl.live = ItemList({makeItem(std::move(a))});
        auto p = makeCatalog(std::move(noUrl));
        // Merging one catalogue with itself keeps both copies of an item that has no address.
        QCOMPARE(mergeCatalogs({p, p}).live.size(), 2);
    }

    // The parse on several threads gives exactly what the parse on one gives, wherever the text is
    // cut: state that crosses entries (header options before an #EXTINF, an #EXTINF without an
    // address, the running number, the groups' first appearance, the guide address) stays as it is.
    void parallelParseEqualsSingle_data() {
        QTest::addColumn<int>("step"); // cut every step bytes; 0: at every single byte, one cut at a time
        QTest::newRow("one cut at each byte") << 0;
        QTest::newRow("cuts at every byte") << 1;
        QTest::newRow("cuts every 7 bytes") << 7;
        QTest::newRow("cuts every 97 bytes") << 97;
        QTest::newRow("cuts every 401 bytes") << 401;
    }
    void parallelParseEqualsSingle() {
        QFETCH(int, step);
        const QByteArray text = everyConstruct(12);
        const QStringList single = describe(parseM3uUtf8(text));
        // Makes sure everyConstruct produced enough lines for the cuts to fall in many different
        // places.
        QVERIFY(single.size() > 100);
        if (step == 0) {
            // at runs up to text.size() inclusive, so cuts giving an empty first or last part are
            // tried too, as are cuts inside multi-byte characters and CR LF pairs.
            for (qsizetype at = 0; at <= text.size(); ++at) {
                const QStringList parallel = describe(parseM3uUtf8Parallel(text, {at}));
                if (parallel != single) QFAIL(qPrintable(u"differs when cut at "_qs + QString::number(at)));
            }
            return;
        }
        QList<qsizetype> cuts;
        // Cuts at step, 2·step and so on below the size; with step 1 every byte boundary is a cut
        // at once.
        for (qsizetype at = step; at < text.size(); at += step) cuts.append(at);
        QCOMPARE(describe(parseM3uUtf8Parallel(text, cuts)), single);
        // Halving the text ends it mid-copy, and the cuts made for the full length run past its
        // end, so those cuts must not change the result either.
        QCOMPARE(describe(parseM3uUtf8Parallel(text.first(text.size() / 2), cuts)),
                 describe(parseM3uUtf8(text.first(text.size() / 2))));
    }

    // A large playlist (a saved library read at start) goes the threaded way, to the same result.
    void largePlaylistParsedOnThreadsIsTheSame() {
        // perCopy is an average, since the numbers written into each copy grow longer; the 10
        // extra copies keep the text at or above kM3uParallelFrom.
        const qsizetype perCopy = everyConstruct(100).size() / 100;
        const QByteArray text = everyConstruct(int(kM3uParallelFrom / perCopy) + 10);
        QVERIFY(text.size() >= kM3uParallelFrom);
        const CatalogPtr job = m3uParseJob(text);
        QCOMPARE(describe(*job), describe(parseM3uUtf8(text)));
        // Called with no cut list, the parallel parse must still match.
        QCOMPARE(describe(parseM3uUtf8Parallel(text)), describe(*job));
    }

    // Every seed of the fuzz target (deep nesting, huge numbers, CR-only lines...) and every input
    // that once broke it goes through the same entry point again.
    void fuzzCorpus() { QVERIFY(kv::test::replayFuzzCorpus(QStringLiteral("m3u"), kvFuzzM3u) > 0); }
};

QTEST_GUILESS_MAIN(TestM3u)
#include "tst_m3u.moc"
