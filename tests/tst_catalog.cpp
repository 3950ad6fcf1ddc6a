// The catalogue value types, combining sources and channel edits.
#include "models/media.h"
#include "models/profile.h"
#include "sources/channel_edits.h"
#include "sources/combine_sources.h"
#include "support/items.h"
#include "util/error.h"

#include <QtTest>

using namespace kv;
using kv::test::names;

namespace {
// Shorthand for turning JSON text into a Json value, so the test bodies read as literals.
Json parse(const char *text) { return Json::parse(text); }

// Builds a shared item whose url is derived from its id, so every item made here has a distinct
// url; setting src marks the item as coming from the named extra source.
MediaItemPtr item(const QString &id, const QString &name, MediaKind kind = MediaKind::live, const QString &cat = {},
                  std::optional<QString> src = std::nullopt) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = kind;
    m.cat = cat;
    m.url = QStringLiteral("http://example.test/") + id;
    m.src = src;
    return makeItem(std::move(m));
}
} // namespace

class TestCatalog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The dumped text is compared whole, so key order is checked too. Unset url, poster, rating,
    // plot and epg are written as null and cat as "", while hdr, arch and src are left out.
    void itemJsonWritesByRule() {
        MediaItem m;
        m.id = QStringLiteral("7");
        m.name = QStringLiteral("News");
        m.kind = MediaKind::live;
        // An empty header set is left out of the output in the same way as no headers at all.
        m.hdr = Headers();
        const Json j = m.toJson();
        QCOMPARE(QString::fromStdString(j.dump()),
                 QStringLiteral(R"({"id":"7","name":"News","kind":"live","url":null,"poster":null,"cat":"",)"
                                R"("rating":null,"plot":null,"epg":null})"));

        // Once a header, an archive length and a source are set, each of them appears under its
        // own key.
        Headers h;
        h.set(QStringLiteral("Referer"), QStringLiteral("http://a/"));
        m.hdr = h;
        m.arch = 3;
        m.src = QStringLiteral("Backup");
        const Json k = m.toJson();
        QCOMPARE(k["hdr"]["Referer"].get<std::string>(), std::string("http://a/"));
        QCOMPARE(k["arch"].get<int>(), 3);
        QCOMPARE(k["src"].get<std::string>(), std::string("Backup"));
    }

    // Reading is lenient in several ways: the fractional arch 2.9 is cut to 2, the numeric header
    // value 1 becomes the text "1", a missing cat becomes empty, a string rating is kept as text
    // and a missing url stays unset.
    void itemJsonReadsLeniently() {
        const MediaItem m = MediaItem::fromJson(
            parse(R"({"id":"1","name":"A","kind":"movie","arch":2.9,"hdr":{"X-Num":1,"Referer":"r"},"rating":"7.0"})"));
        QCOMPARE(m.arch, 2);
        QCOMPARE(m.hdr->value(QStringLiteral("X-Num")).value(), QStringLiteral("1"));
        QCOMPARE(m.cat, QString());
        QCOMPARE(m.rating.value(), QStringLiteral("7.0"));
        QVERIFY(!m.url);
        // A round trip gives the same object back.
        QCOMPARE(MediaItem::fromJson(m.toJson()).toJson().dump(), m.toJson().dump());
    }

    // Days of archive beyond the field's range saturate; below zero there is none.
    void itemArchiveSaturates_data() {
        QTest::addColumn<QString>("arch");
        QTest::addColumn<int>("days");
        QTest::newRow("1e300") << "1e300" << INT_MAX;
        QTest::newRow("beyond int64") << "18446744073709551615" << INT_MAX;
        QTest::newRow("beyond int") << "4294967298" << INT_MAX;
        QTest::newRow("-1e300") << "-1e300" << 0;
        QTest::newRow("negative") << "-4294967295" << 0;
        QTest::newRow("ordinary") << "7" << 7;
    }
    // The arch text is spliced raw into the JSON, so the parser sees the number in its own form
    // (exponent or above the signed 64-bit range). Positive overflow ends at INT_MAX and any
    // negative value at 0.
    void itemArchiveSaturates() {
        QFETCH(QString, arch);
        QFETCH(int, days);
        const MediaItem m = MediaItem::fromJson(
            Json::parse(QString(u"{\"id\":\"1\",\"name\":\"A\",\"kind\":\"live\",\"arch\":" + arch + u"}").toStdString()));
        QCOMPARE(m.arch, days);
    }

    // Each row must raise FormatError: a required field is missing, the id is a number instead of
    // text, the kind is not a known one, an optional field has the wrong type, or the top level is
    // not an object.
    void itemJsonRejects_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("no id") << R"({"name":"A","kind":"live"})";
        QTest::newRow("numeric id") << R"({"id":5,"name":"A","kind":"live"})";
        QTest::newRow("no name") << R"({"id":"5","kind":"live"})";
        QTest::newRow("bad kind") << R"({"id":"5","name":"A","kind":"radio"})";
        QTest::newRow("wrong type") << R"({"id":"5","name":"A","kind":"live","poster":3})";
        QTest::newRow("not an object") << R"([1,2])";
    }
    void itemJsonRejects() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(FormatError, MediaItem::fromJson(Json::parse(json.toStdString())));
    }

    // A key is kind and id joined by colons, with the source name placed between them when one is
    // set. For example, movie 42 from Backup gives "movie:Backup:42", and live 17 with no source
    // gives "live:17".
    void keys_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("key");
        QTest::newRow("live") << "17" << int(MediaKind::live) << QString() << "live:17";
        QTest::newRow("film of extra") << "42" << int(MediaKind::movie) << "Backup" << "movie:Backup:42";
        QTest::newRow("film") << "42" << int(MediaKind::movie) << QString() << "movie:42";
        QTest::newRow("series of extra") << "9" << int(MediaKind::series) << "Backup" << "series:Backup:9";
    }
    void keys() {
        QFETCH(QString, id);
        QFETCH(int, kind);
        QFETCH(QString, src);
        QFETCH(QString, key);
        MediaItem m;
        m.id = id;
        m.kind = MediaKind(kind);
        // An empty src column stands for no source, so src stays unset rather than becoming an
        // empty string.
        if (!src.isEmpty()) m.src = src;
        QCOMPARE(m.key(), key);
    }

    // A null url reads as empty text and a missing user or password as empty. An unknown type or a
    // missing name throws. When written back, the empty fields come out as "" rather than null.
    void sourceAndProfileJson() {
        const Source s = Source::fromJson(parse(R"({"name":"Home","type":"m3u","url":null})"));
        QCOMPARE(s.type, SourceType::m3u);
        QVERIFY(s.url.isEmpty() && s.user.isEmpty() && s.pass.isEmpty());
        QVERIFY_THROWS_EXCEPTION(FormatError, Source::fromJson(parse(R"({"name":"Home","type":"ftp"})")));
        QVERIFY_THROWS_EXCEPTION(FormatError, Source::fromJson(parse(R"({"type":"m3u"})")));
        QCOMPARE(QString::fromStdString(s.toJson().dump()),
                 QStringLiteral(R"({"name":"Home","type":"m3u","url":"","user":"","pass":""})"));

        // Profile flags that are not given default to false.
        const Profile p = Profile::fromJson(parse(R"({"id":"p1","name":"Ann"})"));
        QVERIFY(!p.kids && !p.locked && !p.ownSettings);
        // Only the named fields change in the copy; id and the unnamed locked flag are kept from
        // p.
        const Profile q = p.copyWith({.name = QStringLiteral("Bea"), .kids = true, .ownSettings = true});
        QCOMPARE(q.id, QStringLiteral("p1"));
        QCOMPARE(q.name, QStringLiteral("Bea"));
        QVERIFY(q.kids && q.ownSettings && !q.locked);
        // ownSettings is written under the short key "own".
        QCOMPARE(q.toJson()["own"].get<bool>(), true);
        QVERIFY_THROWS_EXCEPTION(FormatError, Profile::fromJson(parse(R"({"id":"p1","name":"Ann","kids":"yes"})")));
    }

    // all() lists live items, then movies, then series, each group in its own order.
    void catalogAllAndEmpty() {
        Catalog c;
        c.live = ItemList({item("1", "L")});
        c.movies = ItemList({item("2", "M", MediaKind::movie)});
        c.series = ItemList({item("3", "S", MediaKind::series)});
        QCOMPARE(names(c.all()), QStringList({"L", "M", "S"}));
        // Two calls to emptyCatalog give results that compare equal.
        QVERIFY(emptyCatalog() == emptyCatalog());
        QVERIFY(emptyCatalog()->isEmpty() && !emptyCatalog()->guideUrl);
    }

    // With no extra sources, the primary catalogue comes back as a value equal to the one passed
    // in.
    void combineWithoutExtrasIsIdentity() {
        auto primary = makeCatalog(Catalog{});
        QVERIFY(combineSources(primary, {}) == primary);
    }

    // Primary categories are kept unchanged, and extra-source category ids get the source name as
    // a prefix. A name that clashes with one already present, ignoring case, gets " (source)"
    // appended. Backup's "News" clashes with the primary's "news", but Backup's "Movies" does not.
    // Third's "Movies" then clashes with Backup's.
    void combineRenamesClashesAndTagsItems() {
        Catalog p;
        p.liveCategories = {{"n", "news"}};
        p.live = ItemList({item("1", "P1", MediaKind::live, "n")});
        p.guideUrl = QStringLiteral("http://guide/");
        Catalog b;
        b.liveCategories = {{"5", "News"}, {"6", "Sport"}, {"7", "Movies"}};
        b.live = ItemList({item("1", "B1", MediaKind::live, "5"), item("2", "B2", MediaKind::live, "")});
        b.guideUrl = QStringLiteral("http://other/");
        Catalog c;
        c.liveCategories = {{"9", "Movies"}};
        // Third has categories but no items, so it adds only to the category list.
        const auto out = combineSources(makeCatalog(std::move(p)),
                                        {{"Backup", makeCatalog(std::move(b))}, {"Third", makeCatalog(std::move(c))}});
        QCOMPARE(out->liveCategories,
                 CategoryList({{"n", "news"},
                               {"Backup:5", "News (Backup)"},
                               {"Backup:6", "Sport"},
                               {"Backup:7", "Movies"},
                               {"Third:9", "Movies (Third)"}}));
        // Primary items come first, then each extra source's items in order.
        QCOMPARE(out->live.size(), 3);
        QCOMPARE(out->live[1]->key(), QStringLiteral("live:Backup:1"));
        QCOMPARE(out->live[1]->cat, QStringLiteral("Backup:5"));
        // An empty category stays empty instead of getting the source prefix, while the item is
        // still tagged with its source.
        QCOMPARE(out->live[2]->cat, QString());
        QCOMPARE(out->live[2]->src.value(), QStringLiteral("Backup"));
        QVERIFY(!out->live[0]->src);
        // The primary's guide URL wins over an extra source's.
        QCOMPARE(out->guideUrl.value(), QStringLiteral("http://guide/"));
    }

    // Short keys: o is the name from the provider, n the user's name and h the hidden flag. h
    // accepts true, 1 or 0, a numeric o is read as text, and a missing o gives empty text.
    void channelEditJson_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name"); // "<none>" for none
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("hidden by true") << R"({"o":"BBC One","h":true})" << "<none>" << "BBC One" << true;
        QTest::newRow("only h 0") << R"({"h":0})" << "<none>" << "" << false;
        QTest::newRow("renamed") << R"({"o":"X","n":"My X","h":1})" << "My X" << "X" << true;
        QTest::newRow("numeric o") << R"({"o":12})" << "<none>" << "12" << false;
    }
    void channelEditJson() {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(QString, provider);
        QFETCH(bool, hidden);
        const ChannelEdit e = ChannelEdit::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(e.name.value_or(QStringLiteral("<none>")), name);
        QCOMPARE(e.providerName, provider);
        QCOMPARE(e.hidden, hidden);
    }

    // With no name and not hidden, only o is written; hidden is written as 1, not true.
    void channelEditWriteAndCopy() {
        ChannelEdit e;
        e.providerName = QStringLiteral("X");
        QCOMPARE(QString::fromStdString(e.toJson().dump()), QStringLiteral(R"({"o":"X"})"));
        ChannelEdit n = e.copyWith(std::optional<QString>(QStringLiteral("Mine")), true);
        QCOMPARE(QString::fromStdString(n.toJson().dump()), QStringLiteral(R"({"o":"X","n":"Mine","h":1})"));
        // Calling copyWith with no arguments keeps the name, but passing an empty optional clears
        // it, so "not given" and "cleared" are told apart.
        QCOMPARE(n.copyWith().name.value(), QStringLiteral("Mine"));
        QVERIFY(!n.copyWith(std::optional<QString>()).name);
        // A non-text n throws, unlike a numeric o, which is accepted.
        QVERIFY_THROWS_EXCEPTION(FormatError, ChannelEdit::fromJson(parse(R"({"n":5})")));
    }

    void applyEdits() {
        const ItemList live({item("1", "One"), item("2", "Two"), item("3", "Three"), item("4", "Four")});
        ChannelEdits none;
        // With no edits, the result is the same list, not a rebuilt one.
        QVERIFY(applyChannelEdits(live, none).sameAs(live));

        ChannelEdits e;
        // The aggregate order is name, provider name, hidden.
        e.edits.insert("live:2", ChannelEdit{QStringLiteral("Deux"), QStringLiteral("Two"), false});
        e.edits.insert("live:3", ChannelEdit{std::nullopt, QStringLiteral("Three"), true});
        // Pins are placed in pin order. live:99 matches no item and is skipped, and live:3 is
        // hidden, so its pin places nothing. That gives Four, then the renamed Deux, then the
        // unpinned One in its original place order; Three is gone.
        e.pins = QStringList{"live:4", "live:99", "live:3", "live:2"};
        const ItemList out = applyChannelEdits(live, e);
        QCOMPARE(names(out), QStringList({"Four", "Deux", "One"}));
        // Renaming changes the shown name but not the key.
        QCOMPARE(out[1]->key(), QStringLiteral("live:2"));

        const ChannelEdits back = ChannelEdits::fromJson(e.toJson());
        QCOMPARE(back.pins, e.pins);
        QCOMPARE(back.edits.keys(), e.edits.keys());
        // Damaged entries are dropped one by one rather than failing the whole value. The edit
        // whose n is a number and the numeric pin 1 go, and the rest survive.
        const ChannelEdits damaged = ChannelEdits::fromJson(parse(R"({"edits":{"live:1":{"n":3},"live:2":{"o":"B"}},"pins":[1,"live:2"]})"));
        QCOMPARE(damaged.edits.keys(), QStringList({"live:2"}));
        QCOMPARE(damaged.pins, QStringList({"live:2"}));
    }

    // A key pinned twice in a stored value takes the slot of its last pin, as applying the stored
    // pins as they are would place it.
    void repeatedPinsKeepTheLastPlace() {
        const ItemList live({item("1", "One"), item("2", "Two"), item("3", "Three")});
        ChannelEdits stored;
        stored.pins = QStringList{"live:1", "live:2", "live:1", "live:3"};
        // With pins live:1, live:2, live:1, live:3, the first live:1 is overridden by the later
        // one, so Two leads and One follows it.
        QCOMPARE(names(applyChannelEdits(live, stored)), QStringList({"Two", "One", "Three"}));
        const ChannelEdits read = ChannelEdits::fromJson(stored.toJson());
        // Reading drops the earlier duplicate and keeps the last occurrence, so the stored order
        // and the applied order agree.
        QCOMPARE(read.pins, QStringList({"live:2", "live:1", "live:3"}));
        QCOMPARE(names(applyChannelEdits(live, read)), QStringList({"Two", "One", "Three"}));
    }
};

QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
