// The QML modules as an engine sees them: the singletons of Kestrovane.State hand out the objects
// the application owns (and no engine takes them), the root view's screen is a typed value, L10n
// fills placeholders from QML in the caller's order, and the profile picker's model follows the
// profiles.
#include "app_setup.h"
#include "app_state_double.h"
#include "l10n/l10n.h"
#include "profile_list_model.h"
#include "qml_states.h"
#include "root_view.h"
#include "startup.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "store/prefs_store.h"
#include "util/wait.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {

// Creates the object of a QML document that imports the application's modules.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &qml) {
    // The component is a local, but the object it creates is handed to the caller's unique_ptr;
    // each test declares that pointer after its engine, so the object is deleted before the
    // engine.
    QQmlComponent component(&engine);
    // The URL only names the document, giving it a qrc base and a name for error messages; nothing
    // is read from it.
    component.setData(qml, QUrl(QStringLiteral("qrc:/tst_qml_modules/Probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    // On failure the null pointer is still returned, so the caller's QVERIFY(probe) fails and the
    // QML errors printed here give the reason.
    if (!object) qWarning().noquote() << component.errorString();
    return object;
}

} // namespace

// The temporary directory lives for the whole test case and holds the preferences file that
// profileListFollowsTheProfiles reads and writes.
class TestQmlModules : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Done once, before any test builds an engine that imports Kestrovane.State.
        linkQmlModules();
    }

    void singletonsAreTheObjectsTheApplicationOwns() {
        // On the heap, so that an engine deleting one of them would show in the pointers below.
        auto settings = std::make_unique<SettingsState>();
        auto profiles = std::make_unique<ProfilesState>();
        auto sync = std::make_unique<SyncState>();
        test::RecordingAppState app;
        // The root view is built from the same states that are registered below, so RootView in
        // QML and the state singletons refer to one set of objects.
        const StartupStates states{&app, settings.get(), profiles.get(), sync.get(), nullptr};
        auto root = std::make_unique<RootView>(states);
        // A QPointer turns null when its object is destroyed, so the check after both rounds shows
        // whether an engine deleted any of the four objects.
        QPointer<QObject> watched[] = {settings.get(), profiles.get(), sync.get(), root.get()};
        // Registered before the loop builds any engine, and undone by QmlStates::clear at the end
        // of the test.
        QmlStates::set(states, root.get());

        // Two rounds: the second engine must still receive the same objects after the first engine
        // has been destroyed, which would fail if the first engine had taken them over and deleted
        // them.
        for (int round = 0; round < 2; ++round) {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            const auto probe = create(engine, R"(
                import QtQml
                import Kestrovane.State
                QtObject {
                    property QtObject settings: SettingsState
                    property QtObject profiles: ProfilesState
                    property QtObject sync: SyncState
                    property QtObject root: RootView
                    property QtObject l10n: L10n
                    property bool onboarding: RootView.screen === RootView.Onboarding
                    property bool signedIn: SyncState.signedIn
                })");
            QVERIFY(probe);
            QCOMPARE(probe->property("settings").value<QObject *>(), settings.get());
            QCOMPARE(probe->property("profiles").value<QObject *>(), profiles.get());
            QCOMPARE(probe->property("sync").value<QObject *>(), sync.get());
            QCOMPARE(probe->property("root").value<QObject *>(), root.get());
            // L10n is not among the states passed in; the singleton hands out the process-wide
            // instance.
            QCOMPARE(probe->property("l10n").value<QObject *>(), &L10n::instance());
            // With a recording app state and fresh settings, the root view starts on Onboarding;
            // the QML binding shows that the enum reaches QML with the same value.
            QCOMPARE(root->currentScreen(), RootView::Screen::Onboarding);
            QVERIFY(probe->property("onboarding").toBool());
            // A freshly made SyncState reports signedIn as false.
            QVERIFY(!probe->property("signedIn").toBool());
        }
        // Both engines are gone; the objects are not.
        for (const QPointer<QObject> &p : watched)
            QVERIFY(p);
        QmlStates::clear();
    }

    void l10nFillsPlaceholdersInTheCallersOrder() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const auto probe = create(engine, R"(
            import QtQml
            import Kestrovane.State
            QtObject {
                property string progress: L10n.tf("Checking… {done} of {total}", [3, 12])
                property string named: L10n.tf("Checking… {done} of {total}", ["{total}", 9])
                property string order: L10n.tf("{b} before {a}", ["B", "A"])
            })");
        QVERIFY(probe);
        // The list fills placeholders by position: {done} gets 3 and {total} gets 12.
        QCOMPARE(probe->property("progress").toString(), QStringLiteral("Checking… 3 of 12"));
        // A filled value is not scanned again, so "{total}" goes into {done} as plain text and 9
        // still fills the real {total}.
        QCOMPARE(probe->property("named").toString(), QStringLiteral("Checking… {total} of 9"));
        // The order of the list follows the placeholders in the text, not their names: {b} comes
        // first, so it takes "B".
        QCOMPARE(probe->property("order").toString(), QStringLiteral("B before A"));
    }

    void profileListFollowsTheProfiles() {
        PrefsStore store(m_dir.filePath(QStringLiteral("preferences.json")));
        ProfilesState profiles;
        // waitTask blocks until init finishes, so profiles() already reflects the store before the
        // model is attached.
        waitTask(profiles.init(&store));
        ProfileListModel model;
        // The tester checks the model's consistency on every change and reports any breach as a
        // QtTest failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&model, &ProfileListModel::countChanged);
        model.setProfiles(&profiles);
        // The store may hold no profiles, so first can be 0; countChanged is expected on attach
        // only if the count moves off 0. For example, first 0 gives 0 signals and first 2 gives 1.
        const int first = int(profiles.profiles().size());
        QCOMPARE(model.count(), first);
        QCOMPARE(counted.count(), first > 0 ? 1 : 0);

        const Profile kim = profiles.add(QStringLiteral("Kim"), true);
        QCOMPARE(model.rowCount(), first + 1);
        // Adding Kim raises the count once more in either case: 0 to 1 signals with an empty
        // store, or 1 to 2 otherwise.
        QCOMPARE(counted.count(), first > 0 ? 2 : 1);
        // The new profile is appended, so it sits in the last row, at index first.
        const QModelIndex last = model.index(first);
        QCOMPARE(model.data(last, ProfileListModel::IdRole).toString(), kim.id);
        QCOMPARE(model.data(last, ProfileListModel::NameRole).toString(), QStringLiteral("Kim"));
        QCOMPARE(model.data(last, ProfileListModel::KidsRole).toBool(), true);
        // IdRole is exposed to QML delegates under the name profileId.
        QCOMPARE(model.roleNames().value(ProfileListModel::IdRole), QByteArray("profileId"));

        QVERIFY(profiles.remove(kim.id));
        QCOMPARE(model.rowCount(), first);
        // Detaching the profiles empties the model.
        model.setProfiles(nullptr);
        QCOMPARE(model.rowCount(), 0);
        // A model without profiles no longer follows them.
        profiles.add(QStringLiteral("Lee"), false);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestQmlModules)
#include "moc_app_state_double.cpp"
#include "tst_qml_modules.moc"
