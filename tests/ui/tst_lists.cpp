// My lists and the collections pages over the demo catalogue: moves in the own order that carry
// titles not shown (another source, gone from the catalogue) along, the title menu's entries, the
// A-to-Z order, the chips, new / rename / delete of lists with their refusals, a list deleted or
// renamed elsewhere, the collection rows' subtitle, removal from a collection with its message and
// the queue a live channel opens with.
#include "app_state_fixture.h"
#include "collections_model.h"
#include "item_router.h"
#include "list_rules.h"
#include "my_lists_model.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "support/recording_routes.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace kv;

namespace {

// Gathers each item's key() in list order, so whole orders can be compared with one QCOMPARE
// against expected key lists.
QStringList keysOf(const ItemList &items) {
    QStringList out;
    for (const MediaItemPtr &i : items)
        out << i->key();
    return out;
}

// Pulls one named field out of every row map, in row order. A row without that field gives an
// empty string, since QVariantMap::value returns an invalid QVariant for a missing key.
QStringList column(const QVariantList &rows, const char *name) {
    QStringList out;
    for (const QVariant &v : rows)
        out << v.toMap().value(QString::fromLatin1(name)).toString();
    return out;
}

// The demo catalogue with three saved titles named A, x and B: A and B are the first two films, x
// a film of another source that the library does not show.
struct Saved {
    // Owns the AppState under test. Every Saved builds its own, so test functions share no saved
    // favourites or collections.
    test::StateFixture f;
    // The first three films of the shown catalogue, in catalogue order. The at() calls need the
    // demo source to list at least three movies.
    MediaItemPtr a, b, c;
    // A value copy of A with only its id changed. The tests use it as a saved title that the shown
    // catalogue does not contain.
    MediaItem x;
    Saved() {
        // Blocks until the demo source is active, so shown() already holds its movies when the
        // at() calls below run.
        waitTask(f.app->activate(AppState::demoSource()));
        a = f.app->shown()->movies.at(0);
        b = f.app->shown()->movies.at(1);
        c = f.app->shown()->movies.at(2);
        // Copying A first gives x every other field of a real film. Only the id, set next, tells
        // them apart.
        x = *a;
        x.id = u"elsewhere"_qs;
    }
    // The letters for the keys of an order.
    QString letters(const QStringList &keys) const {
        QStringList out;
        for (const QString &k : keys)
            out << (k == a->key() ? u"A"_qs : k == b->key() ? u"B"_qs : k == x.key() ? u"x"_qs : k);
        return out.join(u", ");
    }
    // Any letter other than "A" maps to B's key. The data rows name only A or B.
    QString keyOf(const QString &letter) const { return letter == u"A" ? a->key() : b->key(); }
};

} // namespace

