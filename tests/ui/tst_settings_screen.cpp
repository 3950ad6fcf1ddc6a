// The settings screen: the sections it lists (only those this build has a page for, in table
// order), wide and narrow by the width it is given, the own-settings note, the lock of a Kids
// profile while a family PIN is set with its 301-second watch on the test clock, and the screen in
// a window driven by keys: the PIN entered on the locked view, the focus moving down the list
// showing each page beside it, a page pushed over the list when narrow and closed by Back.
#include "app_state_fixture.h"
#include "item_find.h"
#include "qml/quick_setup.h"
#include "routing/page_stack.h"
#include "settings_screen_model.h"
#include "settings_sections.h"
#include "state/sync_state.h"
#include "util/clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;

namespace {

QStringList keysOf(const SettingsScreenModel &m) {
    QStringList out;
    for (const QVariant &v : m.sections()) out << v.toMap().value(u"key"_qs).toString();
    return out;
}

const QString kPin = QStringLiteral("2468");

// Makes the current profile a Kids profile (with its own settings when asked) and sets the PIN.
void kidsWithPin(ProfilesState &p, bool ownSettings = false) {
    const QVariantMap kid = p.addProfile(u"Mia"_qs, true);
    const QString id = kid.value(u"id"_qs).toString();
    p.updateProfile(id, u"Mia"_qs, true, false, ownSettings);
    p.select(id);
    p.setPin(kPin);
}

// The screen in a window of its own, with the hosts of pages and sheets above it.
struct ScreenWindow {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem *screen = nullptr;
    QString error;

    SyncState sync;

    ScreenWindow(test::StateFixture &f, QSize size) {
        waitTask(sync.init(f.store.get(), &f.secrets));
        QmlStateObjects objects = test::stateObjects(f);
        objects.sync = &sync;
        QmlStates::set(objects);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Kestrovane.Controls
            import Kestrovane.Routing
            import Kestrovane.Settings
            FocusScope {
                property alias screen: screen
                SettingsScreen { id: screen; anchors.fill: parent; focus: true }
                PageHost { anchors.fill: parent }
                SheetHost { anchors.fill: parent }
            })",
                          QUrl(QStringLiteral("qrc:/tst_settings_screen/Root.qml")));
        root.reset(component.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            error = component.errorString();
            return;
        }
        window.resize(size);
        item->setParentItem(window.contentItem());
        item->setSize(size);
        screen = root->property("screen").value<QQuickItem *>();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) error = u"no window"_qs;
        item->forceActiveFocus();
    }
    ~ScreenWindow() {
        Pages::instance().closeAll();
        root.reset();
        QmlStates::clear();
    }
    void resize(QSize size) {
        window.resize(size);
        qobject_cast<QQuickItem *>(root.get())->setSize(size);
    }
    SettingsScreenModel *model() const { return screen->property("model").value<SettingsScreenModel *>(); }
    QQuickItem *find(const QString &name) const { return findIn(window.contentItem(), name); }
    static QQuickItem *findIn(QQuickItem *top, const QString &name) { return kv::test::findNamedItem(top, name); }
    bool shown(const QString &name) const {
        QQuickItem *item = find(name);
        if (!item) return false;
        for (QQuickItem *at = item; at; at = at->parentItem())
            if (!at->isVisible()) return false;
        return true;
    }
    QString focused() const {
        QQuickItem *f = window.activeFocusItem();
        return f ? f->objectName() : QString();
    }
    // The page shown beside the list (null when none).
    QQuickItem *besidePage() const {
        QQuickItem *loader = find(u"settingsPage"_qs);
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }
    void key(Qt::Key k) { QTest::keyClick(&window, k); }
};

} // namespace

class TestSettingsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareQuickTest(); }

    void table() {
        QCOMPARE(settingsSectionKeys(),
                 (QStringList{u"source"_qs, u"playback"_qs, u"subtitles"_qs, u"appearance"_qs, u"library"_qs, u"sync"_qs,
                              u"reminders"_qs, u"profiles"_qs, u"network"_qs, u"data"_qs, u"about"_qs}));
        QCOMPARE(settingsSection(u"source"_qs)->title, u"Source & library"_qs);
        QCOMPARE(settingsSection(u"sync"_qs)->subtitle, u"Keep your devices in step, with your own server"_qs);
        QCOMPARE(settingsSection(u"about"_qs)->subtitle, u"Version, updates, support"_qs);
        QVERIFY(!settingsSection(u"nothing"_qs));
    }

    // A section without a page is not listed; with every page, all eleven are, in table order.
    void listed_data() {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all eleven") << settingsSectionKeys() << settingsSectionKeys();
        QTest::newRow("all eleven, given in another order")
            << QStringList{u"about"_qs, u"data"_qs, u"network"_qs, u"profiles"_qs, u"reminders"_qs, u"sync"_qs,
                           u"library"_qs, u"appearance"_qs, u"subtitles"_qs, u"playback"_qs, u"source"_qs}
            << settingsSectionKeys();
        QTest::newRow("two, in table order") << QStringList{u"sync"_qs, u"source"_qs}
                                             << QStringList{u"source"_qs, u"sync"_qs};
        QTest::newRow("unknown keys are ignored") << QStringList{u"sync"_qs, u"games"_qs} << QStringList{u"sync"_qs};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void listed() {
        QFETCH(QStringList, available);
        QFETCH(QStringList, listed);
        SettingsScreenModel m;
        m.setAvailable(available);
        QCOMPARE(keysOf(m), listed);
        QCOMPARE(m.count(), listed.size());
        QCOMPARE(m.selectedKey(), listed.value(0));
    }

    // 860 px and more: wide; 859: narrow. The selection survives a change of arrangement; focus
    // selects only when wide, and focusing the selected tile changes nothing.
    void arrangement() {
        SettingsScreenModel m;
        m.setAvailable(settingsSectionKeys());
        m.setWidth(860);
        QVERIFY(m.wide());
        QVERIFY(m.focusSelect(3));
        QCOMPARE(m.selectedKey(), u"appearance"_qs);
        QVERIFY(!m.focusSelect(3));
        m.setWidth(859);
        QVERIFY(!m.wide());
        QCOMPARE(m.selectedKey(), u"appearance"_qs);
        QVERIFY(!m.focusSelect(5)); // narrow: focus selects nothing
        QCOMPARE(m.selectedKey(), u"appearance"_qs);
        m.select(5);
        QCOMPARE(m.selectedKey(), u"sync"_qs);
        QCOMPARE(m.selectedTitle(), u"Sync"_qs);
        // A build that loses the selected page's section selects the first one.
        m.setAvailable({u"source"_qs, u"about"_qs});
        QCOMPARE(m.selectedIndex(), 0);
        QCOMPARE(m.selectedKey(), u"source"_qs);
    }

    // Who is locked out: only a Kids profile while a PIN is set; no profiles at all, never.
    void lock_data() {
        QTest::addColumn<bool>("kids");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("watching");
        QTest::newRow("kids with a PIN") << true << true << true << false;
        QTest::newRow("kids without a PIN") << true << false << false << false;
        QTest::newRow("not kids, with a PIN") << false << true << false << false;
        QTest::newRow("not kids, no PIN") << false << false << false << false;
    }
    void lock() {
        QFETCH(bool, kids);
        QFETCH(bool, pin);
        QFETCH(bool, locked);
        QFETCH(bool, watching);
        test::StateFixture f;
        if (kids) {
            const QString id = f.profiles->addProfile(u"Mia"_qs, true).value(u"id"_qs).toString();
            f.profiles->select(id);
        }
        if (pin) f.profiles->setPin(kPin);
        SettingsScreenModel m;
        m.setAvailable(settingsSectionKeys());
        m.setProfiles(f.profiles.get());
        QCOMPARE(m.locked(), locked);
        QCOMPARE(m.watching(), watching);
        SettingsScreenModel none;
        QVERIFY(!none.locked());
        QVERIFY(!none.watching());
        QCOMPARE(none.note(), QString());
    }

    // Unlocked by the PIN: the watch runs 301 s and restarts on every rebuild; when it fires after
    // the 300-second window the locked view returns without any input, before it nothing changes.
    void lockWatch() {
        ManualClock clock(1'700'000'000'000);
        ScopedClock scoped(clock);
        test::StateFixture f;
        kidsWithPin(*f.profiles);
        SettingsScreenModel m;
        m.setAvailable(settingsSectionKeys());
        m.setProfiles(f.profiles.get());
        QVERIFY(m.locked());
        QVERIFY(!m.watching());
        QCOMPARE(f.profiles->checkPin(kPin), PinResult::ok);
        f.profiles->openSettings();
        QVERIFY(!m.locked());
        QVERIFY(m.watching());
        QCOMPARE(m.watchTimer().interval(), 301000);
        QVERIFY(m.watchTimer().isSingleShot());
        QCOMPARE(SettingsScreenModel::watchMs, 301000);

        // Fired inside the window: still open, the watch starts again.
        clock.advance(200'000);
        m.watchFired();
        QVERIFY(!m.locked());
        QVERIFY(m.watching());
        // A rebuild restarts it (choosing another section).
        clock.advance(99'000);
        m.select(2);
        QVERIFY(m.watching());
        QVERIFY(m.watchTimer().remainingTime() > 300000);
        // Past the window's end: the next firing shows the locked view.
        clock.advance(1'001);
        QVERIFY(!m.locked()); // nothing happens before a rebuild
        m.watchFired();
        QVERIFY(m.locked());
        // Another profile that is no Kids profile: never locked, no watch.
        f.profiles->select(u"main"_qs);
        QVERIFY(!m.locked());
        QVERIFY(!m.watching());
    }

    // The note of a profile with its own settings names it; a profile without has none.
    void ownSettingsNote() {
        test::StateFixture f;
        const QString id = f.profiles->addProfile(u"Leo"_qs, false).value(u"id"_qs).toString();
        f.profiles->updateProfile(id, u"Leo"_qs, false, false, true);
        f.profiles->select(id);
        ScreenWindow w(f, QSize(1200, 800));
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QCOMPARE(w.model()->note(), u"Layout, text, language, subtitle and filter changes apply to Leo only."_qs);
        QVERIFY(w.shown(u"ownSettingsNote"_qs));
        QCOMPARE(w.find(u"ownSettingsNote"_qs)->property("text").toString(), w.model()->note());
        f.profiles->select(u"main"_qs);
        QCOMPARE(w.model()->note(), QString());
        QVERIFY(!w.shown(u"ownSettingsNote"_qs));
    }

    // The locked view in a window: Enter PIN holds the focus; the PIN pad with the right PIN opens
    // the list at once; 301 s on the test clock later the locked view is back.
    void unlockByPin() {
        ManualClock clock(1'700'000'000'000);
        ScopedClock scoped(clock);
        test::StateFixture f;
        kidsWithPin(*f.profiles);
        ScreenWindow w(f, QSize(1200, 800));
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QVERIFY(w.shown(u"settingsLocked"_qs));
        QVERIFY(!w.shown(u"settingsList"_qs));
        QTRY_COMPARE(w.focused(), u"enterPinButton"_qs);
        // "Who's watching?" beside it opens the profile picker over the tab; Back closes it.
        w.key(Qt::Key_Right);
        QTRY_COMPARE(w.focused(), u"whoIsWatchingButton"_qs);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(w.find(u"profilePickerPage"_qs));
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QVERIFY(w.model()->locked());
        w.find(u"enterPinButton"_qs)->forceActiveFocus();
        // A dismissed PIN pad changes nothing.
        w.key(Qt::Key_Return);
        QTRY_VERIFY(w.find(u"pinKey_1"_qs));
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(!w.find(u"pinKey_1"_qs));
        QVERIFY(w.model()->locked());
        QTRY_COMPARE(w.focused(), u"enterPinButton"_qs);
        // The right PIN.
        w.key(Qt::Key_Return);
        QTRY_VERIFY(w.find(u"pinKey_1"_qs));
        for (QChar c : kPin) QTest::keyClick(&w.window, Qt::Key(Qt::Key_0 + c.digitValue()));
        QTRY_VERIFY(!w.model()->locked());
        QTRY_VERIFY(w.shown(u"settingsList"_qs));
        QVERIFY(!w.shown(u"settingsLocked"_qs));
        QTRY_COMPARE(w.focused(), u"section_source"_qs);
        QVERIFY(w.model()->watching());
        // The window ends; the watch fires: locked again without any input.
        clock.advance(301'000);
        const_cast<QTimer &>(w.model()->watchTimer()).setInterval(1);
        const_cast<QTimer &>(w.model()->watchTimer()).start();
        QTRY_VERIFY(w.model()->locked());
        QTRY_VERIFY(w.shown(u"settingsLocked"_qs));
    }

    // Wide: moving the focus down the list shows each section's page beside it, made anew; the
    // page keeps none of the focus while the list has it.
    void wideFocusSelects() {
        test::StateFixture f;
        ScreenWindow w(f, QSize(1000, 800));
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        SettingsScreenModel *m = w.model();
        QVERIFY(m->wide());
        QCOMPARE(keysOf(*m), (QStringList{u"source"_qs, u"playback"_qs, u"subtitles"_qs, u"appearance"_qs,
                                          u"library"_qs, u"sync"_qs, u"reminders"_qs, u"profiles"_qs,
                                          u"network"_qs, u"data"_qs, u"about"_qs}));
        QTRY_COMPARE(w.focused(), u"section_source"_qs);
        QVERIFY(w.shown(u"settingsDivider"_qs));
        QTRY_VERIFY(w.besidePage());
        QCOMPARE(w.besidePage()->objectName(), u"sourcePage"_qs);
        QVERIFY(w.find(u"section_source"_qs)->property("selected").toBool());
        QVERIFY(!w.find(u"section_source"_qs)->property("chevron").toBool());
        QPointer<QQuickItem> first = w.besidePage();

        w.key(Qt::Key_Down);
        QTRY_COMPARE(w.focused(), u"section_playback"_qs);
        QCOMPARE(m->selectedKey(), u"playback"_qs);
        QTRY_COMPARE(w.besidePage()->objectName(), u"playbackPage"_qs);
        QTRY_VERIFY(first.isNull()); // the Source page was let go
        for (int i = 0; i < 4; ++i)
            w.key(Qt::Key_Down);
        QTRY_COMPARE(w.focused(), u"section_sync"_qs);
        QCOMPARE(m->selectedKey(), u"sync"_qs);
        QTRY_COMPARE(w.besidePage()->objectName(), u"syncScreen"_qs);
        QVERIFY(w.besidePage()->property("embedded").toBool());
        QVERIFY(w.find(u"section_sync"_qs)->property("selected").toBool());
        QVERIFY(!w.find(u"section_source"_qs)->property("selected").toBool());
        QTest::qWait(100);
        QCOMPARE(w.focused(), u"section_sync"_qs); // the page took no focus
        QTRY_VERIFY(first.isNull());                 // the previous page is gone

        for (int i = 0; i < 5; ++i)
            w.key(Qt::Key_Up);
        QTRY_COMPARE(w.focused(), u"section_source"_qs);
        QTRY_COMPARE(w.besidePage()->objectName(), u"sourcePage"_qs);
        QPointer<QQuickItem> again = w.besidePage();

        // Right enters the page; Left comes back to the selected tile, which rebuilds nothing.
        w.key(Qt::Key_Right);
        QTRY_VERIFY(w.focused() != u"section_source"_qs);
        QQuickItem *focus = w.window.activeFocusItem();
        bool inPage = false;
        for (QQuickItem *p = focus; p; p = p->parentItem()) inPage |= p == w.besidePage();
        QVERIFY2(inPage, qPrintable(w.focused()));
        w.key(Qt::Key_Left);
        QTRY_COMPARE(w.focused(), u"section_source"_qs);
        QTest::qWait(50);
        QVERIFY(!again.isNull());
        QCOMPARE(w.besidePage(), again.data());

        // 859 px: narrow, the same selection, no page beside.
        w.resize(QSize(859, 800));
        QTRY_VERIFY(!m->wide());
        QCOMPARE(m->selectedKey(), u"source"_qs);
        QVERIFY(!w.shown(u"settingsDivider"_qs));
        QVERIFY(!w.besidePage());
        QVERIFY(w.find(u"section_sync"_qs)->property("chevron").toBool());
        w.resize(QSize(860, 800));
        QTRY_VERIFY(m->wide());
        QTRY_VERIFY(w.besidePage());
    }

    // Narrow: OK on a tile pushes its page with a title bar; the page's first control has the
    // focus; Back closes it and the focus returns to the tile.
    void narrowPush() {
        test::StateFixture f;
        ScreenWindow w(f, QSize(600, 800));
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QVERIFY(!w.model()->wide());
        QTRY_COMPARE(w.focused(), u"section_source"_qs);
        w.key(Qt::Key_Down);
        QTRY_COMPARE(w.focused(), u"section_playback"_qs);
        QCOMPARE(w.model()->selectedKey(), u"source"_qs); // focus selects nothing when narrow
        w.key(Qt::Key_Up);
        QTRY_COMPARE(w.focused(), u"section_source"_qs);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(w.find(u"settingsPageFrame"_qs));
        QCOMPARE(w.find(u"settingsPageTitle"_qs)->property("text").toString(), u"Source & library"_qs);
        QTRY_VERIFY(w.find(u"sourcePage"_qs));
        QTRY_COMPARE(w.focused(), u"hideDeadRow"_qs); // no source: the first control that can take it
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QTRY_COMPARE(w.focused(), u"section_source"_qs);

        // Sync pushed: the page embedded under the frame's title, without its own title bar.
        for (int i = 0; i < 5; ++i)
            w.key(Qt::Key_Down);
        QTRY_COMPARE(w.focused(), u"section_sync"_qs);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(w.find(u"syncScreen"_qs));
        QCOMPARE(w.find(u"settingsPageTitle"_qs)->property("text").toString(), u"Sync"_qs);
        QVERIFY(!w.shown(u"syncBackButton"_qs));
        QTRY_COMPARE(w.focused(), u"syncRow_signIn"_qs); // the page's first control
        // The title bar's back button closes it too.
        QQuickItem *back = w.find(u"settingsPageBack"_qs);
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        QTRY_COMPARE(Pages::instance().depth(), 0);
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
