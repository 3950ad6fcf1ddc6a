// The rules behind onboarding, setup, the free playlists picker and the profile picker, without a
// window: avatar colours and initials, the PIN hint, what "Connect" adds (a pasted provider link
// taken apart; no hidden fields in a playlist source), the address the connection test checks,
// the onboarding choices, and the free-list selection with its source.
#include "app_state_fixture.h"
#include "free_playlists_model.h"
#include "l10n/l10n.h"
#include "onboarding_flow.h"
#include "profile_look.h"
#include "setup_form.h"
#include "support/loopback_server.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Registers Source as a metatype so it can be a QTest data column and be read back with QFETCH in
// connectSplitsAPastedLink.
Q_DECLARE_METATYPE(kv::Source)

using namespace kv;
using namespace kv::test;

namespace {
// Every expected source is named "P": the test types " P " into the form, so each row also checks
// that the name is trimmed.
Source src(SourceType type, const QString &url, const QString &user, const QString &pass) {
    return Source{QStringLiteral("P"), type, url, user, pass};
}
} // namespace

class TstSetupModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // L10n::use switches the language for the whole process, and pinHints and blankNameIsSource
    // switch to Spanish. Going back to English after each test keeps the English labels compared
    // in later tests, such as "Next", valid.
    void cleanup() { L10n::use(QStringLiteral("en")); }

    // The rows expect the palette index to be the sum of UTF-16 code units mod 6. Letters a to f
    // hit residues 1, 2, 3, 4, 5 and 0 (97 mod 6 = 1, up to 102 mod 6 = 0). An empty id sums to 0,
    // so it shares f's colour.
    void avatarColour_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QColor>("colour");
        // "main": 109 + 97 + 105 + 110 = 421, 421 mod 6 = 1.
        QTest::newRow("main") << QStringLiteral("main") << QColor(0xFFB02E);
        QTest::newRow("empty id") << QString() << QColor(0xFF3D71);
        QTest::newRow("f (102 = 17 x 6)") << QStringLiteral("f") << QColor(0xFF3D71);
        QTest::newRow("a (97)") << QStringLiteral("a") << QColor(0xFFB02E);
        QTest::newRow("b (98)") << QStringLiteral("b") << QColor(0x2FBF8F);
        QTest::newRow("c (99)") << QStringLiteral("c") << QColor(0x5B8CFF);
        QTest::newRow("d (100)") << QStringLiteral("d") << QColor(0x9D4EDD);
        QTest::newRow("e (101)") << QStringLiteral("e") << QColor(0xFF7B00);
        // The colour is derived only from the id passed in, so a profile keeps its colour when
        // only its display name changes.
        QTest::newRow("renamed keeps the id's colour") << QStringLiteral("main") << QColor(0xFFB02E);
        // Code units, not characters: U+1F600 is two units, 0xD83D + 0xDE00 = 112189, mod 6 = 1.
        QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << QColor(0xFFB02E);
    }
    void avatarColour() {
        QFETCH(QString, id);
        QFETCH(QColor, colour);
        QCOMPARE(ProfileLook::avatarColor(id), colour);
    }

    // The expected initial is the first user-visible character of the trimmed name, uppercased. A
    // base letter keeps its combining accent, a surrogate pair stays whole, and a name that trims
    // to nothing gives "?".
    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << QStringLiteral("anna") << QStringLiteral("A");
        QTest::newRow("trimmed") << QStringLiteral("  bob ") << QStringLiteral("B");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("?");
        QTest::newRow("combining mark") << QStringLiteral("e\u0301mile") << QStringLiteral("E\u0301");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600 fun") << QStringLiteral("\U0001F600");
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(ProfileLook::initial(name), initial);
    }

    // A locked profile's hint is its name as written in every language; leaving a Kids profile is
    // translated.
    void pinHints() {
        StateFixture f;
        const Profile guests = f.profiles->add(QStringLiteral("Guests"), false);
        // copyWith changes only the locked flag, so the stored profile keeps its id, name and kids
        // flag; pinHint then finds it locked by id.
        f.profiles->update(guests.copyWith({.locked = true}));
        const Profile kid = f.profiles->add(QStringLiteral("Kid"), true);
        // The language switches only after the profiles exist, so both hints below are produced
        // while Spanish is active.
        L10n::use(QStringLiteral("es"));
        QCOMPARE(ProfileLook::pinHint(f.profiles.get(), guests.id), QStringLiteral("Guests is locked."));
        const QString leaving = ProfileLook::pinHint(f.profiles.get(), QStringLiteral("main"));
        QCOMPARE(leaving, L10n::instance().t(QStringLiteral("Leaving a Kids profile needs the PIN.")));
        // This proves the Spanish catalogue really changes the sentence. Without it, the previous
        // comparison could pass with an untranslated string.
        QVERIFY(leaving != QStringLiteral("Leaving a Kids profile needs the PIN."));
        // The Kids profile is created only for its effect on the profile store; the returned value
        // is not otherwise used.
        Q_UNUSED(kid);
    }

    void connectSplitsAPastedLink_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Source>("expected");
        // The surrounding spaces check that the address is trimmed before it is parsed. The query
        // carries the username, the password and an unrelated type field.
        const QString link =
            QStringLiteral(" http://tv.example:8080/get.php?username=bob&password=s3cret&type=m3u ");
        QTest::newRow("xtream, link alone")
            << QStringLiteral("xtream") << link << QStringLiteral("") << QStringLiteral("")
            << src(SourceType::xtream, "http://tv.example:8080", "bob", "s3cret");
        // A typed user is trimmed (" carol " to "carol") and wins over the link's username, while
        // the password still comes from the link.
        QTest::newRow("xtream, typed user kept")
            << QStringLiteral("xtream") << link << QStringLiteral(" carol ") << QStringLiteral("")
            << src(SourceType::xtream, "http://tv.example:8080", "carol", "s3cret");
        // Unlike the user, a typed password is not trimmed: " pw " is kept with its spaces.
        QTest::newRow("xtream, typed password kept as typed")
            << QStringLiteral("xtream") << link << QStringLiteral("") << QStringLiteral(" pw ")
            << src(SourceType::xtream, "http://tv.example:8080", "bob", " pw ");
        QTest::newRow("xtream, no scheme")
            << QStringLiteral("xtream") << QStringLiteral("tv.example/get.php?username=u&password=p")
            << QStringLiteral("") << QStringLiteral("")
            << src(SourceType::xtream, "http://tv.example", "u", "p");
        QTest::newRow("xtream, plain server")
            << QStringLiteral("xtream") << QStringLiteral("http://tv.example:8080") << QStringLiteral("u")
            << QStringLiteral("p") << src(SourceType::xtream, "http://tv.example:8080", "u", "p");
        // For m3u the whole trimmed link is the url, and user and pass are empty even though both
        // fields were typed.
        QTest::newRow("m3u keeps the link, drops hidden fields")
            << QStringLiteral("m3u") << link << QStringLiteral("bob") << QStringLiteral("typed")
            << src(SourceType::m3u, link.trimmed(), "", "");
    }
    void connectSplitsAPastedLink() {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(Source, expected);
        // A fresh form per row, because sourceToAdd writes the split parts back into an xtream
        // form's fields, as the checks below show.
        SetupForm form;
        form.setName(QStringLiteral(" P "));
        form.setType(type);
        form.setAddress(address);
        form.setUser(user);
        form.setPassword(password);
        const Source s = form.sourceToAdd();
        QCOMPARE(s, expected);
        if (type == QLatin1String("xtream")) {
            // The form shows the split link.
            QCOMPARE(form.address(), expected.url);
            QCOMPARE(form.user(), expected.user);
            QCOMPARE(form.password(), expected.pass);
        } else {
            // The hidden fields keep what was typed, should the user go back to Xtream.
            QCOMPARE(form.user(), user);
            QCOMPARE(form.password(), password);
        }
    }

    void blankNameIsSource() {
        L10n::use(QStringLiteral("es"));
        SetupForm form;
        // Before any input, the name field holds the translated "My Provider", read in the active
        // language.
        QCOMPARE(form.name(), L10n::instance().t(QStringLiteral("My Provider")));
        form.setName(QStringLiteral("   "));
        form.setAddress(QStringLiteral("http://h"));
        // A name that trims to nothing falls back to the translated "Source".
        QCOMPARE(form.sourceToAdd().name, L10n::instance().t(QStringLiteral("Source")));
    }

    void testAddress_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("tested");
        QTest::newRow("host and port") << QStringLiteral("xtream") << QStringLiteral(" tv.example:8080 ")
                                       << QStringLiteral("http://tv.example:8080");
        QTest::newRow("xtream link: its server")
            << QStringLiteral("xtream") << QStringLiteral("https://tv.example/get.php?username=u&password=p")
            << QStringLiteral("https://tv.example");
        QTest::newRow("m3u: the first line")
            << QStringLiteral("m3u") << QStringLiteral(" a.example/x.m3u \nhttp://b.example/y.m3u")
            << QStringLiteral("http://a.example/x.m3u");
        QTest::newRow("m3u link unchanged")
            << QStringLiteral("m3u") << QStringLiteral("https://tv.example/get.php?username=u&password=p")
            << QStringLiteral("https://tv.example/get.php?username=u&password=p");
        QTest::newRow("empty") << QStringLiteral("xtream") << QStringLiteral("  ") << QStringLiteral("");
        QTest::newRow("no host") << QStringLiteral("m3u") << QStringLiteral("http://") << QStringLiteral("");
    }
    void testAddress() {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(QString, tested);
        SetupForm form;
        form.setType(type);
        form.setAddress(address);
        QCOMPARE(form.testAddress(), tested);
        QCOMPARE(form.address(), address); // the test touches no field
    }

    // The saved sources as rows: the type's stored name, or that a password is needed here.
    void savedSourceRows() {
        StateFixture f;
        SetupForm form;
        // setApp connects the form to the app, and sources() reads the rows from it.
        form.setApp(f.app.get());
        Source demo = AppState::demoSource();
        demo.name = QStringLiteral("Mine");
        // waitTask waits until the asynchronous add has finished, so sources() already contains
        // the new row.
        waitTask(f.app->addSource(demo));
        const QVariantList rows = form.sources();
        QCOMPARE(rows.size(), 1);
        // "detail" is the type's stored name ("demo"), not the user-given name "Mine".
        QCOMPARE(rows[0].toMap().value(QStringLiteral("detail")).toString(), QStringLiteral("demo"));
        QVERIFY(!rows[0].toMap().value(QStringLiteral("needsPassword")).toBool());
    }

    void onboardingChoices() {
        StateFixture f;
        OnboardingFlow flow;
        flow.setSettings(f.settings.get());
        // chosen returns the index of the option whose value equals the current setting; index 1
        // matches the default scale.
        QCOMPARE(flow.chosen(QStringLiteral("uiScale")), 1); // Normal
        f.settings->set(QStringLiteral("uiScale"), Json(1.05));
        QCOMPARE(flow.chosen(QStringLiteral("uiScale")), -1); // matches no option
        // choose writes the option's value into settings: uiScale option 3 is 1.3 and tvWidth
        // option 0 is 1120.
        flow.choose(QStringLiteral("uiScale"), 3);
        QCOMPARE(f.settings->uiScale(), 1.3);
        flow.choose(QStringLiteral("tvWidth"), 0);
        QCOMPARE(f.settings->tvWidth(), 1120);
        QCOMPARE(flow.chosen(QStringLiteral("tvWidth")), 0);
        flow.choose(QStringLiteral("audioLang"), 3);
        QCOMPARE(f.settings->audioLang(), QStringLiteral("fr,fre,fra"));
        flow.choose(QStringLiteral("tvMode"), 1);
        QVERIFY(f.settings->isTv());
        QCOMPARE(flow.chosen(QStringLiteral("tvMode")), 1);

        QSignalSpy done(&flow, &OnboardingFlow::done);
        QCOMPARE(flow.forwardLabel(), QStringLiteral("Next"));
        // Four calls move from step 0 to step 4, the last step, where the forward label changes.
        for (int i = 0; i < 4; ++i)
            flow.next();
        QCOMPARE(flow.step(), 4);
        QCOMPARE(flow.forwardLabel(), QStringLiteral("Connect my provider"));
        // Opened from settings, the last step's label is "Done". Calling next() there emits done
        // once and leaves the step at 4.
        flow.setFromSettings(true);
        QCOMPARE(flow.forwardLabel(), QStringLiteral("Done"));
        QCOMPARE(done.count(), 0);
        flow.next();
        QCOMPARE(done.count(), 1);
        QCOMPARE(flow.step(), 4);
    }

    void freeSelection() {
        FreePlaylistsModel m;
        // The tester checks the model's rows and signals for consistency after every change made
        // in this test.
        QAbstractItemModelTester tester(&m);
        QCOMPARE(m.rowCount(), int(freeCategories().size()));
        // The categories tab is the first tab, and 28 is the size of freeCategories() shown in it.
        QCOMPARE(m.selectAllLabel(), QStringLiteral("Select all 28 shown"));
        // toggle takes a row of the current tab. The selection survives tab switches and is kept
        // in the order the lists were ticked.
        m.toggle(2);
        m.toggle(0);
        m.setTab(2); // languages
        m.toggle(1);
        QCOMPARE(m.selectedCount(), 3);
        QCOMPARE(m.selectionText(), QStringLiteral("3 selected"));
        QCOMPARE(m.addLabel(), QStringLiteral("Add 3 lists"));
        const Source s = m.source();
        QCOMPARE(s.type, SourceType::m3u);
        // The urls are joined with newlines in tick order, so category 2 comes before category 0
        // and the language comes last.
        QCOMPARE(s.url,
                 QStringList({freeCategories()[2].url, freeCategories()[0].url, freeLanguages()[1].url})
                     .join(u'\n'));
        QCOMPARE(s.name, freeSourceName({freeCategories()[2], freeCategories()[0], freeLanguages()[1]}));
        QVERIFY(s.user.isEmpty() && s.pass.isEmpty());
        // Unticking and ticking again moves a list to the end.
        m.setTab(0);
        m.toggle(2);
        m.toggle(2);
        QCOMPARE(m.selection().last().id, freeCategories()[2].id);
        // Select all ticks the rest in display order; then it clears the shown ones only.
        m.toggleAll();
        // 29 is the 28 categories plus the language ticked on another tab.
        QCOMPARE(m.selectedCount(), 29);
        QVERIFY(m.allShownSelected());
        QCOMPARE(m.selectAllLabel(), QStringLiteral("Clear all 28 shown"));
        // 29 lists is more than the twelve allowed without a question, so confirmation is needed.
        QVERIFY(m.needsConfirm());
        m.toggleAll();
        // Clearing affects only the shown tab, so the ticked language is left.
        QCOMPARE(m.selectedCount(), 1);
        QCOMPARE(m.selection().first().id, freeLanguages()[1].id);
        m.clear();
        QCOMPARE(m.selectedCount(), 0);
        QCOMPARE(m.addLabel(), QString());
    }

    void freeConfirmRule() {
        FreePlaylistsModel m;
        // Toggles rows 0 to 11 of the first tab, twelve lists in all.
        for (int i = 0; i < 12; ++i)
            m.toggle(i);
        QVERIFY(!m.needsConfirm()); // twelve ordinary lists: no question
        m.toggle(12);
        QVERIFY(m.needsConfirm());
        QVERIFY(m.confirmText().startsWith(QStringLiteral("13 lists will be downloaded")));
        m.clear();
        m.setTab(3);
        QCOMPARE(m.rowCount(), 2);
        // Tab 3 has two rows, and row 1 alone triggers confirmation because it downloads a whole
        // directory.
        m.toggle(1); // the whole directory
        QVERIFY(m.needsConfirm());
        QVERIFY(m.confirmText().startsWith(QStringLiteral("1 lists will be downloaded")));
        QCOMPARE(m.source().name, QStringLiteral("Free: Every iptv-org channel, by country"));
    }

    // The Countries tab: filtered by name, the filter gone when the tab is shown again, ticks
    // kept; select all ticks only the shown countries.
    void countriesFilter() {
        LoopbackServer web;
        // The local server replaces the country list download, so the test needs no network.
        web.route(QStringLiteral("/countries.json"),
                  Reply::json(R"([{"name":"Germany","code":"DE"},{"name":"Greece","code":"GR"},)"
                              R"({"name":"France","code":"FR"}])"));
        const QString saved = FreeListSite::countriesUrl;
        // The static url has to be swapped before setTab(1) starts the fetch. It can be restored
        // once the data has arrived.
        FreeListSite::countriesUrl = web.url(QStringLiteral("/countries.json")).toString();
        FreePlaylistsModel m;
        m.setTab(1);
        // The fetch is asynchronous: right after setTab the tab is not ready, and QTRY_VERIFY runs
        // the event loop until it is.
        QVERIFY(!m.ready());
        QTRY_VERIFY(m.ready());
        FreeListSite::countriesUrl = saved;
        QCOMPARE(m.rowCount(), 3);
        // The filter is trimmed and ignores case: " GR " leaves Greece only, and "ge" leaves only
        // Germany of the three names.
        m.setFilter(QStringLiteral(" GR "));
        QCOMPARE(m.rowCount(), 1);
        m.setFilter(QStringLiteral("ge"));
        QCOMPARE(m.rowCount(), 1); // Germany
        // With the filter on, select all ticks only the one shown country.
        m.toggleAll();
        QCOMPARE(m.selectedCount(), 1);
        m.setTab(0);
        QCOMPARE(m.rowCount(), 28);
        m.setTab(1);
        QCOMPARE(m.filter(), QString());
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.selectedCount(), 1);
        // Showing the tab a second time uses the stored list, so the server sees only one request.
        QCOMPARE(web.requestCount(), 1); // fetched once per page
    }
};

// QTEST_MAIN runs every private slot as a test. The moc include is needed because the Q_OBJECT
// class is declared inside this .cpp.
QTEST_MAIN(TstSetupModels)
#include "tst_setup_models.moc"
