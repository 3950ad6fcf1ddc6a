// The view-models of the screens the settings open, over a real application state showing the
// playlist on loopback: the edited channels (row order, titles, second lines, arrows, moves and undos)
// and the shader list (switches, deleting, ordering, adding a custom shader after the textual
// check).
#include "app_state_fixture.h"
#include "edited_channels_model.h"
#include "shader_list_model.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "util/clock.h"

#include <QTest>

using namespace kv;

namespace {

// A minimal source carrying both a "//!HOOK" line and a hook() function; the rejected sources
// further down each lack one of these, or are empty or blank, and this one is the body every
// accepted add uses.
const QString kHookSource = QStringLiteral("//!HOOK LUMA\n//!BIND HOOKED\nvec4 hook() { return HOOKED_tex(HOOKED_pos); }");
// The exact text addCustom returns when it rejects a source; an empty returned string means the
// shader was added.
const QString kNotAHook =
    QStringLiteral("That does not look like an mpv hook shader (needs //!HOOK and hook()).");

// One line per row: "title | status | arrows", arrows being "up", "down", "up down" or "-".
QStringList describe(const EditedChannelsModel &m) {
    QStringList out;
    for (const QVariant &v : m.rows()) {
        const QVariantMap row = v.toMap();
        QStringList arrows;
        // A middle row sets both flags and reads "up down"; a row with neither flag, such as a
        // hidden or renamed channel, reads "-".
        if (row.value(u"canUp"_qs).toBool()) arrows << u"up"_qs;
        if (row.value(u"canDown"_qs).toBool()) arrows << u"down"_qs;
        out << row.value(u"title"_qs).toString() + u" | "_qs + row.value(u"status"_qs).toString() + u" | "_qs +
                   (arrows.isEmpty() ? u"-"_qs : arrows.join(u' '));
    }
    return out;
}

// A playlist of six channels on loopback, made the active source.
struct Library {
    test::LoopbackServer web;
    // Blocks until the source is added, so shown() already holds the channels when a test goes on.
    Library(test::StateFixture &f) {
        QByteArray list = "#EXTM3U\n";
        // Six channels, one more than editedRows takes, so the steps on #0..#4 always have a
        // channel to act on.
        for (const char *name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"})
            list += QByteArray("#EXTINF:-1 group-title=\"General\",") + name + "\nhttp://l.test/" + name + ".ts\n";
        web.route(u"/lib.m3u"_qs, test::Reply::text(list));
        waitTask(f.app->addSource(test::m3uSource(u"Lib"_qs, web.url(u"/lib.m3u"_qs))));
    }
};

// Collects one field from every row as a string; a row without that field contributes an empty
// string.
QStringList column(const QVariantList &rows, const QString &name) {
    QStringList out;
    for (const QVariant &v : rows)
        out << v.toMap().value(name).toString();
    return out;
}

} // namespace

class TestSettingsScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Steps on the channels #0..#4 ("pin 1", "hide 3", "rename 2 New", "up 1", "down 0",
    // "undo 2", "ghost": a pin of a channel no longer in the library), then the rows, where "#n"
    // stands for channel n's name.
    void editedRows_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three pins and a hidden channel")
            << QStringList{u"pin 0"_qs, u"pin 1"_qs, u"pin 2"_qs, u"hide 3"_qs}
            << QStringList{u"#0 | Pinned (1) | down"_qs, u"#1 | Pinned (2) | up down"_qs,
                           u"#2 | Pinned (3) | up"_qs, u"#3 | Hidden | -"_qs};
        QTest::newRow("move up the second pin")
            << QStringList{u"pin 0"_qs, u"pin 1"_qs, u"pin 2"_qs, u"hide 3"_qs, u"up 1"_qs}
            << QStringList{u"#1 | Pinned (1) | down"_qs, u"#0 | Pinned (2) | up down"_qs,
                           u"#2 | Pinned (3) | up"_qs, u"#3 | Hidden | -"_qs};
        // Rows follow the order edits were first made, so the renamed channel comes before the
        // hidden one; pinning it adds no second row, and the pin status comes before the former
        // name.
        QTest::newRow("renamed, then pinned: among the pins, once")
            << QStringList{u"rename 4 Evening news"_qs, u"hide 3"_qs, u"pin 4"_qs}
            << QStringList{u"Evening news | Pinned (1)  ·  Was \"#4\" | -"_qs, u"#3 | Hidden | -"_qs};
        QTest::newRow("edits in the order first made")
            << QStringList{u"hide 3"_qs, u"rename 1 One"_qs, u"rename 3 Three"_qs}
            << QStringList{u"Three | Hidden  ·  Was \"#3\" | -"_qs, u"One | Was \"#1\" | -"_qs};
        // Pinned first, the missing channel takes place 1; with no channel left to name it, its
        // row shows the key built from its id.
        QTest::newRow("a pin whose channel is gone is named by its key")
            << QStringList{u"ghost"_qs, u"pin 0"_qs}
            << QStringList{u"live:gone-channel | Pinned (1) | down"_qs, u"#0 | Pinned (2) | up"_qs};
        // Removing the first pin renumbers the other pin to place 1, and as the only pin it has no
        // arrows.
        QTest::newRow("undo one") << QStringList{u"pin 0"_qs, u"pin 1"_qs, u"hide 3"_qs, u"undo 0"_qs}
                                  << QStringList{u"#1 | Pinned (1) | -"_qs, u"#3 | Hidden | -"_qs};
        QTest::newRow("undo all") << QStringList{u"pin 0"_qs, u"rename 1 X"_qs, u"hide 3"_qs, u"undoAll"_qs}
                                  << QStringList{};
    }
    void editedRows() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        test::StateFixture f;
        Library library(f);
        // Checks that at least five channels exist, because the steps index ch[0] to ch[4].
        QVERIFY(f.app->shown()->live.size() >= 5);
        // The items are captured before any step runs; once a channel is hidden, shown() may no
        // longer list it, but the steps still need its key and name.
        QList<MediaItemPtr> ch;
        for (int i = 0; i < 5; ++i)
            ch << f.app->shown()->live.at(i);
        EditedChannelsModel m;
        m.setApp(f.app.get());
        for (const QString &step : steps) {
            const QStringList w = step.split(u' ');
            // Gives -1 for one-word steps ("ghost", "undoAll"); those branches never index ch.
            const int n = w.size() > 1 ? w[1].toInt() : -1;
            if (w[0] == u"pin") {
                f.app->pinChannel(*ch[n]);
            } else if (w[0] == u"hide") {
                f.app->hideChannel(*ch[n]);
            } else if (w[0] == u"rename") {
                // Joins every word after the index, so names with spaces such as "Evening news"
                // survive the split.
                f.app->renameChannel(*ch[n], w.mid(2).join(u' '));
            } else if (w[0] == u"up") {
                // Moves and undos go through the model, by key, while pins, hides and renames go
                // straight to the state; the model must pick these up by itself.
                m.moveUp(ch[n]->key());
            } else if (w[0] == u"down") {
                m.moveDown(ch[n]->key());
            } else if (w[0] == u"undo") {
                m.undo(ch[n]->key());
            } else if (w[0] == u"undoAll") {
                m.undoAll();
            } else if (w[0] == u"ghost") {
                // Never added to the library; its id "gone-channel" becomes the key
                // "live:gone-channel" seen in the expected row.
                MediaItem gone;
                gone.id = u"gone-channel"_qs;
                gone.name = u"Gone"_qs;
                f.app->pinChannel(gone);
            }
        }
        QStringList want;
        for (QString line : expected) {
            // Swaps each placeholder for the real channel name, so "#1 | Pinned (2) | up down" is
            // compared against channel 1's name.
            for (int i = 4; i >= 0; --i)
                line.replace(u'#' + QString::number(i), ch[i]->name);
            want << line;
        }
        QCOMPARE(describe(m), want); // the model follows the state's notifications
        // Checks that count() agrees with the number of rows that rows() returns.
        QCOMPARE(m.count(), want.size());
    }

    void editedRowIcons() {
        test::StateFixture f;
        Library library(f);
        const MediaItemPtr a = f.app->shown()->live.at(0);
        const MediaItemPtr b = f.app->shown()->live.at(1);
        const MediaItemPtr c = f.app->shown()->live.at(2);
        f.app->pinChannel(*a);
        f.app->hideChannel(*b);
        f.app->renameChannel(*c, u"Renamed"_qs);
        EditedChannelsModel m;
        // The model is given the state only after the edits, so it must read the edits that
        // already exist.
        m.setApp(f.app.get());
        // One icon per kind of edit, in the order the edits were made: pin, hide, rename.
        QCOMPARE(column(m.rows(), u"icon"_qs), (QStringList{u"push_pin"_qs, u"visibility_off"_qs, u"edit"_qs}));
        // Undo brings the hidden channel back into the library shown.
        m.undo(b->key());
        // After the undo, the state can find b by its key again.
        QVERIFY(f.app->_byKey(b->key()));
        QCOMPARE(m.count(), 2);
    }

    // --- the shader list

    void addWithEmptyName() {
        test::StateFixture f;
        // A fixed millisecond time; the id of a new custom shader is "custom_" followed by this
        // value, giving "custom_1700000000123".
        ManualClock clock(1'700'000'000'123);
        ScopedClock scoped(clock);
        ShaderListModel m;
        m.setSettings(f.settings.get());
        const int before = m.count();
        QVERIFY(before > 0); // the built-in shaders
        // A blank name and a source padded with whitespace are both accepted; the name falls back
        // to "Custom shader" and the source is stored trimmed.
        QCOMPARE(m.addCustom(u"   "_qs, u"\n  "_qs + kHookSource + u"\n\n"_qs), QString());
        QCOMPARE(m.count(), before + 1);
        const QVariantMap last = m.rows().last().toMap();
        QCOMPARE(last.value(u"name"_qs).toString(), u"Custom shader"_qs);
        QCOMPARE(last.value(u"id"_qs).toString(), u"custom_1700000000123"_qs);
        // A newly added shader starts switched off.
        QCOMPARE(last.value(u"enabled"_qs).toBool(), false);
        QCOMPARE(last.value(u"custom"_qs).toBool(), true);
        QCOMPARE(last.value(u"subtitle"_qs).toString(), u"Custom"_qs);
        QCOMPARE(f.settings->customShaders().last().src, kHookSource); // trimmed
        QVERIFY(f.settings->customShaders().last().desc.isEmpty());
        // A second one in the same millisecond gets an id of its own; a typed name is trimmed.
        QCOMPARE(m.addCustom(u" Film grain "_qs, kHookSource), QString());
        QCOMPARE(m.rows().last().toMap().value(u"name"_qs).toString(), u"Film grain"_qs);
        // The clock has not moved, yet the second shader still gets a different id.
        QVERIFY(m.rows().last().toMap().value(u"id"_qs).toString() != last.value(u"id"_qs).toString());
        // Kept: the next run reads them back.
        f.restart();
        ShaderListModel again;
        again.setSettings(f.settings.get());
        QCOMPARE(again.count(), before + 2);
    }

    void sourceThatIsNoHookShader_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("no hook()") << u"//!HOOK LUMA\n//!BIND HOOKED\nvec4 main() { return vec4(0); }"_qs;
        QTest::newRow("no //!HOOK") << u"//!BIND HOOKED\nvec4 hook() { return vec4(0); }"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << u" \n\t "_qs;
    }
    void sourceThatIsNoHookShader() {
        QFETCH(QString, source);
        test::StateFixture f;
        ShaderListModel m;
        m.setSettings(f.settings.get());
        const QStringList before = m.ids();
        // A rejected source returns kNotAHook and changes neither the model's ids nor the saved
        // custom shaders.
        QCOMPARE(m.addCustom(u"Mine"_qs, source), kNotAHook);
        QCOMPARE(m.ids(), before);
        QVERIFY(f.settings->customShaders().isEmpty());
    }

    void deletingAnEnabledCustomShader() {
        test::StateFixture f;
        ShaderListModel m;
        m.setSettings(f.settings.get());
        QCOMPARE(m.addCustom(u"Mine"_qs, kHookSource), QString());
        const QString id = m.ids().last();
        const QString builtIn = m.ids().first();
        // Both shaders are switched on, so the check below shows that deleting one takes away only
        // its own id.
        m.setEnabled(id, true);
        m.setEnabled(builtIn, true);
        QVERIFY(f.settings->enabledShaders().contains(id));
        QVERIFY(m.rows().last().toMap().value(u"enabled"_qs).toBool());
        m.remove(id);
        QVERIFY(!m.ids().contains(id));
        QCOMPARE(f.settings->enabledShaders(), QStringList{builtIn});
        QVERIFY(f.settings->customShaders().isEmpty());
        // A built-in shader cannot be deleted, only switched off.
        m.remove(builtIn);
        QVERIFY(m.ids().contains(builtIn));
        // Switching the built-in shader off empties the enabled list again.
        m.setEnabled(builtIn, false);
        QVERIFY(f.settings->enabledShaders().isEmpty());
    }

    void movingTheLastRowToTheTop() {
        test::StateFixture f;
        ShaderListModel m;
        m.setSettings(f.settings.get());
        QCOMPARE(m.addCustom(u"Mine"_qs, kHookSource), QString());
        const QStringList before = m.ids();
        // At least three rows, so the later move to place 2 lands somewhere other than the top.
        QVERIFY(before.size() >= 3);
        const QString last = before.last();
        m.setEnabled(before.first(), true);
        m.setEnabled(last, true);
        m.move(last, 0);
        QStringList expected = before;
        // The expected order: the same ids rotated, with the last one moved to the front.
        expected.move(expected.size() - 1, 0);
        QCOMPARE(m.ids(), expected);
        // The active shaders follow the list order, so the moved shader runs before the built-in
        // one.
        QCOMPARE(f.settings->activeShaders().first().id, last); // runs first
        // Switching it off keeps its place.
        m.setEnabled(last, false);
        QCOMPARE(m.ids(), expected);
        // Only the first shader remains active.
        QCOMPARE(f.settings->activeShaders().size(), 1);
        // Dropping a row lower counts the places after it was taken out.
        m.move(last, 2);
        // After the move to the top, the list is [last, b0, b1, …]. Taking last out leaves [b0,
        // b1, …], and putting it back at 2 gives index 2.
        QCOMPARE(m.ids().indexOf(last), 2);
        QCOMPARE(m.ids().size(), before.size());
    }

    void movedOrder_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last to top") << u"d"_qs << 0 << u"dabc"_qs;
        QTest::newRow("first to the end") << u"a"_qs << 3 << u"bcda"_qs;
        // Taking b out leaves "acd"; inserting b at 2 gives "acbd".
        QTest::newRow("down one") << u"b"_qs << 2 << u"acbd"_qs;
        // Any place past the end puts the id last.
        QTest::newRow("past the end clamps") << u"a"_qs << 9 << u"bcda"_qs;
        // An id not in the list returns the list unchanged.
        QTest::newRow("unknown id") << u"x"_qs << 0 << u"abcd"_qs;
    }
    void movedOrder() {
        QFETCH(QString, id);
        QFETCH(int, to);
        QFETCH(QString, expected);
        const QStringList ids{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
        QCOMPARE(shaderlist::moved(ids, id, to).join(QString()), expected);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot as a test in the order they are
// declared.
QTEST_MAIN(TestSettingsScreens)
#include "tst_settings_screens.moc"
