// Country and language detection from category and item names.
#include "library/country.h"
#include "library/language.h"
#include "support/items.h"

#include <QtTest>

using namespace kv;

namespace {

// Items default to live, and the category id is the third argument.
MediaItemPtr item(const QString &id, const QString &name, const QString &cat = {},
                  MediaKind kind = MediaKind::live) {
    return test::item(id, name, kind, cat);
}

// A missing match becomes an empty code, so the "none" rows compare against QString().
QString codeOf(const Country *c) {
    return c ? c->code : QString();
}
QString codeOf(const Language *l) {
    return l ? l->code : QString();
}

} // namespace

class TestCountryLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The counts pin the table sizes. Since 50 of the 53 countries map to a language and BE, CH
    // and MY map to none, those three are the only countries without one.
    void tables() {
        QCOMPARE(countries().size(), 53);
        QCOMPARE(languages().size(), 34);
        QCOMPARE(countries().first().code, u"US"_qs);
        QCOMPARE(countries().last().name, u"New Zealand"_qs);
        QCOMPARE(countryByCode(u"PT")->latitude, 39.5);
        // Every alias belongs to one country and one language only.
        QSet<QString> seen;
        for (const Country &c : countries())
            for (const QString &a : c.aliases) {
                QVERIFY2(!seen.contains(a), qPrintable(a));
                seen.insert(a);
            }
        seen.clear();
        for (const Language &l : languages())
            for (const QString &a : l.aliases) {
                QVERIFY2(!seen.contains(a), qPrintable(a));
                seen.insert(a);
            }
        QVERIFY(!languageOfCountry(*countryByCode(u"BE")));
        QVERIFY(!languageOfCountry(*countryByCode(u"CH")));
        QVERIFY(!languageOfCountry(*countryByCode(u"MY")));
        QCOMPARE(languageOfCountry(*countryByCode(u"UA"))->code, u"uk"_qs);
        int withLanguage = 0;
        for (const Country &c : countries())
            withLanguage += languageOfCountry(c) ? 1 : 0;
        QCOMPARE(withLanguage, 50);
    }

    // A code is two or three letters that must be an alias ("UK" gives GB, "USA" gives US). It
    // counts when it is in brackets of any mixed kind or followed by a separator; "UK Sports" has
    // none. A bracketed code that is no alias ends the search for code forms. Names are matched
    // without case, even with no separator, and with quality words beside them. Only the first
    // part is checked, so "Movies | France" yields nothing. Four letters never form a code.
    void countryOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("bracket code") << u"[FR] Cinema"_qs << u"FR"_qs;
        QTest::newRow("round brackets, mixed") << u" (de] Sport"_qs << u"DE"_qs;
        QTest::newRow("prefix code") << u"FR: Cinema"_qs << u"FR"_qs;
        QTest::newRow("pipes around") << u"|UK| Sports"_qs << u"GB"_qs;
        QTest::newRow("three letters") << u"USA - News"_qs << u"US"_qs;
        QTest::newRow("no separator after the code") << u"UK Sports"_qs << QString();
        QTest::newRow("name with quality") << u"Germany HD"_qs << u"DE"_qs;
        QTest::newRow("first part is a name") << u"Deutschland"_qs << u"DE"_qs;
        QTest::newRow("short code without form") << u"USA Today"_qs << QString();
        QTest::newRow("leading name") << u"United States News"_qs << u"US"_qs;
        QTest::newRow("code that is no alias") << u"VIP | Movies"_qs << QString();
        QTest::newRow("bracket code no alias stops code forms") << u"[XX] FR: News"_qs << QString();
        QTest::newRow("turkiye") << u"Turkiye"_qs << u"TR"_qs;
        QTest::newRow("turkey") << u"Turkey"_qs << u"TR"_qs;
        QTest::newRow("holland") << u"Holland"_qs << u"NL"_qs;
        QTest::newRow("two-word alias") << u"Czech Republic Sport"_qs << u"CZ"_qs;
        QTest::newRow("first part only") << u"Movies | France"_qs << QString();
        QTest::newRow("name part before separator") << u"Espana: Deportes"_qs << u"ES"_qs;
        QTest::newRow("four-letter code is no code") << u"[FRAN] x"_qs << QString();
        QTest::newRow("empty") << u"   "_qs << QString();
        QTest::newRow("case ignored in names") << u"BRASIL"_qs << u"BR"_qs;
    }
    void countryOf() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(codeOf(kv::countryOf(text)), code);
    }

    // The country part is removed and the remaining parts are joined with single spaces. If
    // nothing remains, the label is "General". A bare code without a separator, or a code that is
    // no alias, leaves the text as it was.
    void categoryLabel_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("prefix") << u"UK | Sports"_qs << u"Sports"_qs;
        QTest::newRow("bracket") << u"[FR] Cinema"_qs << u"Cinema"_qs;
        QTest::newRow("name part") << u"Germany - Sport"_qs << u"Sport"_qs;
        QTest::newRow("nothing left") << u"UK:"_qs << u"General"_qs;
        QTest::newRow("code alone") << u"USA"_qs << u"USA"_qs;
        QTest::newRow("plain") << u"Movies"_qs << u"Movies"_qs;
        QTest::newRow("parts joined") << u"France | Cinema | HD"_qs << u"Cinema HD"_qs;
        QTest::newRow("code no alias") << u"VIP | Movies"_qs << u"VIP | Movies"_qs;
        QTest::newRow("blank") << u"  "_qs << u"General"_qs;
    }
    void categoryLabel() {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(kv::categoryLabel(name), label);
    }

    void groupByCountry() {
        Catalog c;
        c.liveCategories = {
            {u"1"_qs, u"FR: Général"_qs}, {u"2"_qs, u"UK | News"_qs}, {u"3"_qs, u"Sports"_qs}};
        c.live = ItemList({item(u"a"_qs, u"TF1"_qs, u"1"_qs), item(u"b"_qs, u"BBC"_qs, u"2"_qs),
                           item(u"c"_qs, u"DE: Sport1"_qs, u"3"_qs), item(u"d"_qs, u"Sky"_qs, u"2"_qs),
                           item(u"e"_qs, u"Nothing"_qs, u"3"_qs), item(u"f"_qs, u"[FR] M6"_qs, u"9"_qs),
                           item(u"g"_qs, u"ITV"_qs, u"2"_qs)});
        // Each channel takes its country from its category first. When the category gives none
        // (category "3" "Sports", unknown category "9"), the channel's own name decides. Expected:
        // GB has b, d and g (3), FR has a and f (2), DE has c (1); e matches nothing and is left
        // out.
        const QList<CountryGroup> groups = kv::groupByCountry(c);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].country->code, u"GB"_qs);
        QCOMPARE(groups[0].channels.size(), 3);
        QCOMPARE(groups[1].country->code, u"FR"_qs);  // equal counts: first seen first
        QCOMPARE(groups[1].channels[1]->id, u"f"_qs); // unknown category: the name decides
        QCOMPARE(groups[2].country->code, u"DE"_qs);

        Catalog none;
        none.live = ItemList({item(u"x"_qs, u"Nothing"_qs)});
        // With no country found anywhere, the result is empty rather than a group of unmatched
        // channels.
        QVERIFY(kv::groupByCountry(none).isEmpty());
    }

    // Language comes from a leading or bracketed code, a marker tag or word (VOSTFR, Dublado,
    // Latino), a word in a script, or a country name. A country code maps to that country's
    // language, so "UK" gives en. A country without one language gives nothing. Later bracket tags
    // are tried after an unmatched [HD], and blanks inside brackets are ignored. A lowercase
    // three-letter word is no marker, and an apostrophe joins its neighbours into one word.
    void languageOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("prefix code") << u"EN | News"_qs << u"en"_qs;
        QTest::newRow("code in brackets at the start") << u"(ITA) Film"_qs << u"it"_qs;
        QTest::newRow("bracket tag") << u"Film (ITA)"_qs << u"it"_qs;
        QTest::newRow("marker tag") << u"Movies (VOSTFR)"_qs << u"fr"_qs;
        QTest::newRow("marker word") << u"Filmes Dublado"_qs << u"pt"_qs;
        QTest::newRow("latino") << u"Latino HD"_qs << u"es"_qs;
        QTest::newRow("cyrillic word") << u"Русский канал"_qs << u"ru"_qs;
        QTest::newRow("arabic word") << u"قناة عربي"_qs << u"ar"_qs;
        QTest::newRow("uk is the country") << u"UK | News"_qs << u"en"_qs;
        QTest::newRow("no is the country") << u"NO | Sport"_qs << u"no"_qs;
        QTest::newRow("country without language") << u"BE: Sports"_qs << QString();
        QTest::newRow("second bracket tag") << u"Film [HD] [GER]"_qs << u"de"_qs;
        QTest::newRow("tag with blanks") << u"Film ( eng )"_qs << u"en"_qs;
        QTest::newRow("short words are no markers") << u"Film ita"_qs << QString();
        QTest::newRow("accented alias") << u"Cine Español"_qs << u"es"_qs;
        QTest::newRow("word with apostrophe is one word") << u"l'english"_qs << QString();
        QTest::newRow("country name") << u"Germany Sport"_qs << u"de"_qs;
        QTest::newRow("nothing") << u"Movies"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void languageOf() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(codeOf(kv::languageOf(text)), code);
    }

    // languageCodeOf checks the category text first and uses the item's name only when the
    // category names no language. An unknown code is shown as itself by languageName.
    void languageCodeOf() {
        // The category wins over the item's own name.
        const MediaItemPtr dw = item(u"1"_qs, u"Deutsch Welle"_qs);
        QCOMPARE(kv::languageCodeOf(*dw, u"EN | News"_qs), std::optional<QString>(u"en"_qs));
        // A category without language falls back to the item's name.
        const MediaItemPtr amelie = item(u"2"_qs, u"Amélie (VOSTFR)"_qs, {}, MediaKind::movie);
        QCOMPARE(kv::languageCodeOf(*amelie, u"Movies"_qs), std::optional<QString>(u"fr"_qs));
        QVERIFY(!kv::languageCodeOf(*item(u"3"_qs, u"Film"_qs), u"Movies"_qs));
        QCOMPARE(languageName(u"de"_qs), u"German"_qs);
        QCOMPARE(languageName(u"xx"_qs), u"xx"_qs);
    }

    // 4,100 distinct category names without a language are looked up first. After that, a new
    // category still resolves, a category seen before still gives nothing, and the fallback to the
    // item's name still works.
    void categoryMemoryStartsOver() {
        const MediaItemPtr film = item(u"1"_qs, u"Film"_qs);
        for (int i = 0; i < 4100; ++i)
            QVERIFY(!kv::languageCodeOf(*film, u"Category "_qs + QString::number(i)));
        QCOMPARE(kv::languageCodeOf(*film, u"FR: Films"_qs), std::optional<QString>(u"fr"_qs));
        QCOMPARE(kv::languageCodeOf(*film, u"Category 1"_qs), std::nullopt);
        QCOMPARE(kv::languageCodeOf(*item(u"2"_qs, u"Film [ENG]"_qs), u"Category 2"_qs),
                 std::optional<QString>(u"en"_qs));
    }

    // The callback maps each item to its category name and is counted per call. Items in
    // categories "en" and "x" need just 2 calls, so the result is looked up once per category id.
    // en comes from items 1 and 3, fr from "(FR)" and "[VFF]", and it from "(ITA)"; item D matches
    // nothing. en and fr both count 2, with en listed first, and it (1) comes last.
    void languagesIn() {
        int lookups = 0;
        const ItemList list({item(u"1"_qs, u"A"_qs, u"en"_qs), item(u"2"_qs, u"B (FR)"_qs, u"x"_qs),
                             item(u"3"_qs, u"C"_qs, u"en"_qs), item(u"4"_qs, u"D"_qs, u"x"_qs),
                             item(u"5"_qs, u"E (ITA)"_qs, u"x"_qs), item(u"6"_qs, u"F [VFF]"_qs, u"x"_qs)});
        const auto result = kv::languagesIn(list, [&](const MediaItem &i) {
            ++lookups;
            return i.cat == u"en" ? u"EN | Live"_qs : u"Live"_qs;
        });
        QCOMPARE(lookups, 2); // once per category
        QCOMPARE(result.size(), 3);
        QCOMPARE(result[0].first->code, u"en"_qs);
        QCOMPARE(result[0].second, 2);
        QCOMPARE(result[1].first->code, u"fr"_qs);
        QCOMPARE(result[1].second, 2);
        QCOMPARE(result[2].first->code, u"it"_qs);
    }
};

QTEST_GUILESS_MAIN(TestCountryLanguage)
#include "tst_country_language.moc"
