// The Data page over a real application state, in a window and by keys: its rows and counts as the
// data changes, the backup copied to the clipboard and restored from it (the whole document, the
// settings rules, every way a clipboard can fail to hold a backup), the three history questions,
// the image cache, the reset of the settings; and the saved library row (its texts by state and
// size, clearing the saved files).
#include "data_page_model.h"
#include "images/image_disk_store.h"
#include "images/image_memory_cache.h"
#include "settings_page_view.h"
#include "store/catalog_cache.h"
#include "support/factories.h"
#include "util/clock.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Kept in milliseconds since the epoch, as savedLibraryTexts reads it through
// QDateTime::fromMSecsSinceEpoch; a fixed instant keeps every "saved N ago" text independent of
// the real clock.
constexpr qint64 kNow = 1'765'000'000'000; // 2025-12-06, 05:46 UTC

// Each call builds a new item from the id alone, so two calls with the same id give separate
// objects with equal fields; fill passes film("1") to three different calls and expects them to
// land on the same film.
MediaItemPtr film(const QString &id) {
    MediaItem m;
    m.id = id;
    m.name = u"Film "_qs + id;
    m.kind = MediaKind::movie;
    m.url = u"http://v.test/"_qs + id + u".mp4"_qs;
    return makeItem(std::move(m));
}

// Two favourites, one resume position and three recently watched films.
void fill(StateFixture &f) {
    // Two different ids, so My List ends with 2 items, as rows() expects after fill.
    f.app->toggleFavorite(*film(u"1"_qs));
    f.app->toggleFavorite(*film(u"2"_qs));
    // One position (300 s into a 3600 s film) is what makes the Forget resume positions row read
    // "1 saved".
    f.app->savePosition(*film(u"1"_qs), 300s, 3600s);
    // Three films marked watched give the 3 recents that the Clear "continue watching" row counts.
    for (const char *id : {"1", "2", "3"}) f.app->markWatched(film(QString::fromLatin1(id)));
}

// The system clipboard is shared by every test in the process, so any test that reads it sets or
// clears it first.
void putOnClipboard(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
}

// Reads back whatever the page put there; copyAndRestore parses this text as the backup.
QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

// One shader source for both the local custom shader and the one embedded in the restored backup,
// so the two differ only by id.
const QString kHook = u"//!HOOK MAIN\n//!BIND HOOKED\nvec4 hook() { return HOOKED_tex(HOOKED_pos); }"_qs;

// The name is derived from the id so each custom shader built here is distinct but otherwise
// alike.
ShaderDef customShader(const QString &id) {
    ShaderDef s;
    s.id = id;
    s.name = u"Shader "_qs + id;
    s.src = kHook;
    return s;
}

// Reduces shaders to their ids, in order, so QCOMPARE can check both which shaders are present and
// their order.
QStringList ids(const QList<ShaderDef> &shaders) {
    QStringList out;
    for (const ShaderDef &s : shaders) out << s.id;
    return out;
}

} // namespace

