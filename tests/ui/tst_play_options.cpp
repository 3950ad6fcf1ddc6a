// The play options sheet's rules: the sections and chips it shows for a film (resume position,
// other copies, the speed setting), what each pick does to the button and to the request (start,
// copy, audio, subtitles, speed), and the view-model over a real application state (copies by
// key, choices kept across state changes, the speed setting followed, the request's members).
#include "play_options.h"
#include "app_state_fixture.h"
#include "util/wait.h"

#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// A bare film: only the kind, id and name are set, so its key depends on these alone.
MediaItem film(const QString &id, const QString &name) {
    MediaItem i;
    i.kind = MediaKind::movie;
    i.id = id;
    i.name = name;
    return i;
}

// Copies get ids v1, v2 and so on by position, so the copy at index 1 of the sheet is v1.
ItemList copies(const QStringList &names) {
    ItemList::Vector out;
    for (int i = 0; i < names.size(); ++i)
        out.push_back(makeItem(film(QStringLiteral("v%1").arg(i + 1), names[i])));
    return ItemList(std::move(out));
}

// A negative resumeMs means the film has no saved position.
PlayOptionsState stateFor(const QString &name, qint64 resumeMs, const QStringList &versions) {
    std::optional<std::chrono::milliseconds> resume;
    // Zero still counts as a position here; only values below zero leave it empty.
    if (resumeMs >= 0) resume = std::chrono::milliseconds(resumeMs);
    return PlayOptionsState(film(QStringLiteral("f"), name), resume, copies(versions));
}

// Picks written "section:index".
void pick(PlayOptionsState &s, const QStringList &picks) {
    // Everything after the first colon is read as the index, and toInt gives 0 for text it cannot
    // read.
    for (const QString &p : picks)
        s.choose(p.section(u':', 0, 0), p.section(u':', 1).toInt());
}

// A section's chips as labels, a chosen one marked with a leading "*".
QStringList chipsOf(const QList<playopts::Section> &sections, const QString &id) {
    // Labels are listed in order, so a test checks both the chip order and which chip is chosen.
    for (const playopts::Section &s : sections)
        if (s.id == id) {
            QStringList out;
            for (const playopts::Chip &c : s.chips)
                out << (c.chosen ? u"*"_qs : QString()) + c.label;
            return out;
        }
    // A missing section is shown as a single "(absent)" entry, so that an empty chip list and a
    // section that is not there are told apart.
    return {u"(absent)"_qs};
}

QStringList idsOf(const QList<playopts::Section> &sections) {
    QStringList out;
    for (const playopts::Section &s : sections)
        out << s.id;
    return out;
}

// The twelve languages in the order of the sheet: audio index n is language n (after As in
// Settings at 0), and subtitle index n is language n - 1 (after As in Settings and Off).
const QStringList kLanguageNames{u"English"_qs, u"Spanish"_qs, u"French"_qs,  u"German"_qs,
                                 u"Portuguese"_qs, u"Italian"_qs, u"Dutch"_qs, u"Polish"_qs,
                                 u"Turkish"_qs, u"Russian"_qs, u"Arabic"_qs, u"Hindi"_qs};

} // namespace

