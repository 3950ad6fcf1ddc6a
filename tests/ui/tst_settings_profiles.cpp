// The Profiles page over a real profiles state, in a window and by keys: the rows with their tags,
// the limit of eight profiles, the add dialog (its field capitalises words and takes 20 characters),
// the options of a profile (switches saved at once, renaming, using and deleting one with its
// personal data), and setting, changing and removing the family PIN through the PIN pad.
#include "profiles_page_model.h"
#include "settings_page_view.h"
#include "store/prefs_store.h"

using namespace kv;
using namespace kv::test;

namespace {

QStringList profileRows(const ProfilesPageModel &m) {
    QStringList out;
    for (const QVariant &v : m.rows()) {
        const QVariantMap r = v.toMap();
        out << r.value(u"title"_qs).toString() + u" | "_qs + r.value(u"subtitle"_qs).toString();
    }
    return out;
}

ProfilesPageModel *modelOf(const SettingsPageView &view) {
    return qobject_cast<ProfilesPageModel *>(view.page->property("model").value<QObject *>());
}

// Types digits on the PIN pad that is open (the keyboard's digit keys).
bool typePin(SettingsPageView &view, const QString &digits) {
    if (!QTest::qWaitFor([&] { return view.find(u"pinError"_qs) != nullptr; }, 3000)) return false;
    QTest::qWait(100); // a pad that just closed is gone, the next one has the focus
    for (QChar c : digits) QTest::keyClick(&view.window, c.toLatin1());
    return true;
}

bool pinPadOpen(const SettingsPageView &view) {
    return view.find(u"pinError"_qs) != nullptr;
}

} // namespace

class TestSettingsProfiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareQuickTest(); }

    void tags_data() {
        QTest::addColumn<bool>("kids");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all three") << true << true << true << true << u"Kids · PIN to open · Own settings"_qs;
        QTest::newRow("plain") << false << false << false << true << u"Own My List, history and resume positions"_qs;
        QTest::newRow("locked without a PIN") << false << true << false << false
                                              << u"Own My List, history and resume positions"_qs;
        QTest::newRow("kids, locked without a PIN") << true << true << false << false << u"Kids"_qs;
        QTest::newRow("own settings") << false << false << true << false << u"Own settings"_qs;
    }
    void tags() {
        QFETCH(bool, kids);
        QFETCH(bool, locked);
        QFETCH(bool, own);
        QFETCH(bool, pin);
        QFETCH(QString, expected);
        Profile p;
        p.id = u"x"_qs;
        p.name = u"X"_qs;
        p.kids = kids;
        p.locked = locked;
        p.ownSettings = own;
        QCOMPARE(profilespage::tags(p, pin), expected);
    }

    void capitaliseWords_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("words") << u"little one"_qs << u"Little One"_qs;
        QTest::newRow("blanks kept") << u"  ana  maría "_qs << u"  Ana  María "_qs;
        QTest::newRow("inner capitals stay") << u"mcDonald"_qs << u"McDonald"_qs;
        QTest::newRow("21 characters") << u"abcdefghijklmnopqrstu"_qs << u"Abcdefghijklmnopqrst"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void capitaliseWords() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(profilespage::capitaliseWords(typed), shown);
    }

    // One profile: its row, Add, no picker entry, Set a PIN; two: the picker entry.
    void rows() {
        StateFixture f;
        SettingsPageView view(f, u"ProfilesPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        ProfilesPageModel *m = modelOf(view);
        QCOMPARE(profileRows(*m), QStringList{u"Main  ·  in use | Own My List, history and resume positions"_qs});
        QCOMPARE(view.rows(),
                 (QStringList{u"# Profiles"_qs,
                              u"Add a profile | Each profile keeps its own My List, history and resume positions"_qs,
                              u"# PIN lock"_qs, u"Set a PIN | Four digits. Locks Settings while a Kids profile is in use"_qs}));
        QTRY_COMPARE(view.focusedRow(), u"profileRow0"_qs);
        const Profile kid = f.profiles->add(u"Kid"_qs, true);
        QCOMPARE(profileRows(*m), (QStringList{u"Main  ·  in use | Own My List, history and resume positions"_qs,
                                               u"Kid | Kids"_qs}));
        QVERIFY(view.rows().contains(u"Who's watching? | Switch to another profile"_qs));
        f.profiles->select(kid.id);
        QCOMPARE(profileRows(*m).last(), u"Kid  ·  in use | Kids"_qs);
    }

    // Eight profiles: Add is disabled and says why; deleting one (through its options) enables it.
    void limitOfEight() {
        StateFixture f;
        for (int i = 2; i <= 8; ++i) f.profiles->add(QString(), false);
        SettingsPageView view(f, u"ProfilesPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QVERIFY(view.rows().contains(u"Add a profile | The limit is eight profiles | disabled"_qs));
        QCOMPARE(f.profiles->profiles().last().name, u"Profile 8"_qs);
        QVERIFY(modelOf(view)->add(u"Ninth"_qs, false).isEmpty());
        QCOMPARE(f.profiles->profiles().size(), 8);

        QTRY_COMPARE(view.focusedRow(), u"profileRow0"_qs);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 1);
        QVERIFY(view.downTo(u"deleteProfileRow"_qs));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.topSheet() ? view.topSheet()->property("title").toString() : QString(),
                     u"Delete \"Profile 2\"?"_qs);
        QCOMPARE(view.topSheet()->property("message").toString(),
                 u"Its My List, history and resume positions are deleted from this device."_qs);
        QCOMPARE(view.topSheet()->property("confirm").toString(), u"Delete"_qs);
        view.click(view.find(u"confirmButton"_qs));
        QTRY_COMPARE(f.profiles->profiles().size(), 7);
        QVERIFY(view.rows().contains(u"Add a profile | Each profile keeps its own My List, history and resume positions"_qs));
    }

    // The add dialog by keys: the field has the focus, capitalises words and stops at 20
    // characters; the kids switch; Add; the message about the PIN. Cancel adds nothing.
    void addDialog() {
        StateFixture f;
        SettingsPageView view(f, u"ProfilesPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"profileRow0"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"addProfileRow"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focusedRow(), u"profileNameField"_qs);
        view.typeText(u"little one and a very long tail"_qs);
        QQuickItem *field = view.find(u"profileNameField"_qs);
        QCOMPARE(field->property("text").toString(), u"Little One And A Ver"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"profileKidsSwitch"_qs);
        view.press(Qt::Key_Return);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Right);
        QCOMPARE(view.focusedRow(), u"addButton"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(f.profiles->profiles().size(), 2);
        QCOMPARE(f.profiles->profiles().last().name, u"Little One And A Ver"_qs);
        QVERIFY(f.profiles->profiles().last().kids);
        QTRY_COMPARE(view.toast(), u"Set a PIN below so children cannot leave this profile"_qs);

        // Cancel, and Back, add nothing.
        view.click(view.find(u"addProfileRow"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.typeText(u"nobody"_qs);
        view.click(view.find(u"cancelButton"_qs));
        QTRY_COMPARE(view.sheets(), 0);
        view.click(view.find(u"addProfileRow"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(view.sheets(), 0);
        QCOMPARE(f.profiles->profiles().size(), 2);

        // A blank name while three exist: "Profile 4"; no message for a profile that is not for kids.
        f.profiles->add(u"Third"_qs, false);
        view.hideToast();
        view.click(view.find(u"addProfileRow"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.typeText(u"   "_qs);
        view.click(view.find(u"addButton"_qs));
        QTRY_COMPARE(f.profiles->profiles().size(), 4);
        QCOMPARE(f.profiles->profiles().last().name, u"Profile 4"_qs);
        QTest::qWait(50);
        QCOMPARE(view.toast(), QString());
    }

    // The options of a profile: switches saved at once with the dialog left open, the PIN switch
    // only with a PIN, Delete only with two profiles; renaming (blank changes nothing); using one.
    void editDialog() {
        StateFixture f;
        SettingsPageView view(f, u"ProfilesPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"profileRow0"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 1);
        QVERIFY(!view.find(u"useProfileRow"_qs)->isVisible()); // the profile in use
        QVERIFY(!view.find(u"lockedSwitch"_qs)->isVisible());
        QVERIFY(!view.find(u"deleteProfileRow"_qs)->isVisible());
        QCOMPARE(view.focusedRow(), u"renameProfileRow"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"kidsSwitch"_qs);
        view.press(Qt::Key_Return);
        QVERIFY(f.profiles->profiles().first().kids);
        QCOMPARE(view.sheets(), 1);
        QVERIFY(view.find(u"kidsSwitch"_qs)->property("value").toBool());
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QVERIFY(f.profiles->profiles().first().ownSettings);
        QCOMPARE(modelOf(view)->rows().first().toMap().value(u"subtitle"_qs).toString(), u"Kids · Own settings"_qs);

        // Rename: prefilled; blanks change nothing; a name is trimmed.
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Up);
        QCOMPARE(view.focusedRow(), u"renameProfileRow"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focusedRow(), u"profileRenameField"_qs);
        QQuickItem *field = view.find(u"profileRenameField"_qs);
        QCOMPARE(field->property("text").toString(), u"Main"_qs);
        field->setProperty("text", u"   "_qs);
        QTest::keyClick(&view.window, Qt::Key_Return); // the field's submit
        QTRY_COMPARE(view.sheets(), 0);
        QCOMPARE(f.profiles->profiles().first().name, u"Main"_qs);
        view.click(view.find(u"profileRow0"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.click(view.find(u"renameProfileRow"_qs));
        QTRY_VERIFY(view.find(u"profileRenameField"_qs));
        view.find(u"profileRenameField"_qs)->setProperty("text", QString());
        view.typeText(u" grown up "_qs);
        view.click(view.find(u"saveButton"_qs));
        QTRY_COMPARE(f.profiles->profiles().first().name, u"Grown Up"_qs);

        // A second profile: Delete is offered; "Use this profile" switches to it.
        f.profiles->add(u"Other"_qs, false);
        view.click(view.find(u"profileRow1"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        QVERIFY(view.find(u"deleteProfileRow"_qs)->isVisible());
        QCOMPARE(view.focusedRow(), u"useProfileRow"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(f.profiles->currentName(), u"Other"_qs);
        QCOMPARE(view.sheets(), 0);
    }

    // Deleting the profile in use: the first one becomes current, the deleted one's personal data
    // goes; Cancel deletes nothing.
    void deleteCurrent() {
        StateFixture f;
        const Profile other = f.profiles->add(u"Other"_qs, false);
        f.profiles->select(other.id);
        f.app->toggleFavorite([] {
            MediaItem m;
            m.id = u"1"_qs;
            m.name = u"One"_qs;
            m.kind = MediaKind::movie;
            return m;
        }());
        QVERIFY(f.store->value(u"favorites:"_qs + other.id));
        SettingsPageView view(f, u"ProfilesPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        view.click(view.find(u"profileRow1"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.click(view.find(u"deleteProfileRow"_qs));
        QTRY_VERIFY(view.find(u"confirmButton"_qs));
        view.click(view.find(u"cancelButton"_qs));
        QTRY_COMPARE(view.sheets(), 0);
        QCOMPARE(f.profiles->profiles().size(), 2);
        view.click(view.find(u"profileRow1"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.click(view.find(u"deleteProfileRow"_qs));
        QTRY_VERIFY(view.find(u"confirmButton"_qs));
        view.click(view.find(u"confirmButton"_qs));
        QTRY_COMPARE(f.profiles->profiles().size(), 1);
        QCOMPARE(f.profiles->currentId(), u"main"_qs);
        QTRY_VERIFY(!f.store->value(u"favorites:"_qs + other.id));
    }

    // The PIN: set (asked twice), changed (after the current one; a wrong one changes nothing),
    // removed (every profile's lock goes, and the switch with it).
    void pin() {
        StateFixture f;
        const Profile kid = f.profiles->add(u"Kid"_qs, true);
        SettingsPageView view(f, u"ProfilesPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        view.click(view.find(u"setPinRow"_qs));
        QVERIFY(typePin(view, u"1234"_qs));
        QVERIFY(typePin(view, u"1234"_qs));
        QTRY_VERIFY(f.profiles->hasPin());
        QTRY_COMPARE(view.toast(), u"PIN set"_qs);
        QVERIFY(f.profiles->checkPin(u"1234"_qs) == PinResult::ok);
        QTRY_COMPARE(view.rows().mid(view.rows().size() - 2),
                     (QStringList{u"Change PIN"_qs, u"Remove PIN | Kids profiles stay, but nothing is locked any more"_qs}));
        QVERIFY(!view.rows().join(u'\n').contains(u"Set a PIN"_qs));

        // The lock switch of a profile now shows; locking it tags the row.
        view.click(view.find(u"profileRow1"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        QVERIFY(view.find(u"lockedSwitch"_qs)->isVisible());
        view.click(view.find(u"lockedSwitch"_qs));
        QVERIFY(f.profiles->profiles().last().locked);
        QCOMPARE(modelOf(view)->rows().last().toMap().value(u"subtitle"_qs).toString(), u"Kids · PIN to open"_qs);
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(view.sheets(), 0);

        // A wrong current PIN ends Change PIN.
        view.hideToast();
        view.click(view.find(u"changePinRow"_qs));
        QVERIFY(typePin(view, u"9999"_qs));
        QTest::qWait(100);
        view.press(Qt::Key_Escape);
        QTRY_VERIFY(!pinPadOpen(view));
        QVERIFY(f.profiles->checkPin(u"1234"_qs) == PinResult::ok);
        QCOMPARE(view.toast(), QString());
        view.click(view.find(u"changePinRow"_qs));
        QVERIFY(typePin(view, u"1234"_qs));
        QVERIFY(typePin(view, u"5678"_qs));
        QVERIFY(typePin(view, u"5678"_qs));
        QTRY_COMPARE(view.toast(), u"PIN changed"_qs);
        QVERIFY(f.profiles->checkPin(u"5678"_qs) == PinResult::ok);

        view.click(view.find(u"removePinRow"_qs));
        QVERIFY(typePin(view, u"5678"_qs));
        QTRY_COMPARE(view.toast(), u"PIN removed"_qs);
        QVERIFY(!f.profiles->hasPin());
        QVERIFY(!f.profiles->profiles().last().locked);
        QVERIFY(f.profiles->profiles().last().kids); // kids profiles stay
        view.click(view.find(u"profileRow1"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        QVERIFY(!view.find(u"lockedSwitch"_qs)->isVisible());
        Q_UNUSED(kid);
    }
};

QTEST_MAIN(TestSettingsProfiles)
#include "tst_settings_profiles.moc"