// Qt Test runs each private slot as one test; each test builds its own StateFixture, so only the
// clipboard carries over from one test to the next.
class TestSettingsData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Run once before every other slot, so every window below is made after this preparation.
    void initTestCase() { prepareQuickTest(); }

    // The rows as the user reads them, before and after the data changes (the counts follow the
    // state without the page being made again); the rows without data cannot be used.
    void rows() {
        // A fresh fixture with no favourites, positions or recents, so the three history rows
        // start empty.
        StateFixture f;
        SettingsPageView view(f, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        // These rows stay the same whatever the data; only the three history rows between them
        // change.
        const QStringList top{
            u"# Backup"_qs,
            u"Copy backup to clipboard | Sources (without passwords), settings, My List and resume positions. "
            u"API keys are never included."_qs,
            u"Restore backup from clipboard | Merges into what you have now"_qs,
            u"# History"_qs};
        const QStringList bottom{
            u"Clear image cache | Posters and logos are downloaded again when needed"_qs, u"# Reset"_qs,
            u"Reset all settings | Back to defaults. Sources, My List and history are kept."_qs};
        // With nothing stored, each history row shows a zero count and is marked disabled.
        QCOMPARE(view.rows(), (top + QStringList{u"Clear \"continue watching\" | 0 items | disabled"_qs,
                                                 u"Forget resume positions | 0 saved | disabled"_qs,
                                                 u"Clear My List | 0 items | disabled"_qs} +
                               bottom));
        // After fill the same view must show 3, 1 and 2, with the disabled marks gone.
        fill(f);
        QCOMPARE(view.rows(), (top + QStringList{u"Clear \"continue watching\" | 3 items"_qs,
                                                 u"Forget resume positions | 1 saved"_qs,
                                                 u"Clear My List | 2 items"_qs} +
                               bottom));
    }

    // The first row has the focus on arrival; Down passes over the rows that cannot be used, Up
    // comes back.
    void keys() {
        StateFixture f;
        SettingsPageView view(f, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        // QTRY_COMPARE polls, because the first row may take the focus only after the view has
        // been shown.
        QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"restoreBackupRow"_qs);
        view.press(Qt::Key_Down);
        // From the restore row one Down lands on Clear image cache, passing over the three
        // disabled history rows.
        QCOMPARE(view.focusedRow(), u"clearImagesRow"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"resetSettingsRow"_qs);
        // From the reset row, the first Up reaches the image cache row and the second passes the
        // disabled rows back to restore.
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Up);
        QCOMPARE(view.focusedRow(), u"restoreBackupRow"_qs);
        // Once there is data the history rows become usable without rebuilding the page, so the
        // same Down now stops on the first of them.
        fill(f);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"clearRecentsRow"_qs);
    }

    // Copying puts the whole backup on the clipboard as compact JSON; restoring it on a second
    // device brings the data and the settings over, and restoring it again adds nothing.
    void copyAndRestore() {
        StateFixture a;
        fill(a);
        // A plain setting that must travel; layout, by contrast, is checked at the restore to stay
        // as the receiving device has it.
        a.settings->set(u"speed"_qs, Json(1.25));
        a.settings->set(u"layout"_qs, Json("deck"));
        {
            SettingsPageView view(a, u"DataPage"_qs);
            QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
            // Something else is placed first, so the text read afterwards can only be the copied
            // backup.
            putOnClipboard(u"something else"_qs);
            QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
            view.press(Qt::Key_Return);
            QTRY_COMPARE(view.toast(), u"Backup copied"_qs);
        }
        const QString text = clipboardText();
        const Json doc = Json::parse(text.toStdString());
        // Dumping the parsed document again gives the same text only if the copy used that same
        // compact form.
        QCOMPARE(QString::fromUtf8(dumpJson(doc)), text); // compact
        QStringList members;
        for (auto it = doc.begin(); it != doc.end(); ++it) members << fromStd(it.key());
        // Exactly these two members and nothing else, so no other state slips into the backup.
        QCOMPARE(members, (QStringList{u"app"_qs, u"settings"_qs}));
        QVERIFY(doc["app"] == a.app->exportData());
        QVERIFY(doc["settings"] == a.settings->toMap());

        // A second fixture stands for the other device: empty data, default settings, same
        // clipboard.
        StateFixture b;
        SettingsPageView view(b, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
        // Down then OK reaches the restore row from the first row, since b has no data to enable
        // the rows below it.
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.toast(), u"Backup restored"_qs);
        QCOMPARE(b.app->favorites().list(), a.app->favorites().list());
        QCOMPARE(b.app->positions().keys(), a.app->positions().keys());
        QCOMPARE(b.app->recents().size(), 3);
        QCOMPARE(b.settings->speed(), 1.25);
        QCOMPARE(b.settings->layoutKey(), u"marquee"_qs); // a device key stays as it is
        QVERIFY(view.rows().contains(u"Clear My List | 2 items"_qs));

        // The toast is hidden so the next QTRY_COMPARE waits for a new one instead of matching the
        // toast already shown.
        view.hideToast();
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.toast(), u"Backup restored"_qs);
        // Counts stay at 2, 3 and 1, exactly as after the first restore, so entries already
        // present are not added twice.
        QCOMPARE(b.app->favorites().size(), 2);
        QCOMPARE(b.app->recents().size(), 3);
        QCOMPARE(b.app->positions().size(), 1);
    }

    // Whatever the clipboard holds that is not a backup: the message, and only the steps before
    // the failing one took effect.
    void restoreFailures_data() {
        QTest::addColumn<QString>("text");
        // Whether the app part was merged before the failure; settings never are, so speed stays
        // 1.0 in every row.
        QTest::addColumn<bool>("appMerged");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("not JSON") << u"{\"app\": "_qs << false;
        QTest::newRow("not an object") << u"[{\"app\":{}}]"_qs << false;
        QTest::newRow("no app member") << u"{\"settings\":{\"speed\":2.0}}"_qs << false;
        QTest::newRow("app not an object") << u"{\"app\":[],\"settings\":{\"speed\":2.0}}"_qs << false;
        // Both app-level rows fail although "movie:9" is a well-formed favourite, so the whole app
        // part is checked before anything of it is merged.
        QTest::newRow("a source of an unknown type")
            << u"{\"app\":{\"favorites\":[\"movie:9\"],\"sources\":[{\"name\":\"X\",\"type\":\"ftp\"}]},"
               u"\"settings\":{\"speed\":2.0}}"_qs
            << false;
        QTest::newRow("favourites not a list")
            << u"{\"app\":{\"favorites\":\"movie:9\"},\"settings\":{\"speed\":2.0}}"_qs << false;
        // The app part is valid and merged, then the missing or wrong settings member fails the
        // restore, so "movie:9" stays while speed does not change.
        QTest::newRow("no settings member") << u"{\"app\":{\"favorites\":[\"movie:9\"]}}"_qs << true;
        QTest::newRow("settings not an object")
            << u"{\"app\":{\"favorites\":[\"movie:9\"]},\"settings\":\"speed\"}"_qs << true;
    }
    void restoreFailures() {
        QFETCH(QString, text);
        QFETCH(bool, appMerged);
        StateFixture f;
        SettingsPageView view(f, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        // An empty row clears the clipboard instead of putting an empty string there, so "nothing"
        // means a clipboard without any text.
        if (text.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            putOnClipboard(text);
        QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.toast(), u"The clipboard does not hold a valid backup"_qs);
        QCOMPARE(f.app->favorites().contains(u"movie:9"_qs), appMerged);
        QCOMPARE(f.settings->speed(), 1.0);
        // Not even the row with an ftp source leaves a source behind.
        QVERIFY(f.app->sources().isEmpty());
    }

    // The settings part of a restore: numbers take the type of their key, values of the wrong type
    // and device keys are skipped, and the shader lists are replaced (custom shaders off).
    void restoredSettings() {
        StateFixture f;
        // Local values that the restore must either keep (the device key layout) or replace (the
        // shader lists with "mine").
        f.settings->set(u"layout"_qs, Json("deck"));
        f.settings->setShaders(QStringList{u"mine"_qs}, QStringList{u"mine"_qs}, QList<ShaderDef>{customShader(u"mine"_qs)});
        const QString backup =
            u"{\"app\":{},\"settings\":{\"bufferSecs\":20.7,\"subSize\":30,\"hideAdult\":\"yes\",\"sortAz\":true,"
            u"\"layout\":\"wall\",\"tvMode\":\"on\",\"tmdbKey\":\"k\",\"nothing\":1,"
            u"\"shaderOrder\":[\"theirs\",\"grain\"],\"shaderEnabled\":[\"theirs\",\"grain\"],"
            u"\"shaderCustom\":[{\"id\":\"theirs\",\"name\":\"Theirs\",\"desc\":\"\",\"src\":"_qs +
            QString::fromUtf8(dumpJson(Json(toStd(kHook)))) + u"}]}}"_qs;
        // The restore still reports success although several keys below are skipped.
        QVERIFY(datapage::restore(backup, *f.app, *f.settings));
        // 20.7 stored as 21, not 20, so the integer key rounds rather than truncates.
        QCOMPARE(f.settings->bufferSecs(), 21);
        // The whole number 30 is stored as a float because that is the type of the subSize key.
        QVERIFY(f.settings->value(u"subSize"_qs).is_number_float());
        QCOMPARE(f.settings->subSize(), 30.0);
        // The string "yes" is the wrong type for this key, so the default false stays.
        QVERIFY(!f.settings->hideAdult());
        QVERIFY(f.settings->sortAz());
        // "wall" from the backup is skipped; the local "deck" set above stays.
        QCOMPARE(f.settings->layoutKey(), u"deck"_qs);
        // "on" is skipped, so tvMode stays at its default "auto".
        QCOMPARE(f.settings->tvMode(), u"auto"_qs);
        // The backup's "k" is not taken; the key stays empty.
        QCOMPARE(f.settings->tmdbKey(), QString());
        // The local "mine" is gone and only the backup's "theirs" remains: the list is replaced,
        // not merged.
        QCOMPARE(ids(f.settings->customShaders()), QStringList{u"theirs"_qs});
        QCOMPARE(ids(f.settings->activeShaders()), QStringList{u"grain"_qs}); // the custom one starts off

        // Without shader lists the local custom shaders go.
        QVERIFY(datapage::restore(u"{\"app\":{},\"settings\":{}}"_qs, *f.app, *f.settings));
        // Both lists end empty, so "grain", still active after the first restore, is also dropped.
        QVERIFY(f.settings->customShaders().isEmpty());
        QVERIFY(f.settings->activeShaders().isEmpty());
    }

    // The three history rows ask first: Cancel (or Back) changes nothing; the confirm button clears
    // the data and says so.
    void historyQuestions_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("next"); // the row that takes the focus after clearing
        // The next row is the one that follows in page order, because the cleared row becomes
        // disabled and gives up the focus.
        QTest::newRow("continue watching") << u"clearRecentsRow"_qs << u"Clear continue watching?"_qs
                                           << u"The recently watched list is emptied. Resume positions stay."_qs
                                           << u"clearPositionsRow"_qs;
        QTest::newRow("positions") << u"clearPositionsRow"_qs << u"Forget resume positions?"_qs
                                   << u"Movies and episodes will start from the beginning."_qs
                                   << u"clearFavoritesRow"_qs;
        QTest::newRow("my list") << u"clearFavoritesRow"_qs << u"Clear My List?"_qs
                                 << u"All favourites are removed."_qs << u"clearImagesRow"_qs;
    }
    void historyQuestions() {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, next);
        StateFixture f;
        fill(f);
        SettingsPageView view(f, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
        // Moves by Down until the row has the focus; fill has enabled every history row, so each
        // is reachable.
        QVERIFY(view.downTo(row));
        // The order recents, positions, favourites matches the index that cleared picks further
        // down.
        auto counts = [&] {
            return QList<qsizetype>{f.app->recents().size(), f.app->positions().size(), f.app->favorites().size()};
        };
        const QList<qsizetype> before = counts();

        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 1);
        QCOMPARE(view.topSheet()->property("title").toString(), title);
        QCOMPARE(view.topSheet()->property("message").toString(), message);
        QCOMPARE(view.topSheet()->property("confirm").toString(), u"Clear"_qs);
        // The dialog opens on Cancel, so an OK pressed straight away cancels instead of clearing.
        QCOMPARE(view.focusedRow(), u"cancelButton"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 0);
        QCOMPARE(counts(), before);
        // Cancelling gives the focus back to the row that opened the dialog.
        QCOMPARE(view.focusedRow(), row);

        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 1);
        // Right moves from Cancel to the confirm button next to it.
        view.press(Qt::Key_Right);
        QCOMPARE(view.focusedRow(), u"confirmButton"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.toast(), u"Cleared"_qs);
        const QList<qsizetype> after = counts();
        // Maps the row to its place in counts; for clearPositionsRow the index is 1, so counts go
        // from 3, 1, 2 to 3, 0, 2.
        const int cleared = row == u"clearRecentsRow" ? 0 : row == u"clearPositionsRow" ? 1 : 2;
        for (int i = 0; i < 3; ++i) QCOMPARE(after[i], i == cleared ? 0 : before[i]);
        // The row now has nothing to clear: it cannot be used, and the next usable row has the focus.
        QVERIFY(!view.find(row)->isEnabled());
        // Polled, because the focus moves on only after the row has been disabled.
        QTRY_COMPARE(view.focusedRow(), next);
    }

    // Reset: asked first, then every setting back to its default; the data stays.
    void resetSettings() {
        StateFixture f;
        fill(f);
        // Two values away from their defaults, so the reset has something to undo.
        f.settings->set(u"speed"_qs, Json(1.5));
        f.settings->set(u"hideAdult"_qs, Json(true));
        SettingsPageView view(f, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
        QVERIFY(view.downTo(u"resetSettingsRow"_qs));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 1);
        QCOMPARE(view.topSheet()->property("title").toString(), u"Reset all settings?"_qs);
        QCOMPARE(view.topSheet()->property("message").toString(),
                 u"Every option on these pages returns to its default."_qs);
        QCOMPARE(view.topSheet()->property("confirm").toString(), u"Reset"_qs);
        // Escape dismisses the question like Cancel, and speed is still 1.5.
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(view.sheets(), 0);
        QCOMPARE(f.settings->speed(), 1.5);
        // This time by clicks instead of keys, so both ways into the question and its confirm
        // button are covered.
        view.click(view.find(u"resetSettingsRow"_qs));
        QTRY_COMPARE(view.sheets(), 1);
        view.click(view.find(u"confirmButton"_qs));
        QTRY_COMPARE(view.toast(), u"Settings reset"_qs);
        QCOMPARE(f.settings->speed(), 1.0);
        QVERIFY(!f.settings->hideAdult());
        // The 2 favourites from fill are still there: only settings were reset.
        QCOMPARE(f.app->favorites().size(), 2);
    }

    // The image cache row forgets every stored poster and logo (files and index) and leaves the
    // store usable; other files of the folder stay.
    void imageCache() {
        QTemporaryDir dir;
        ImageDiskStore disk(dir.filePath(u"images"_qs));
        disk.waitForSweep();
        ImageMemoryCache memory(10, 1 << 20);
        // Three entries, each keyed by its image URL and holding distinct bytes.
        for (int i = 0; i < 3; ++i)
            QVERIFY(disk.write(u"http://img.test/%1.png"_qs.arg(i), QByteArray("poster bytes ") + QByteArray::number(i)));
        memory.insert(u"key"_qs, QImage(4, 4, QImage::Format_ARGB32));
        // A file the store did not write, in the store's own folder; clearing must leave it there.
        QFile other(dir.filePath(u"images/keep.txt"_qs));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("mine");
        other.close();

        StateFixture f;
        SettingsPageView view(f, u"DataPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        auto *model = qobject_cast<DataPageModel *>(view.page->property("model").value<QObject *>());
        QVERIFY(model);
        // The page's model is given these two caches, so the row clears exactly the ones this test
        // filled.
        model->setImageCaches(&disk, &memory);
        QTRY_COMPARE(view.focusedRow(), u"copyBackupRow"_qs);
        QVERIFY(view.downTo(u"clearImagesRow"_qs));
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.toast(), u"Image cache cleared"_qs);
        QCOMPARE(disk.count(), 0);
        QCOMPARE(memory.count(), 0);
        QVERIFY(!disk.contains(u"http://img.test/1.png"_qs));
        QStringList left = QDir(dir.filePath(u"images"_qs)).entryList(QDir::Files);
        // Index files, recognised by their name prefix, may remain; after them only keep.txt is
        // left.
        left.removeIf([](const QString &n) { return n.startsWith(ImageDiskStore::indexName()); });
        QCOMPARE(left, QStringList{u"keep.txt"_qs});
        // A write after clearing succeeds and counts as 1, so the store is still in use, not just
        // emptied.
        QVERIFY(disk.write(u"http://img.test/new.png"_qs, "new bytes"));
        QCOMPARE(disk.count(), 1);
    }

    // --- the saved library row

    void savedLibraryTexts_data() {
        QTest::addColumn<bool>("showingSaved");
        QTest::addColumn<qint64>("minutesOld"); // -1: no saved time
        QTest::addColumn<QString>("refreshError");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        const QString next = u"The next start loads from the provider again."_qs;
        // 90 minutes (plus the 30 seconds added below) reads "1 h": whole hours, rounded down.
        QTest::newRow("refreshing a copy of 90 min")
            << true << qint64(90) << QString() << qint64(0)
            << u"Showing the copy saved 1 h ago; updating it now. "_qs + next;
        // 3 × 1440 = 4320 minutes, shown as 3 days.
        QTest::newRow("3 days") << true << qint64(3 * 1440) << QString() << qint64(0)
                                << u"Showing the copy saved 3 days ago; updating it now. "_qs + next;
        // With no saved time the text says "earlier" instead of an age.
        QTest::newRow("no saved time") << true << qint64(-1) << QString() << qint64(0)
                                       << u"Showing the copy saved earlier; updating it now. "_qs + next;
        // 0 minutes plus 30 seconds is under a minute and reads "just now".
        QTest::newRow("under a minute") << true << qint64(0) << QString() << qint64(0)
                                        << u"Showing the copy saved just now; updating it now. "_qs + next;
        // 59 minutes and 30 seconds still reads 59 min, so minutes are counted down, not rounded
        // up to the hour.
        QTest::newRow("59 min") << true << qint64(59) << QString() << qint64(0)
                                << u"Showing the copy saved 59 min ago; updating it now. "_qs + next;
        QTest::newRow("47 h") << true << qint64(2879) << QString() << qint64(0)
                              << u"Showing the copy saved 47 h ago; updating it now. "_qs + next;
        // 2879 minutes is just under 48 hours and reads 47 h; 2880 minutes is 48 hours and
        // switches to days, 2 of them.
        QTest::newRow("48 h") << true << qint64(2880) << QString() << qint64(0)
                              << u"Showing the copy saved 2 days ago; updating it now. "_qs + next;
        // When the saved copy is not showing and the refresh failed, the error text follows the
        // fixed lead-in and the age is not used.
        QTest::newRow("refresh failed") << false << qint64(10) << u"The server did not answer."_qs << qint64(0)
                                        << u"Could not update the saved copy: The server did not answer. "_qs + next;
        // 40,000 bytes is about 0.04 MB and no size appears in the text.
        QTest::newRow("kept, 40,000 bytes")
            << false << qint64(10) << QString() << qint64(40000)
            << u"The library is saved on this device so the next start is quick. "_qs + next;
        // 52,429 bytes is 0.05 of 1,048,576 and is shown with one decimal as 0.1 MB.
        QTest::newRow("kept, 0.05 MB")
            << false << qint64(10) << QString() << qint64(52429)
            << u"The library is saved on this device so the next start is quick. (0.1 MB) "_qs + next;
        // 3,670,016 bytes is exactly 3.5 × 1,048,576, so a megabyte here is 1,048,576 bytes.
        QTest::newRow("kept, 3.5 MB")
            << false << qint64(10) << QString() << qint64(3670016)
            << u"The library is saved on this device so the next start is quick. (3.5 MB) "_qs + next;
    }
    void savedLibraryTexts() {
        QFETCH(bool, showingSaved);
        QFETCH(qint64, minutesOld);
        QFETCH(QString, refreshError);
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNow);
        // The extra 30 seconds puts the saved time in the middle of a minute, so each row checks
        // how partial minutes are counted.
        const std::optional<QDateTime> saved =
            minutesOld < 0 ? std::nullopt : std::optional(now.addSecs(-minutesOld * 60 - 30));
        const std::optional<QString> error = refreshError.isEmpty() ? std::nullopt : std::optional(refreshError);
        // The subtitle comes from a function of its arguments alone, so these rows need no window
        // or fixture.
        QCOMPARE(savedlib::subtitle(showingSaved, saved, error, bytes, now), expected);
    }

    // The row alone: the size of the saved files when it is made; a tap deletes them and reads the
    // size again.
    void savedLibraryRow() {
        StateFixture f;
        QDir().mkpath(CatalogCache::folder());
        for (const char *name : {"a.lib", "b.lib"}) {
            QFile file(QDir(CatalogCache::folder()).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Two files of 600 × 1024 bytes make 1,228,800 bytes, about 1.17 MB, which the row
            // shows as 1.2 MB.
            file.write(QByteArray(600 * 1024, 'x'));
        }
        SettingsPageView view(f, u"SavedLibraryRow"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        const QString start = u"The library is saved on this device so the next start is quick. "_qs;
        const QString next = u"The next start loads from the provider again."_qs;
        // Polled, because the size is read once the row has been made and may not be ready at
        // once.
        QTRY_COMPARE(view.page->property("subtitle").toString(), start + u"(1.2 MB) "_qs + next);
        QCOMPARE(view.page->property("title").toString(), u"Clear saved library"_qs);
        view.click(view.page);
        QTRY_COMPARE(view.toast(), u"Saved library cleared"_qs);
        QVERIFY(f.savedCopies().isEmpty());
        // With the files gone the size part drops out of the subtitle, leaving the two fixed
        // sentences.
        QCOMPARE(view.page->property("subtitle").toString(), start + next);
    }
};

// QTEST_MAIN creates the application object that the clipboard and the windows need, then runs
// every slot.
QTEST_MAIN(TestSettingsData)
#include "tst_settings_data.moc"