// Covers the state object on its own with hand-built films and copies, then the QML view-model
// over the demo catalogue of a real application state.
class TestPlayOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which sections show, in order, and the chips of one of them after some picks.
    void sections_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("resumeMs");
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<double>("settingsSpeed");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("chips");

        // Audio, subtitles and speed are always present; start shows only with a resume position
        // and copy only with copies.
        const QStringList plain{u"audio"_qs, u"subtitles"_qs, u"speed"_qs};
        const QStringList all{u"start"_qs, u"copy"_qs, u"audio"_qs, u"subtitles"_qs, u"speed"_qs};
        QTest::newRow("no resume, no copies: only the choices")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.0 << QStringList{} << plain << u"start"_qs
            << QStringList{u"(absent)"_qs};
        // 725,000 ms is 725 s, which is 12 minutes and 5 seconds; resuming is chosen by default.
        QTest::newRow("resume 12:05 chosen")
            << u"Sintel"_qs << qint64(725'000) << QStringList{} << 1.0 << QStringList{}
            << QStringList{u"start"_qs, u"audio"_qs, u"subtitles"_qs, u"speed"_qs} << u"start"_qs
            << QStringList{u"*Resume 12:05"_qs, u"From the beginning"_qs};
        // 3,723,000 ms is 1 h 2 min 3 s, shown with hours once past an hour; start:1 chooses From
        // the beginning.
        QTest::newRow("resume past an hour")
            << u"Sintel"_qs << qint64(3'723'000) << QStringList{} << 1.0 << QStringList{u"start:1"_qs}
            << QStringList{u"start"_qs, u"audio"_qs, u"subtitles"_qs, u"speed"_qs} << u"start"_qs
            << QStringList{u"Resume 1:02:03"_qs, u"*From the beginning"_qs};
        // An untagged film is labelled This one, and the copy's FHD in its name gives the 1080p
        // chip.
        QTest::newRow("copies: untagged film and a 1080p copy")
            << u"Dune"_qs << qint64(725'000) << QStringList{u"Dune FHD"_qs} << 1.0 << QStringList{} << all
            << u"copy"_qs << QStringList{u"*This one"_qs, u"1080p"_qs};
        // A tagged film shows its tag; a copy with no tag in its name is Other copy; copy:2 picks
        // the second copy.
        QTest::newRow("copies: tagged film, untagged copy chosen")
            << u"Dune 720p"_qs << qint64(-1) << QStringList{u"Dune 4K"_qs, u"Dune (copy)"_qs} << 1.0
            << QStringList{u"copy:2"_qs}
            << QStringList{u"copy"_qs, u"audio"_qs, u"subtitles"_qs, u"speed"_qs} << u"copy"_qs
            << QStringList{u"720p"_qs, u"4K"_qs, u"*Other copy"_qs};
        // Choosing another copy leaves the START chips as they were, even though such a copy
        // starts from the beginning (see the result rows).
        QTest::newRow("the START chips stay as chosen with another copy")
            << u"Dune"_qs << qint64(725'000) << QStringList{u"Dune FHD"_qs} << 1.0 << QStringList{u"copy:1"_qs}
            << all << u"start"_qs << QStringList{u"*Resume 12:05"_qs, u"From the beginning"_qs};
        QTest::newRow("audio: As in Settings, then the languages")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.0 << QStringList{} << plain << u"audio"_qs
            << QStringList{u"*As in Settings"_qs} + kLanguageNames;
        // Index 2 is Spanish: As in Settings is at 0 and English at 1.
        QStringList spanish = QStringList{u"As in Settings"_qs} + kLanguageNames;
        spanish[2] = u"*Spanish"_qs;
        QTest::newRow("audio: Spanish chosen")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.0 << QStringList{u"audio:2"_qs} << plain
            << u"audio"_qs << spanish;
        // Subtitles have Off at index 1, ahead of the languages.
        QTest::newRow("subtitles: Off chosen")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.0 << QStringList{u"subtitles:1"_qs} << plain
            << u"subtitles"_qs << QStringList{u"As in Settings"_qs, u"*Off"_qs} + kLanguageNames;
        // The first speed chip shows the setting's value in its label, followed by the five fixed
        // speeds.
        QTest::newRow("speed: the setting at 1.0")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.0 << QStringList{} << plain << u"speed"_qs
            << QStringList{u"*As in Settings (1.0×)"_qs, u"0.75×"_qs, u"1.0×"_qs, u"1.25×"_qs, u"1.5×"_qs,
                           u"2.0×"_qs};
        QTest::newRow("speed: the setting at 1.25, 1.5× chosen")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.25 << QStringList{u"speed:4"_qs} << plain
            << u"speed"_qs
            << QStringList{u"As in Settings (1.25×)"_qs, u"0.75×"_qs, u"1.0×"_qs, u"1.25×"_qs, u"*1.5×"_qs,
                           u"2.0×"_qs};
        // speed:2 is the fixed 1.0× chip, which is chosen on its own even while it equals the
        // setting.
        QTest::newRow("speed: 1.0× chosen is not As in Settings")
            << u"Sintel"_qs << qint64(-1) << QStringList{} << 1.0 << QStringList{u"speed:2"_qs} << plain
            << u"speed"_qs
            << QStringList{u"As in Settings (1.0×)"_qs, u"0.75×"_qs, u"*1.0×"_qs, u"1.25×"_qs, u"1.5×"_qs,
                           u"2.0×"_qs};
    }
    void sections() {
        QFETCH(QString, name);
        QFETCH(qint64, resumeMs);
        QFETCH(QStringList, versions);
        QFETCH(double, settingsSpeed);
        QFETCH(QStringList, picks);
        QFETCH(QStringList, ids);
        QFETCH(QString, section);
        QFETCH(QStringList, chips);
        // Each row builds a fresh state, so picks from one row never carry into another.
        PlayOptionsState s = stateFor(name, resumeMs, versions);
        pick(s, picks);
        // The speed setting comes in at render time, so only the label changes with it, not the
        // state.
        const QList<playopts::Section> shown = s.sections(settingsSpeed);
        QCOMPARE(idsOf(shown), ids);
        QCOMPARE(chipsOf(shown, section), chips);
    }

    // What the picks make of the button and of the result.
    void result_data() {
        // Each row gives the expected button label and what the state hands on, using -1, "-" and
        // 0 for values that are absent.
        QTest::addColumn<qint64>("resumeMs");
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("copy");         // index among the film (0) and its copies
        QTest::addColumn<qint64>("startMs");   // -1: from the beginning
        QTest::addColumn<QString>("audio");    // "-": none
        QTest::addColumn<QString>("subtitle"); // "-": none
        QTest::addColumn<int>("subsOn");       // -1 none, 0 off, 1 on
        QTest::addColumn<double>("speed");     // 0: none

        // Every row plays the film named Dune with id f, so the film's key can be rebuilt for
        // comparison.
        const QStringList none;
        const QStringList oneCopy{u"Dune 1080p"_qs};
        const QStringList twoCopies{u"Dune 1080p"_qs, u"Dune SD"_qs};
        QTest::newRow("Play at once: the film, no start, nothing chosen")
            << qint64(-1) << none << none << u"Play"_qs << 0 << qint64(-1) << u"-"_qs << u"-"_qs << -1 << 0.0;
        // The saved position is offered by default: the button reads Resume and the start is
        // 725,000 ms.
        QTest::newRow("resume: the saved position")
            << qint64(725'000) << none << none << u"Resume"_qs << 0 << qint64(725'000) << u"-"_qs << u"-"_qs << -1
            << 0.0;
        QTest::newRow("from the beginning")
            << qint64(725'000) << none << QStringList{u"start:1"_qs} << u"Play"_qs << 0 << qint64(-1) << u"-"_qs
            << u"-"_qs << -1 << 0.0;
        QTest::newRow("from the beginning and back to resume")
            << qint64(725'000) << none << QStringList{u"start:1"_qs, u"start:0"_qs} << u"Resume"_qs << 0
            << qint64(725'000) << u"-"_qs << u"-"_qs << -1 << 0.0;
        // Another copy has no saved position of its own, so the button reads Play and there is no
        // start.
        QTest::newRow("another copy starts from the beginning")
            << qint64(725'000) << oneCopy << QStringList{u"copy:1"_qs} << u"Play"_qs << 1 << qint64(-1) << u"-"_qs
            << u"-"_qs << -1 << 0.0;
        // Going back to the film (copy:0) brings back its resume position.
        QTest::newRow("back to the film resumes")
            << qint64(725'000) << twoCopies << QStringList{u"copy:2"_qs, u"copy:0"_qs} << u"Resume"_qs << 0
            << qint64(725'000) << u"-"_qs << u"-"_qs << -1 << 0.0;
        QTest::newRow("another copy without a resume position")
            << qint64(-1) << twoCopies << QStringList{u"copy:2"_qs} << u"Play"_qs << 2 << qint64(-1) << u"-"_qs
            << u"-"_qs << -1 << 0.0;
        // A language is handed on as its codes, comma-separated.
        QTest::newRow("audio Spanish")
            << qint64(-1) << none << QStringList{u"audio:2"_qs} << u"Play"_qs << 0 << qint64(-1) << u"es,spa"_qs
            << u"-"_qs << -1 << 0.0;
        // audio:12 is the last valid index: twelve languages after As in Settings.
        QTest::newRow("audio Hindi, the last language")
            << qint64(-1) << none << QStringList{u"audio:12"_qs} << u"Play"_qs << 0 << qint64(-1) << u"hi,hin"_qs
            << u"-"_qs << -1 << 0.0;
        QTest::newRow("audio French, then As in Settings")
            << qint64(-1) << none << QStringList{u"audio:3"_qs, u"audio:0"_qs} << u"Play"_qs << 0 << qint64(-1)
            << u"-"_qs << u"-"_qs << -1 << 0.0;
        // Off sets subsOn to false and gives no language.
        QTest::newRow("subtitles Off: off, no language")
            << qint64(-1) << none << QStringList{u"subtitles:1"_qs} << u"Play"_qs << 0 << qint64(-1) << u"-"_qs
            << u"-"_qs << 0 << 0.0;
        // subtitles:3 is Spanish (Off and English come before it), and choosing a language also
        // turns subtitles on.
        QTest::newRow("subtitles Spanish: the language, on")
            << qint64(-1) << none << QStringList{u"subtitles:3"_qs} << u"Play"_qs << 0 << qint64(-1) << u"-"_qs
            << u"es,spa"_qs << 1 << 0.0;
        // A language chosen after Off replaces it, so subtitles end up on.
        QTest::newRow("subtitles German after Off")
            << qint64(-1) << none << QStringList{u"subtitles:1"_qs, u"subtitles:5"_qs} << u"Play"_qs << 0
            << qint64(-1) << u"-"_qs << u"de,ger,deu"_qs << 1 << 0.0;
        QTest::newRow("subtitles Off, then As in Settings")
            << qint64(-1) << none << QStringList{u"subtitles:1"_qs, u"subtitles:0"_qs} << u"Play"_qs << 0
            << qint64(-1) << u"-"_qs << u"-"_qs << -1 << 0.0;
        QTest::newRow("speed 1.5")
            << qint64(-1) << none << QStringList{u"speed:4"_qs} << u"Play"_qs << 0 << qint64(-1) << u"-"_qs
            << u"-"_qs << -1 << 1.5;
        QTest::newRow("speed 0.75, then As in Settings")
            << qint64(-1) << none << QStringList{u"speed:1"_qs, u"speed:0"_qs} << u"Play"_qs << 0 << qint64(-1)
            << u"-"_qs << u"-"_qs << -1 << 0.0;
        // copy:1 drops the resume position; audio:6 is Italian, subtitles:2 English and speed:5
        // gives 2.0.
        QTest::newRow("everything at once")
            << qint64(725'000) << twoCopies
            << QStringList{u"copy:1"_qs, u"audio:6"_qs, u"subtitles:2"_qs, u"speed:5"_qs} << u"Play"_qs << 1
            << qint64(-1) << u"it,ita"_qs << u"en,eng"_qs << 1 << 2.0;
        // Each pick is outside its section's range or refers to a section that is not there: start
        // without a resume position, copy without copies, audio past 12, subtitles past 13, speed
        // past 5, a negative index and an unknown section.
        QTest::newRow("picks that are not there change nothing")
            << qint64(-1) << none
            << QStringList{u"start:0"_qs, u"copy:1"_qs, u"audio:13"_qs, u"subtitles:14"_qs, u"speed:6"_qs,
                           u"audio:-1"_qs, u"volume:1"_qs}
            << u"Play"_qs << 0 << qint64(-1) << u"-"_qs << u"-"_qs << -1 << 0.0;
    }
    void result() {
        QFETCH(qint64, resumeMs);
        QFETCH(QStringList, versions);
        QFETCH(QStringList, picks);
        QFETCH(QString, label);
        QFETCH(int, copy);
        QFETCH(qint64, startMs);
        QFETCH(QString, audio);
        QFETCH(QString, subtitle);
        QFETCH(int, subsOn);
        QFETCH(double, speed);
        // The film name has no tag, and copies(versions) rebuilds the same keys the state was
        // given.
        PlayOptionsState s = stateFor(u"Dune"_qs, resumeMs, versions);
        pick(s, picks);
        QCOMPARE(s.playLabel(), label);
        // resumes() must agree with the label, so the two cannot drift apart.
        QCOMPARE(s.resumes(), label == u"Resume"_qs);
        // Index 0 is the film itself, and index n is the n-th copy, held at n - 1 in the list.
        const QString wantKey = copy == 0 ? film(u"f"_qs, u"Dune"_qs).key() : copies(versions)[copy - 1]->key();
        QCOMPARE(s.item().key(), wantKey);
        // count() is the position in milliseconds; -1 stands for no start.
        QCOMPARE(s.start() ? s.start()->count() : qint64(-1), startMs);

        // Only the members a row sets are filled in, so a member chosen as As in Settings has to
        // stay empty in the result.
        PlayChoices want;
        if (audio != u"-"_qs) want.audioLang = audio;
        if (subtitle != u"-"_qs) want.subLang = subtitle;
        if (subsOn >= 0) want.subsOn = subsOn == 1;
        if (speed > 0) want.speed = speed;
        QCOMPARE(s.choices(), want);

        // The map the sheet hands on, member by member, and back.
        const QVariantMap request = s.request();
        // The six keys are always present whatever was chosen, and a QVariantMap lists them in
        // sorted order.
        QCOMPARE(QStringList(request.keys()),
                 (QStringList{u"audio"_qs, u"itemKey"_qs, u"speed"_qs, u"startMs"_qs, u"subsOn"_qs,
                              u"subtitle"_qs}));
        QCOMPARE(request.value(u"itemKey"_qs).toString(), wantKey);
        // Absent values are written to the map as -1 for the start, -1 for subsOn and 0 for the
        // speed, never left out.
        QCOMPARE(request.value(u"startMs"_qs).toDouble(), double(startMs));
        QCOMPARE(request.value(u"audio"_qs).toString(), audio == u"-"_qs ? QString() : audio);
        QCOMPARE(request.value(u"subtitle"_qs).toString(), subtitle == u"-"_qs ? QString() : subtitle);
        QCOMPARE(request.value(u"subsOn"_qs).toInt(), subsOn);
        QCOMPARE(request.value(u"speed"_qs).toDouble(), speed);
        // playChoicesOf and playStartOf read the map back into the same choices and start, so the
        // map loses nothing.
        QCOMPARE(playChoicesOf(request), want);
        QCOMPARE(playStartOf(request) ? playStartOf(request)->count() : qint64(-1), startMs);
    }

    // The view-model over the demo catalogue: copies by key (an unknown key left out), choices
    // kept while the application state changes, the speed setting followed, the request.
    void modelOverTheLibrary() {
        // The demo source gives real films with real keys; at least three are needed, for the film
        // and two copies.
        StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const ItemList movies = f.app->shown()->movies;
        QVERIFY(movies.size() >= 3);
        PlayOptionsModel m;
        m.setStates(f.app.get(), f.settings.get());
        // With no item key set the request is empty, not a map of defaults.
        QVERIFY(m.request().isEmpty()); // no film yet
        m.setItemKey(movies[0]->key());
        m.setResumeMs(65'000);
        // The unknown key is dropped, so the film has two copies, at indexes 1 and 2.
        m.setVersionKeys({movies[1]->key(), u"vod:nowhere"_qs, movies[2]->key()});
        QCOMPARE(m.playLabel(), u"Resume"_qs);
        QVERIFY(m.resumes());

        // Reads the section ids back from the variant maps the view-model gives QML.
        const auto sectionIds = [&] {
            QStringList ids;
            for (const QVariant &v : m.sections())
                ids << v.toMap().value(u"id"_qs).toString();
            return ids;
        };
        // Reads one section's chip labels from those maps, with the chosen one marked "*" as in
        // chipsOf.
        const auto labels = [&](int section) {
            QStringList out;
            for (const QVariant &c : m.sections().at(section).toMap().value(u"chips"_qs).toList())
                out << (c.toMap().value(u"chosen"_qs).toBool() ? u"*"_qs : QString()) +
                           c.toMap().value(u"label"_qs).toString();
            return out;
        };
        QCOMPARE(sectionIds(), (QStringList{u"start"_qs, u"copy"_qs, u"audio"_qs, u"subtitles"_qs, u"speed"_qs}));
        QCOMPARE(m.sections().at(0).toMap().value(u"title"_qs).toString(), u"START"_qs);
        // 65,000 ms is 1 min 5 s.
        QCOMPARE(labels(0), (QStringList{u"*Resume 1:05"_qs, u"From the beginning"_qs}));
        // Two chips only, one for each known key, after This one.
        QCOMPARE(labels(1), (QStringList{u"*This one"_qs, u"Other copy"_qs, u"Other copy"_qs}));

        // At least one changed per choice is expected; the exact count is not fixed.
        QSignalSpy changed(&m, &PlayOptionsModel::changed);
        m.choose(u"copy"_qs, 2);
        m.choose(u"subtitles"_qs, 1);
        // Choosing a copy drops the resume position, so the button turns to Play.
        QVERIFY(changed.count() >= 2);
        QCOMPARE(m.playLabel(), u"Play"_qs);
        // A change of the application state keeps the choices.
        f.app->toggleFavorite(*movies[0]);
        // The copy at index 2 is still chosen after a change of state, so the choices were kept
        // rather than rebuilt.
        QCOMPARE(labels(1), (QStringList{u"This one"_qs, u"Other copy"_qs, u"*Other copy"_qs}));
        // The first speed chip follows the setting.
        QVERIFY(f.settings->setOption(u"speed"_qs, 1.25));
        QCOMPARE(labels(4).first(), u"*As in Settings (1.25×)"_qs);

        const QVariantMap request = m.request();
        // Index 2 is movies[2], because the unknown key is not counted.
        QCOMPARE(request.value(u"itemKey"_qs).toString(), movies[2]->key());
        QCOMPARE(request.value(u"startMs"_qs).toDouble(), -1.0);
        QCOMPARE(request.value(u"subsOn"_qs).toInt(), 0);
        // Speed stays 0 because its first chip, As in Settings, is still the one chosen.
        QCOMPARE(request.value(u"speed"_qs).toDouble(), 0.0);
        // The sheet's choices go only into the request; the stored speed setting is still 1.25.
        QCOMPARE(f.settings->speed(), 1.25); // nothing chosen is saved

        // Another resume position is another sheet: the choices start again.
        m.setResumeMs(-5);
        // A negative position means no resume, so the start section goes and copy comes first.
        QCOMPARE(sectionIds(), (QStringList{u"copy"_qs, u"audio"_qs, u"subtitles"_qs, u"speed"_qs}));
        // The choices start again: This one is chosen once more, and the Off chosen for subtitles
        // is gone, which gives subsOn -1.
        QCOMPARE(labels(0).first(), u"*This one"_qs);
        QCOMPARE(m.request().value(u"subsOn"_qs).toInt(), -1);
    }
};

QTEST_MAIN(TestPlayOptions)
#include "tst_play_options.moc"
