// The rules of the filter bars and their sheets over a real application state with a library
// served from a loopback server: the debounce of typing (its timer made to run out by the test),
// the field kept in step, the "Filters" label, its spoken form and the count of criteria, the
// sheet's sections and chips (at most 24 countries), and the film and series filters per list.
#include "app_state_fixture.h"
#include "filters/filter_bar_model.h"
#include "l10n/l10n.h"
#include "library/country.h"
#include "support/loopback_server.h"

#include <QSignalSpy>
#include <QTest>

// Declaring ChannelFilter as a metatype is what lets buttonLabels_data use it as a QTest column
// and buttonLabels fetch it with QFETCH.
Q_DECLARE_METATYPE(kv::ChannelFilter)

using namespace kv;
using namespace kv::test;

namespace {

// Order matters: the country at index i gets 30 - i channels, so US has 30 and FI, at index 23 and
// the last of the first 24, has 7, which channelSheet checks.
const char *const kCodes[] = {"US", "CA", "MX", "BR", "AR", "CL", "CO", "PE", "VE", "GB",
                              "IE", "FR", "ES", "PT", "DE", "IT", "NL", "BE", "CH", "AT",
                              "SE", "NO", "DK", "FI", "PL", "CZ", "GR", "RO", "HU", "UA"};

// Country i has 30 - i channels; two films.
QByteArray worldLibrary() {
    // Builds an M3U playlist whose group titles carry a bracketed country code; the sum of 30 down
    // to 1 gives 465 channels in all.
    QByteArray m3u = "#EXTM3U\n";
    // Runs across all countries, so each channel gets a distinct name and URL.
    int n = 0;
    for (int i = 0; i < 30; ++i)
        for (int k = 0; k < 30 - i; ++k, ++n)
            m3u += "#EXTINF:-1 group-title=\"[" + QByteArray(kCodes[i]) + "] News\",Channel " +
                   QByteArray::number(n) + "\nhttp://l.test/" + QByteArray::number(n) + ".ts\n";
    // The two films sit under /movie/ with a year in parentheses, which vodSheet's "read from the
    // title" year section relies on; their titles carry no language.
    m3u += "#EXTINF:-1 group-title=\"Films\",Zulu (2020)\nhttp://v.test/movie/u/p/9001.mp4\n";
    m3u += "#EXTINF:-1 group-title=\"Films\",Bravo (1999)\nhttp://v.test/movie/u/p/9002.mp4\n";
    return m3u;
}

// Two channels in a group with no bracketed code, so no country can be found; noCountryNoSection
// relies on this, and the other tests use it where the content does not matter.
const QByteArray kPlainLibrary = "#EXTM3U\n"
                                 "#EXTINF:-1 group-title=\"Misc\",Alpha\nhttp://l.test/0.ts\n"
                                 "#EXTINF:-1 group-title=\"Misc\",Bravo\nhttp://l.test/1.ts\n";

// Serves a playlist over the loopback server and adds it as the app's only source; web is declared
// before f, so it is built first and destroyed last, outliving the app that reads from it.
struct Library {
    LoopbackServer web;
    StateFixture f;
    explicit Library(const QByteArray &m3u) {
        // The route must exist before addSource, or the first fetch would find nothing.
        web.route(QStringLiteral("/lib.m3u"), Reply::text(m3u));
        Source s;
        s.name = QStringLiteral("Lib");
        s.type = SourceType::m3u;
        s.url = web.url(QStringLiteral("/lib.m3u")).toString();
        // Waits on the task addSource returns, so the library is loaded before any test reads
        // sections or chips.
        waitTask(f.app->addSource(s));
    }
    // The reference is valid only while this Library lives.
    AppState &app() { return *f.app; }
};

// Linear search by the "id" key; an absent section gives an empty map, so chipLabels and
// selectedChips then return empty lists instead of failing.
QVariantMap sectionOf(const FilterBarModel &m, const QString &id) {
    for (const QVariant &s : m.sections())
        if (s.toMap().value(QStringLiteral("id")) == id) return s.toMap();
    return {};
}
// Labels come back in sheet order, so a list index here is the same index choose() takes.
QStringList chipLabels(const FilterBarModel &m, const QString &id) {
    QStringList out;
    for (const QVariant &c : sectionOf(m, id).value(QStringLiteral("chips")).toList())
        out.append(c.toMap().value(QStringLiteral("label")).toString());
    return out;
}
// Returns the positions whose "selected" flag is true, e.g. {0} when only "All" is selected.
QList<int> selectedChips(const FilterBarModel &m, const QString &id) {
    QList<int> out;
    const QVariantList chips = sectionOf(m, id).value(QStringLiteral("chips")).toList();
    for (int i = 0; i < chips.size(); ++i)
        if (chips[i].toMap().value(QStringLiteral("selected")).toBool()) out.append(i);
    return out;
}
// Section ids in the order the sheet shows them.
QStringList sectionIds(const FilterBarModel &m) {
    QStringList out;
    for (const QVariant &s : m.sections())
        out.append(s.toMap().value(QStringLiteral("id")).toString());
    return out;
}
// Makes a waiting debounce run out now, as its 200 ms would.
void runOut(FilterBarModel &m) {
    // Requires a waiting debounce; calling it with none fails the check.
    QVERIFY(m.pending());
    // A zero interval plus a restart makes the timer fire on the next pass of the event loop,
    // which QTRY_VERIFY spins until pending clears or its timeout passes.
    m.debounceTimer().setInterval(0);
    m.debounceTimer().start();
    QTRY_VERIFY(!m.pending());
}

} // namespace