// Each test function builds a fresh Saved, and with it a fresh AppState, so the only state carried
// between functions is the NavGuard and router singletons.
class TestLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so a guard left set by an earlier open() cannot affect the
    // next test.
    void init() { NavGuard::reset(); }

    // Favourites or a list saved as A, x, B where x is not shown: a move walks past x.
    void movesCarryHiddenTitles_data() {
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("order");
        // Each case runs twice: once on favourites (My list) and once on a collection. The
        // expected orders are the same for both.
        for (bool inList : {false, true}) {
            const char *where = inList ? "list" : "My list";
            // Saved A, x, B shows as A, B. "later" on A puts A after B, and x, which sat between
            // them, is left in front: x, B, A.
            QTest::addRow("%s: later on A", where) << inList << u"A"_qs << u"later"_qs << u"x, B, A"_qs;
            // B moves in front of A, and the hidden x stays behind A: B, A, x.
            QTest::addRow("%s: earlier on B", where) << inList << u"B"_qs << u"earlier"_qs << u"B, A, x"_qs;
            // B is second in the grid, so top and earlier give the same order.
            QTest::addRow("%s: top on B", where) << inList << u"B"_qs << u"top"_qs << u"B, A, x"_qs;
            // Not offered: the first title has no earlier, the last no later.
            QTest::addRow("%s: earlier on A refused", where) << inList << u"A"_qs << u"earlier"_qs << u"A, x, B"_qs;
            // A refused entry must leave the saved order exactly as it was.
            QTest::addRow("%s: later on B refused", where) << inList << u"B"_qs << u"later"_qs << u"A, x, B"_qs;
            QTest::addRow("%s: top on A refused", where) << inList << u"A"_qs << u"top"_qs << u"A, x, B"_qs;
        }
    }
    void movesCarryHiddenTitles() {
        QFETCH(bool, inList);
        QFETCH(QString, title);
        QFETCH(QString, entry);
        QFETCH(QString, order);
        Saved s;
        AppState &app = *s.f.app;
        const QString list = u"Mine"_qs;
        // Toggling adds each title at the end, so both branches save A, x, B in that order.
        if (inList) {
            QVERIFY(app.createCollection(list));
            app.toggleInCollection(list, *s.a);
            app.toggleInCollection(list, s.x);
            app.toggleInCollection(list, *s.b);
        } else {
            app.toggleFavorite(*s.a);
            app.toggleFavorite(s.x);
            app.toggleFavorite(*s.b);
        }
        MyListsModel model;
        // Checks the model's signals and row counts for consistency during everything below. Any
        // breach fails the test through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The tester is attached before setApp, so it also sees the model fill from the app.
        model.setApp(&app);
        // Chip 0 is My list. Chip 1 is the first collection, here "Mine".
        if (inList) model.chooseChip(1);
        QCOMPARE(model.shownList(), inList ? list : QString());
        // The grid hides x, so only A and B are shown while three keys are saved.
        QCOMPARE(keysOf(model.titles()), (QStringList{s.a->key(), s.b->key()}));
        // Passes the title's key and the entry id, the same ids that menuEntries reports ("top",
        // "earlier", "later", "remove").
        model.act(s.keyOf(title), entry);
        // Reads back the stored order, x included. The collection was created above, so find() is
        // not at the end.
        const QStringList saved = inList ? *app.collections().find(list) : app.favorites().list();
        QCOMPARE(s.letters(saved), order);
        // The grid follows at once.
        QStringList shown;
        // The grid is expected to equal the saved order with x dropped. For "later on A" that is
        // x, B, A minus x, giving B, A.
        for (const QString &k : saved)
            if (k != s.x.key()) shown << k;
        QCOMPARE(keysOf(model.titles()), shown);
    }

    // Inputs are the title's index, the number of titles, whether A to Z is on, and the list name.
    // An empty name means My list.
    void menuEntries_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("titles");
        // The first title gets no top or earlier entry. Remove is always last.
        QTest::newRow("first of three") << 0 << 3 << false << QString()
                                        << QStringList{u"Move later"_qs, u"Remove from My list"_qs};
        QTest::newRow("middle of three")
            << 1 << 3 << false << QString()
            << QStringList{u"Move to the top"_qs, u"Move earlier"_qs, u"Move later"_qs, u"Remove from My list"_qs};
        QTest::newRow("last of three") << 2 << 3 << false << QString()
                                       << QStringList{u"Move to the top"_qs, u"Move earlier"_qs, u"Remove from My list"_qs};
        // A single title can be neither moved up nor moved down, so only remove is left.
        QTest::newRow("the only one") << 0 << 1 << false << QString() << QStringList{u"Remove from My list"_qs};
        // With A to Z on, no move is offered anywhere in the list.
        QTest::newRow("A to Z: remove only") << 1 << 3 << true << QString() << QStringList{u"Remove from My list"_qs};
        // The list's own name goes into the remove entry. Index 1 of 2 is the last title, so there
        // is no later entry.
        QTest::newRow("a list, as written") << 1 << 2 << false << u"Friday movie night"_qs
                                            << QStringList{u"Move to the top"_qs, u"Move earlier"_qs,
                                                           u"Remove from Friday movie night"_qs};
        QTest::newRow("a list, A to Z") << 0 << 2 << true << u"Kids"_qs << QStringList{u"Remove from Kids"_qs};
    }
    void menuEntries() {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(bool, sorted);
        QFETCH(QString, list);
        QFETCH(QStringList, titles);
        QStringList got;
        // Calls the free function directly and compares only the titles, not the ids or icons.
        for (const lists::MenuEntry &e : lists::menuEntries(index, count, sorted, list))
            got << e.title;
        QCOMPARE(got, titles);
    }

    // The model's menu follows the order shown and the flag; A to Z sorts by name and moves nothing.
    void aToZ() {
        Saved s;
        AppState &app = *s.f.app;
        app.toggleFavorite(*s.c); // Sintel
        app.toggleFavorite(*s.a); // Big Buck Bunny
        app.toggleFavorite(*s.b); // Elephants Dream
        MyListsModel model;
        model.setApp(&app);
        // Unsorted, the grid keeps the saved order: Sintel, Big Buck Bunny, Elephants Dream.
        QCOMPARE(keysOf(model.titles()), (QStringList{s.c->key(), s.a->key(), s.b->key()}));
        // The model's menuEntries takes a grid index and reports each entry's id. The icon field
        // is checked next.
        QCOMPARE(column(model.menuEntries(0), "id"), (QStringList{u"later"_qs, u"remove"_qs}));
        QCOMPARE(column(model.menuEntries(2), "id"), (QStringList{u"top"_qs, u"earlier"_qs, u"remove"_qs}));
        QCOMPARE(column(model.menuEntries(2), "icon"),
                 (QStringList{u"vertical_align_top"_qs, u"arrow_back"_qs, u"close"_qs}));
        // Sorting by name gives Big Buck Bunny, Elephants Dream, Sintel, that is A, B, C.
        model.setAToZ(true);
        QCOMPARE(keysOf(model.titles()), (QStringList{s.a->key(), s.b->key(), s.c->key()}));
        QCOMPARE(column(model.menuEntries(1), "id"), QStringList{u"remove"_qs});
        // A move is refused while sorted, and the saved favourites order stays C, A, B.
        QVERIFY(!model.act(s.b->key(), u"later"_qs));
        QCOMPARE(app.favorites().list(), (QStringList{s.c->key(), s.a->key(), s.b->key()}));
        // Remove still works under A to Z and takes B out of favourites.
        QVERIFY(model.act(s.b->key(), u"remove"_qs));
        QVERIFY(!app.isFavorite(*s.b));
        QCOMPARE(keysOf(model.titles()), (QStringList{s.a->key(), s.c->key()}));
        model.setAToZ(false);
        // Turning A to Z off goes back to the saved order, which has lost B: C, A.
        QCOMPARE(keysOf(model.titles()), (QStringList{s.c->key(), s.a->key()}));
    }

    void aToZOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("plain") << QStringList{u"Sintel"_qs, u"Big Buck Bunny"_qs, u"Elephants Dream"_qs}
                               << QStringList{u"Big Buck Bunny"_qs, u"Elephants Dream"_qs, u"Sintel"_qs};
        // "Émile" sorts between "alpha" and "zorro", so neither the capital nor the accent changes
        // its place.
        QTest::newRow("case and accents ignored") << QStringList{u"zorro"_qs, u"Émile"_qs, u"alpha"_qs}
                                                  << QStringList{u"alpha"_qs, u"Émile"_qs, u"zorro"_qs};
        // The leading quote is ignored, so "Bravo" sorts by B, ahead of "The End".
        QTest::newRow("punctuation ignored") << QStringList{u"The End"_qs, u"\"Bravo\""_qs}
                                             << QStringList{u"\"Bravo\""_qs, u"The End"_qs};
        // "A 1" and "a-1" compare as equal under these rules, so they keep their input order. Both
        // come before "b".
        QTest::newRow("equal names keep their order") << QStringList{u"b"_qs, u"A 1"_qs, u"a-1"_qs}
                                                      << QStringList{u"A 1"_qs, u"a-1"_qs, u"b"_qs};
    }
    void aToZOrder() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        ItemList::Vector items;
        // Each test item uses its name as id too, so every item is distinct and movie is the only
        // kind set.
        for (const QString &n : names) {
            auto m = std::make_shared<MediaItem>();
            m->id = n;
            m->name = n;
            m->kind = MediaKind::movie;
            items.push_back(m);
        }
        QStringList got;
        // aToZ takes an ItemList built from the vector and returns the items in sorted order.
        for (const MediaItemPtr &i : lists::aToZ(ItemList(std::move(items))))
            got << i->name;
        QCOMPARE(got, sorted);
    }

    void chipsAndSelection() {
        Saved s;
        AppState &app = *s.f.app;
        // Favourites get A and the hidden x. "Kids" stays empty, and "Mine" gets B, C and x.
        app.toggleFavorite(*s.a);
        app.toggleFavorite(s.x);
        QVERIFY(app.createCollection(u"Kids"_qs));
        QVERIFY(app.createCollection(u"Mine"_qs));
        app.toggleInCollection(u"Mine"_qs, *s.b);
        app.toggleInCollection(u"Mine"_qs, *s.c);
        app.toggleInCollection(u"Mine"_qs, s.x);
        MyListsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setApp(&app);
        // Each chip is a name, two spaces, then the number of shown titles. Hidden x is not
        // counted: My list has 1, Mine has 2.
        QCOMPARE(model.chips(), (QStringList{u"My list  1"_qs, u"Kids  0"_qs, u"Mine  2"_qs}));
        // A new model starts on My list, titled "My lists", with isList false.
        QCOMPARE(model.chip(), 0);
        QCOMPARE(model.title(), u"My lists"_qs);
        QVERIFY(!model.isList());
        // Chip 2 is the second collection. Choosing it makes the page title the list's name.
        model.chooseChip(2);
        QCOMPARE(model.shownList(), u"Mine"_qs);
        QCOMPARE(model.title(), u"Mine"_qs);
        QCOMPARE(model.chip(), 2);
        // The grid holds B and C in saved order, without x.
        QCOMPARE(keysOf(model.titles()), (QStringList{s.b->key(), s.c->key()}));
        model.chooseChip(0);
        QCOMPARE(model.shownList(), QString());
        QCOMPARE(keysOf(model.titles()), QStringList{s.a->key()});
    }

    void emptyHints() {
        Saved s;
        AppState &app = *s.f.app;
        // x is the only favourite. A list holding only hidden titles counts as empty and gets the
        // empty hint.
        app.toggleFavorite(s.x); // saved, but not shown
        QVERIFY(app.createCollection(u"Kids"_qs));
        MyListsModel model;
        model.setApp(&app);
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.emptyHint(),
                 u"Nothing here yet. Press and hold a title, or choose My list on its page, to save it here."_qs);
        // An empty collection shows its own hint, different from My list's.
        model.chooseChip(1);
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.emptyHint(), u"Nothing here yet. Open a movie or series and choose Add to collection."_qs);
        // A single collection's page also counts only shown titles: "Kids" has none.
        CollectionModel one;
        one.setApp(&app);
        one.setName(u"Kids"_qs);
        QCOMPARE(one.count(), 0);
    }

    void newList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The name is trimmed, the new list becomes the shown one, and an empty string means
        // success.
        QTest::newRow("made and shown, trimmed") << u"  Friday  "_qs << QString() << u"Friday"_qs;
        // Names clash regardless of case. The message is returned and the page stays on Mine.
        QTest::newRow("taken, another case") << u"kids"_qs << u"That name is taken."_qs << u"Mine"_qs;
        // A blank name returns no message and changes nothing.
        QTest::newRow("blank does nothing") << u"   "_qs << QString() << u"Mine"_qs;
    }
    void newList() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Saved s;
        AppState &app = *s.f.app;
        QVERIFY(app.createCollection(u"Kids"_qs));
        QVERIFY(app.createCollection(u"Mine"_qs));
        MyListsModel model;
        model.setApp(&app);
        // Starts on Mine, so each row shows whether the choice moved or stayed.
        model.chooseChip(2);
        QCOMPARE(model.createList(typed), message);
        QCOMPARE(model.shownList(), shown);
        // The chip is the list's position among the collection names plus one. "Friday" is created
        // after Kids and Mine, so its chip is 3.
        QCOMPARE(model.chip(), int(app.collections().keys().indexOf(shown)) + 1);
    }

    // Renaming the list shown keeps it shown under the new name, its chip moved to the end.
    void renameShownList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("shown");
        // The renamed list moves to the end of the names, and the chip follows it: Mine, Films
        // gives chip 2.
        QTest::newRow("new name") << u" Films "_qs << QString() << QStringList{u"Mine"_qs, u"Films"_qs} << u"Films"_qs;
        // A change of case only is allowed, because the only clash is with the list itself.
        QTest::newRow("case only") << u"KIDS"_qs << QString() << QStringList{u"Mine"_qs, u"KIDS"_qs} << u"KIDS"_qs;
        QTest::newRow("clash with another, any case")
            << u"mINE"_qs << u"That name is taken."_qs << QStringList{u"Kids"_qs, u"Mine"_qs} << u"Kids"_qs;
        // Renaming to the same name keeps Kids first. The collections page's rename still moves
        // the list to the end.
        QTest::newRow("unchanged does nothing")
            << u"Kids"_qs << QString() << QStringList{u"Kids"_qs, u"Mine"_qs} << u"Kids"_qs;
    }
    void renameShownList() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, names);
        QFETCH(QString, shown);
        Saved s;
        AppState &app = *s.f.app;
        QVERIFY(app.createCollection(u"Kids"_qs));
        QVERIFY(app.createCollection(u"Mine"_qs));
        // Kids holds A, so the last check shows the titles travel with a rename.
        app.toggleInCollection(u"Kids"_qs, *s.a);
        MyListsModel model;
        model.setApp(&app);
        model.chooseChip(1);
        QCOMPARE(model.renameList(typed), message);
        QCOMPARE(app.collections().keys(), names);
        QCOMPARE(model.shownList(), shown);
        QCOMPARE(model.chip(), int(names.indexOf(shown)) + 1);
        QCOMPARE(keysOf(model.titles()), QStringList{s.a->key()});
    }

    void deleteShownList() {
        Saved s;
        AppState &app = *s.f.app;
        app.toggleFavorite(*s.a);
        QVERIFY(app.createCollection(u"Kids"_qs));
        app.toggleInCollection(u"Kids"_qs, *s.b);
        MyListsModel model;
        model.setApp(&app);
        model.chooseChip(1);
        // The question quotes the shown list's name.
        QCOMPARE(model.deleteQuestion(), u"Delete \"Kids\"?"_qs);
        model.deleteList();
        QVERIFY(app.collections().isEmpty());
        // With its list gone, the model falls back to My list on chip 0, and only the My list chip
        // is left.
        QCOMPARE(model.shownList(), QString());
        QCOMPARE(model.chip(), 0);
        QCOMPARE(model.chips(), QStringList{u"My list  1"_qs});
        QCOMPARE(keysOf(model.titles()), QStringList{s.a->key()});
        // The titles stay in the library.
        QVERIFY(app._byKey(s.b->key()));
    }

    // A list deleted or renamed elsewhere falls back to My list; a new one elsewhere keeps the choice.
    void changedElsewhere_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        // A deleted or renamed list is gone under its old name, so the model falls back to My
        // list.
        QTest::newRow("deleted") << u"delete"_qs << QString();
        QTest::newRow("renamed") << u"rename"_qs << QString();
        // "Weekend" is added after Kids, so Kids stays shown on chip 1.
        QTest::newRow("another list made") << u"create"_qs << u"Kids"_qs;
    }
    void changedElsewhere() {
        QFETCH(QString, change);
        QFETCH(QString, shown);
        Saved s;
        AppState &app = *s.f.app;
        QVERIFY(app.createCollection(u"Kids"_qs));
        MyListsModel model;
        model.setApp(&app);
        model.chooseChip(1);
        QCOMPARE(model.shownList(), u"Kids"_qs);
        // Each change goes through AppState, not the model, so the model has to follow the app's
        // changes by itself.
        if (change == u"delete")
            app.deleteCollection(u"Kids"_qs);
        else if (change == u"rename")
            QVERIFY(app.renameCollection(u"Kids"_qs, u"Children"_qs));
        else
            QVERIFY(app.createCollection(u"Weekend"_qs));
        QCOMPARE(model.shownList(), shown);
        QCOMPARE(model.chip(), shown.isEmpty() ? 0 : 1);
    }

    void liveQueueOfTheShownTitles() {
        Saved s;
        AppState &app = *s.f.app;
        // Copies the demo's live channels. At least three are needed.
        const ItemList live = app.shown()->live;
        // Saved order is live 2, film A, live 0, so the grid's third title is live 0.
        app.toggleFavorite(*live.at(2));
        app.toggleFavorite(*s.a);
        app.toggleFavorite(*live.at(0));
        test::RecordingRoutes routes;
        // Installs the recorder into the router singleton. It is cleared again at the end because
        // `routes` is local and goes out of scope when the function returns.
        ItemRouter::instance().setRoutes(&routes);
        MyListsModel model;
        model.setApp(&app);
        // Opens grid index 2, which is live 0.
        model.open(2);
        QCOMPARE(routes.log, QStringList{u"open "_qs + live.at(0)->name});
        // The queue holds only the live titles of the grid, in grid order: live 2 then live 0.
        // Film A is left out.
        QCOMPARE(keysOf(routes.queue), (QStringList{live.at(2)->key(), live.at(0)->key()}));

        // A collection opens its titles without a queue.
        QVERIFY(app.createCollection(u"Kids"_qs));
        // Kids gets live 0, 1 and 2 in that order, so its index 1 is live 1.
        for (int i = 0; i < 3; ++i)
            app.toggleInCollection(u"Kids"_qs, *live.at(i));
        CollectionModel one;
        one.setApp(&app);
        one.setName(u"Kids"_qs);
        // Clears the guard again before the second open, as init does before each test.
        NavGuard::reset();
        one.open(1);
        QCOMPARE(routes.log.last(), u"open "_qs + live.at(1)->name);
        // The queue recorded by the first open is expected to be replaced by an empty one.
        QVERIFY(routes.queue.isEmpty());
        ItemRouter::instance().setRoutes(nullptr);
    }

    // The collections page: rows with their counts, create, rename, delete.
    void collectionRows() {
        Saved s;
        AppState &app = *s.f.app;
        CollectionsModel model;
        model.setApp(&app);
        // A new app has no collections, so there are no rows.
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.create(u"Kids"_qs), QString());
        // Accepted after trimming, and listed as "Weekend".
        QCOMPARE(model.create(u" Weekend "_qs), QString());
        // Clashes with "Kids" regardless of case, so no third row appears.
        QCOMPARE(model.create(u"KIDS"_qs), u"That name is taken."_qs);
        // Every shown film goes into Weekend. The expected subtitle implies the demo shows three.
        for (const MediaItemPtr &m : app.shown()->movies)
            app.toggleInCollection(u"Weekend"_qs, *m);
        MediaItem gone = *s.a;
        // Two more copies of A with ids the catalogue lacks. They are saved but not shown.
        for (const char *id : {"gone1", "gone2"}) {
            gone.id = QString::fromLatin1(id);
            app.toggleInCollection(u"Weekend"_qs, gone);
        }
        QCOMPARE(column(model.rows(), "name"), (QStringList{u"Kids"_qs, u"Weekend"_qs}));
        // "here" counts shown titles and "saved" counts all stored keys: Weekend has 3 films plus
        // gone1 and gone2, so "3 here · 5 saved".
        QCOMPARE(column(model.rows(), "subtitle"), (QStringList{u"0 here · 0 saved"_qs, u"3 here · 5 saved"_qs}));
        QCOMPARE(model.deleteQuestion(u"Kids"_qs), u"Delete \"Kids\"?"_qs);
        model.remove(u"Kids"_qs);
        // Removing by name deletes the collection without asking. deleteQuestion only builds the
        // text.
        QCOMPARE(column(model.rows(), "name"), QStringList{u"Weekend"_qs});
    }

    void collectionRename_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("names");
        const QString taken = u"That name is taken."_qs;
        // Collections start as Kids, Weekend, Films. Any accepted rename moves the list to the
        // end.
        QTest::newRow("to another name: listed last")
            << u"Kids"_qs << u"Children"_qs << QString() << QStringList{u"Weekend"_qs, u"Films"_qs, u"Children"_qs};
        QTest::newRow("case only: kids to Kids")
            << u"Kids"_qs << u"kids"_qs << QString() << QStringList{u"Weekend"_qs, u"Films"_qs, u"kids"_qs};
        // Even a rename to the same name counts as a rename and moves the list to the end.
        QTest::newRow("unchanged: moves to the end")
            << u"Kids"_qs << u"Kids"_qs << QString() << QStringList{u"Weekend"_qs, u"Films"_qs, u"Kids"_qs};
        // "  Movies  " is stored as "Movies".
        QTest::newRow("trimmed") << u"Films"_qs << u"  Movies  "_qs << QString()
                                 << QStringList{u"Kids"_qs, u"Weekend"_qs, u"Movies"_qs};
        QTest::newRow("clash, same case") << u"Kids"_qs << u"Weekend"_qs << taken
                                          << QStringList{u"Kids"_qs, u"Weekend"_qs, u"Films"_qs};
        // The clash ignores case, so nothing moves.
        QTest::newRow("clash, another case") << u"Kids"_qs << u"wEEKEND"_qs << taken
                                             << QStringList{u"Kids"_qs, u"Weekend"_qs, u"Films"_qs};
        QTest::newRow("blank does nothing") << u"Kids"_qs << u"   "_qs << QString()
                                            << QStringList{u"Kids"_qs, u"Weekend"_qs, u"Films"_qs};
    }
    void collectionRename() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QStringList, names);
        Saved s;
        AppState &app = *s.f.app;
        for (const QString &n : {u"Kids"_qs, u"Weekend"_qs, u"Films"_qs})
            QVERIFY(app.createCollection(n));
        // The renamed list holds A and the hidden x, so the last check shows both move with it.
        app.toggleInCollection(from, *s.a);
        app.toggleInCollection(from, s.x);
        CollectionsModel model;
        model.setApp(&app);
        QCOMPARE(model.rename(from, to), message);
        QCOMPARE(column(model.rows(), "name"), names);
        QCOMPARE(app.collections().keys(), names);
        // The titles, hidden ones too, go with the list.
        const QString now = message.isEmpty() && !to.trimmed().isEmpty() ? to.trimmed() : from;
        QCOMPARE(*app.collections().find(now), (QStringList{s.a->key(), s.x.key()}));
    }

    // A collection's page: removal at once with its message; a deleted collection shows nothing.
    void collectionRemoval() {
        Saved s;
        AppState &app = *s.f.app;
        QVERIFY(app.createCollection(u"Kids"_qs));
        app.toggleInCollection(u"Kids"_qs, *s.a);
        app.toggleInCollection(u"Kids"_qs, s.x);
        app.toggleInCollection(u"Kids"_qs, *s.c);
        CollectionModel one;
        QAbstractItemModelTester tester(&one, QAbstractItemModelTester::FailureReportingMode::QtTest);
        one.setApp(&app);
        one.setName(u"Kids"_qs);
        // Saved order is A, x, Sintel. The grid drops x and shows A, Sintel.
        QCOMPARE(keysOf(one.titles()), (QStringList{s.a->key(), s.c->key()}));
        // removeAt takes a grid index, so index 1 is Sintel. It returns the message to show.
        QCOMPARE(one.removeAt(1), u"Removed \"Sintel\" from Kids"_qs);
        // Only Sintel goes. Hidden x keeps its place after A.
        QCOMPARE(*app.collections().find(u"Kids"_qs), (QStringList{s.a->key(), s.x.key()}));
        QCOMPARE(keysOf(one.titles()), QStringList{s.a->key()});
        // An index past the grid returns an empty message and removes nothing.
        QCOMPARE(one.removeAt(5), QString());
        QVERIFY(app.renameCollection(u"Kids"_qs, u"Children"_qs));
        QCOMPARE(one.count(), 0);
        // After a rename elsewhere the page keeps its old name and shows nothing, since no
        // collection has that name now.
        QCOMPARE(one.name(), u"Kids"_qs);
    }
};

// Generates main() to run every private slot of TestLists, each _data slot feeding its test.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