class TestFilters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keystrokes are held for 200 ms and stored once; a chip chosen meanwhile is kept; clearing
    // and spoken words act at once.
    void typingIsDebounced() {
        Library lib(kPlainLibrary);
        FilterBarModel bar;
        bar.setAppState(&lib.app());
        QSignalSpy stored(&lib.app(), &AppState::changed);
        // Four keystrokes in a row store nothing yet, so the spy on the app stays at zero.
        for (const char *text : {"n", "ne", "new", "news"})
            bar.typed(QString::fromLatin1(text));
        QCOMPARE(bar.debounceTimer().interval(), 200);
        QVERIFY(bar.pending());
        QCOMPARE(stored.count(), 0);
        // While typing waits, the field keeps its text.
        QCOMPARE(bar.synced(QStringLiteral("news")), QStringLiteral("news"));
        runOut(bar);
        // One change for four keystrokes: only the last text, "news", reaches the app.
        QCOMPARE(stored.count(), 1);
        QCOMPARE(lib.app().channelFilter().text, QStringLiteral("news"));

        // A choice made while typing waits stays: the text joins the filter of that moment.
        bar.typed(QStringLiteral("alp"));
        // Order chip 1 is "A to Z", i.e. ChannelSort::name.
        bar.choose(QStringLiteral("order"), 1);
        runOut(bar);
        QCOMPARE(lib.app().channelFilter().text, QStringLiteral("alp"));
        // The debounced text is merged into the filter as it stood after the choice, so the sort
        // chosen mid-typing survives.
        QCOMPARE(lib.app().channelFilter().sort, ChannelSort::name);

        // Cleared from the bar: the field empties at the next drawing.
        bar.clear();
        QVERIFY(lib.app().channelFilter() == ChannelFilter());
        // With the filter empty, the stale field text "alp" is replaced by an empty string.
        QCOMPARE(bar.synced(QStringLiteral("alp")), QString());

        // Recognised words are stored at once, ending a waiting debounce.
        bar.typed(QStringLiteral("x"));
        // Spoken words bypass the debounce and drop the waiting "x", so nothing is left pending.
        bar.voice(QStringLiteral("bravo"));
        QVERIFY(!bar.pending());
        QCOMPARE(lib.app().channelFilter().text, QStringLiteral("bravo"));
    }

    // A bar destroyed mid-debounce must store nothing later; the spy sits on the app, which
    // outlives the bar.
    void debounceEndsWithTheBar() {
        Library lib(kPlainLibrary);
        QSignalSpy stored(&lib.app(), &AppState::changed);
        {
            FilterBarModel bar;
            bar.setAppState(&lib.app());
            bar.typed(QStringLiteral("abc"));
        }
        // 300 ms is longer than the 200 ms interval, so any surviving timer would have fired by
        // now.
        QTest::qWait(300);
        QCOMPARE(stored.count(), 0);
        QVERIFY(lib.app().channelFilter().text.isEmpty());
    }

    // Text and the country set each count as one criterion however many countries there are, and
    // guideOnly adds one; sort alone makes the bar active but counts zero, so the label stays
    // "Filters". The label uses " · n" and the spoken form ", n on".
    void buttonLabels_data() {
        QTest::addColumn<ChannelFilter>("filter");
        QTest::addColumn<int>("criteria");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("spoken");
        ChannelFilter none;
        ChannelFilter byName;
        byName.sort = ChannelSort::name;
        ChannelFilter textAndCountries;
        textAndCountries.text = QStringLiteral("news");
        textAndCountries.countries = {QStringLiteral("FR"), QStringLiteral("DE")};
        ChannelFilter three = textAndCountries;
        three.guideOnly = true;
        QTest::newRow("default") << none << 0 << false << "Filters"
                                 << "Filters";
        QTest::newRow("A to Z alone: active, still Filters") << byName << 0 << true << "Filters"
                                                             << "Filters";
        QTest::newRow("text and two countries count 2") << textAndCountries << 2 << true << "Filters · 2"
                                                        << "Filters, 2 on";
        QTest::newRow("and the guide") << three << 3 << true << "Filters · 3"
                                       << "Filters, 3 on";
    }
    void buttonLabels() {
        QFETCH(ChannelFilter, filter);
        QFETCH(int, criteria);
        QFETCH(bool, active);
        QFETCH(QString, label);
        QFETCH(QString, spoken);
        Library lib(kPlainLibrary);
        FilterBarModel bar;
        bar.setAppState(&lib.app());
        QSignalSpy told(&bar, &FilterBarModel::changed);
        lib.app().setChannelFilter(filter);
        // The bar signals exactly when the new filter differs from the default it already had;
        // setting the default again emits nothing.
        QCOMPARE(told.isEmpty(), filter == ChannelFilter());
        QCOMPARE(bar.criteria(), criteria);
        QCOMPARE(bar.active(), active);
        QCOMPARE(bar.buttonLabel(), label);
        QCOMPARE(bar.buttonSemantics(), spoken);
    }

    void channelSheet() {
        Library lib(worldLibrary());
        FilterBarModel bar;
        bar.setAppState(&lib.app());
        QCOMPARE(bar.hint(), QStringLiteral("Filter channels"));
        // The section order is fixed: quality, country, language, show, order.
        QCOMPARE(sectionIds(bar), (QStringList{"quality", "country", "language", "show", "order"}));
        QCOMPARE(chipLabels(bar, QStringLiteral("quality")),
                 (QStringList{"Any quality", "HD and up", "Full HD and up", "4K"}));
        QCOMPARE(chipLabels(bar, QStringLiteral("show")), (QStringList{"Favorites", "With TV guide"}));
        QCOMPARE(chipLabels(bar, QStringLiteral("order")),
                 (QStringList{"Provider order", "A to Z", "Best quality first"}));
        QCOMPARE(sectionOf(bar, QStringLiteral("country")).value(QStringLiteral("title")).toString(),
                 QStringLiteral("COUNTRY (PICK AS MANY AS YOU LIKE)"));

        // Thirty countries: "All" and the first 24, the most channels first.
        const QStringList countries = chipLabels(bar, QStringLiteral("country"));
        // Thirty countries are capped at 24 plus "All"; they are sorted by channel count, highest
        // first, and each label is the name, two spaces and the count.
        QCOMPARE(countries.size(), 25);
        QCOMPARE(countries[0], QStringLiteral("All"));
        QCOMPARE(countries[1], countryByCode(u"US")->name + QStringLiteral("  30"));
        QCOMPARE(countries[24], countryByCode(u"FI")->name + QStringLiteral("  7"));
        QVERIFY(chipLabels(bar, QStringLiteral("language")).size() <= 25);
        // With no country chosen, chip 0, "All", is the selected one.
        QCOMPARE(selectedChips(bar, QStringLiteral("country")), QList<int>{0});

        // Countries toggle one by one; "All" empties the choice.
        bar.choose(QStringLiteral("country"), 1);
        bar.choose(QStringLiteral("country"), 2);
        bar.choose(QStringLiteral("country"), 3);
        QCOMPARE(lib.app().channelFilter().countries, (QSet<QString>{"US", "CA", "MX"}));
        QCOMPARE(selectedChips(bar, QStringLiteral("country")), (QList<int>{1, 2, 3}));
        // Choosing a selected country again removes it, leaving US and MX.
        bar.choose(QStringLiteral("country"), 2);
        QCOMPARE(lib.app().channelFilter().countries, (QSet<QString>{"US", "MX"}));
        // "All" empties the set instead of adding every country.
        bar.choose(QStringLiteral("country"), 0);
        QVERIFY(lib.app().channelFilter().countries.isEmpty());

        // Quality chip 2 is "Full HD and up", i.e. QualityFilter::fhd.
        bar.choose(QStringLiteral("quality"), 2);
        QCOMPARE(lib.app().channelFilter().quality, QualityFilter::fhd);
        QCOMPARE(selectedChips(bar, QStringLiteral("quality")), QList<int>{2});
        // The "With TV guide" chip toggles guideOnly: once on, once off.
        bar.choose(QStringLiteral("show"), 1);
        QVERIFY(lib.app().channelFilter().guideOnly);
        bar.choose(QStringLiteral("show"), 1);
        QVERIFY(!lib.app().channelFilter().guideOnly);
        // Order chip 2 is "Best quality first", i.e. ChannelSort::quality.
        bar.choose(QStringLiteral("order"), 2);
        QCOMPARE(lib.app().channelFilter().sort, ChannelSort::quality);
        bar.clear();
        QVERIFY(lib.app().channelFilter() == ChannelFilter());
    }

    // With no recognised country, both the country and language sections are left out.
    void noCountryNoSection() {
        Library lib(kPlainLibrary);
        FilterBarModel bar;
        bar.setAppState(&lib.app());
        QCOMPARE(sectionIds(bar), (QStringList{"quality", "show", "order"}));
    }

    // Two bars share one app and are told apart by their view key; the noun only shapes the hint.
    void vodSheet() {
        Library lib(worldLibrary());
        FilterBarModel movies;
        movies.setAppState(&lib.app());
        movies.setViewKey(QStringLiteral("movie"));
        movies.setNoun(QStringLiteral("movies"));
        FilterBarModel series;
        series.setAppState(&lib.app());
        series.setViewKey(QStringLiteral("series"));
        series.setNoun(QStringLiteral("series"));
        QCOMPARE(movies.hint(), QStringLiteral("Filter movies"));
        // The films have no recognised language: no language section.
        QCOMPARE(sectionIds(movies), (QStringList{"rating", "year", "show", "order"}));
        QCOMPARE(chipLabels(movies, QStringLiteral("rating")), (QStringList{"Any rating", "6+", "7+", "8+"}));
        QCOMPARE(sectionOf(movies, QStringLiteral("year")).value(QStringLiteral("title")).toString(),
                 QStringLiteral("YEAR (READ FROM THE TITLE)"));
        QCOMPARE(chipLabels(movies, QStringLiteral("year")),
                 (QStringList{"Any year", "2020s", "2010s", "2000s", "1990s and older"}));
        QCOMPARE(chipLabels(movies, QStringLiteral("show")), (QStringList{"Favorites", "Not watched yet"}));
        QCOMPARE(chipLabels(movies, QStringLiteral("order")),
                 (QStringList{"Provider order", "A to Z", "Best rated first", "Newest first"}));

        // Rating chip 2 is "7+", so minRating becomes 7.0.
        movies.choose(QStringLiteral("rating"), 2);
        QCOMPARE(lib.app().vodFilter(QStringLiteral("movie")).minRating, 7.0);
        QCOMPARE(selectedChips(movies, QStringLiteral("rating")), QList<int>{2});
        // "Any rating" brings the movie filter back to the default, since rating was its only
        // setting.
        movies.choose(QStringLiteral("rating"), 0);
        QVERIFY(lib.app().vodFilter(QStringLiteral("movie")) == VodFilter());

        // "Newest first" makes the bar active, but a sort is not counted, so the label stays
        // "Filters".
        movies.choose(QStringLiteral("order"), 3);
        QVERIFY(movies.active());
        QCOMPARE(movies.buttonLabel(), QStringLiteral("Filters"));
        // "1990s and older" sets Era::older and counts as one criterion, giving "Filters · 1".
        movies.choose(QStringLiteral("year"), 4);
        QCOMPARE(lib.app().vodFilter(QStringLiteral("movie")).era, Era::older);
        QCOMPARE(movies.buttonLabel(), QStringLiteral("Filters · 1"));

        // Each list has its own filter.
        series.choose(QStringLiteral("show"), 1);
        QVERIFY(lib.app().vodFilter(QStringLiteral("series")).unwatchedOnly);
        movies.clear();
        QVERIFY(lib.app().vodFilter(QStringLiteral("movie")) == VodFilter());
        QVERIFY(lib.app().vodFilter(QStringLiteral("series")).unwatchedOnly);
        QVERIFY(!series.pending());
        series.typed(QStringLiteral("zu"));
        runOut(series);
        QCOMPARE(lib.app().vodFilter(QStringLiteral("series")).text, QStringLiteral("zu"));
        QVERIFY(lib.app().vodFilter(QStringLiteral("movie")).text.isEmpty());
    }

    // The hint is built from the noun in the active language, so no app state is needed.
    void hintsFollowTheLanguage() {
        FilterBarModel movies;
        movies.setAppState(nullptr);
        movies.setViewKey(QStringLiteral("movie"));
        movies.setNoun(QStringLiteral("movies"));
        QCOMPARE(movies.hint(), QStringLiteral("Filter movies"));
        movies.setNoun(QStringLiteral("anime"));
        QCOMPARE(movies.hint(), QStringLiteral("Filter anime"));
        QVERIFY(L10n::use(QStringLiteral("es")));
        const QString spanish = movies.hint();
        const QString noun = kv::tr(QStringLiteral("anime"));
        // English is restored before the checks, so a failure here does not leave Spanish active
        // for later tests.
        L10n::use(QStringLiteral("en"));
        QVERIFY(spanish != QStringLiteral("Filter anime"));
        // The Spanish hint must contain the translated noun, so the noun is translated too, not
        // inserted as given.
        QVERIFY2(spanish.contains(noun), qPrintable(spanish));
    }
};

// Runs with a core application only; its event loop still drives the debounce timer and the
// loopback server.
QTEST_GUILESS_MAIN(TestFilters)
#include "tst_filters.moc"
