// Chapters, skip hints, learned intros and their JSON form.
#include "playback/intro_memory.h"
#include "util/error.h"

#include <QtTest>

using namespace kv;

// Registering the optional hint type lets addColumn and QFETCH carry it as a data-driven column.
Q_DECLARE_METATYPE(std::optional<kv::SkipHint>)

namespace {
// Builds the expected hint for a row. The target is the millisecond position the skip would jump
// to.
std::optional<SkipHint> intro(qint64 target) {
    return SkipHint{SkipKind::intro, target};
}
std::optional<SkipHint> credits(qint64 target) {
    return SkipHint{SkipKind::credits, target};
}
// An empty optional, used as the expected value when no skip hint should be offered.
const std::optional<SkipHint> none;
} // namespace

class TestIntro : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives chapter JSON and the titles and start times in milliseconds that
    // parseChapters must return, in order.
    void parse_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<qint64>>("starts");
        // The entries arrive out of order and come back sorted by start. The 90.0004 s time
        // becomes 90000 ms, and the padded title is trimmed.
        QTest::newRow("sorted and rounded")
            << R"([{"time":90.0004,"title":" Episode "},{"time":0,"title":"Intro"}])"
            << QStringList{"Intro", "Episode"} << QList<qint64>{0, 90000};
        // A missing, empty or null title each falls back to "Chapter N", where N counts from 1 in
        // list order.
        QTest::newRow("untitled are numbered")
            << R"([{"time":1},{"time":2,"title":""},{"time":3,"title":null}])"
            << QStringList{"Chapter 1", "Chapter 2", "Chapter 3"} << QList<qint64>{1000, 2000, 3000};
        // A numeric title is kept as its text, "7", rather than being treated as missing.
        QTest::newRow("title not text")
            << R"([{"time":1,"title":7}])" << QStringList{"7"} << QList<qint64>{1000};
        // A non-object, a missing or null time and a negative time are each dropped on their own.
        // The lone survivor at 2.5 s becomes "Chapter 1", so numbering counts only the chapters
        // that are kept.
        QTest::newRow("skips bad elements")
            << R"([5,{"title":"no time"},{"time":null},{"time":-1,"title":"neg"},{"time":2.5}])"
            << QStringList{"Chapter 1"} << QList<qint64>{2500};
        // Unlike the dropped elements above, a time given as a string empties the whole result,
        // even though the first entry was valid.
        QTest::newRow("time as text spoils all")
            << R"([{"time":0,"title":"A"},{"time":"90","title":"B"}])" << QStringList{} << QList<qint64>{};
        // Blank, malformed and non-array input all give an empty list rather than an exception.
        QTest::newRow("blank") << "  \n" << QStringList{} << QList<qint64>{};
        QTest::newRow("not json") << "[{time:" << QStringList{} << QList<qint64>{};
        QTest::newRow("not an array") << R"({"time":1})" << QStringList{} << QList<qint64>{};
    }
    // Flattens the parsed chapters into two parallel lists so the row columns can be compared
    // directly.
    void parse() {
        QFETCH(QString, json);
        QFETCH(QStringList, titles);
        QFETCH(QList<qint64>, starts);
        const QList<Chapter> chapters = parseChapters(json);
        QStringList gotTitles;
        QList<qint64> gotStarts;
        for (const Chapter &c : chapters) {
            gotTitles << c.title;
            gotStarts << c.startMs;
        }
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotStarts, starts);
    }

    // Positions and durations are in milliseconds, and chapter times in the JSON are in seconds.
    void hints_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<std::optional<SkipHint>>("hint");
        const QString introEpisode = R"([{"time":0,"title":"Intro"},{"time":90,"title":"Episode"}])";
        // At 10 s into the Intro chapter, the hint jumps to the next chapter's start: 90 s, or
        // 90000 ms.
        QTest::newRow("in the intro") << introEpisode << qint64(10'000) << qint64(3'000'000) << intro(90'000);
        // At 88.5 s only 1.5 s of the intro remains, which is under the 2 s margin, so no hint is
        // offered.
        QTest::newRow("under 2 s left") << introEpisode << qint64(88'500) << qint64(3'000'000) << none;
        QTest::newRow("in the episode") << introEpisode << qint64(100'000) << qint64(3'000'000) << none;
        // A title naming opening credits yields a credits hint rather than an intro hint, again
        // targeting the next chapter's start.
        QTest::newRow("opening credits")
            << R"([{"time":0,"title":"Opening Credits"},{"time":60,"title":"Part 1"}])" << qint64(5'000)
            << qint64(3'000'000) << credits(60'000);
        // "Themes" inside a longer title does not count as the word that marks a skippable
        // chapter.
        QTest::newRow("theme must be a word")
            << R"([{"time":0,"title":"Themes of the film"},{"time":60,"title":"Part 1"}])" << qint64(5'000)
            << qint64(3'000'000) << none;
        // The last chapter has no successor, so its end is the duration of 2900 s, and the target
        // becomes 2900000.
        QTest::newRow("last chapter ends at the file's end")
            << R"([{"time":0,"title":"Story"},{"time":2800,"title":"End Credits"}])" << qint64(2'850'000)
            << qint64(2'900'000) << credits(2'900'000);
        // A position before the first chapter's start belongs to no chapter, so there is no hint.
        QTest::newRow("before the first chapter")
            << R"([{"time":30,"title":"Recap"}])" << qint64(10'000) << qint64(3'000'000) << none;
        QTest::newRow("no chapters") << "[]" << qint64(0) << qint64(3'000'000) << none;
    }
    void hints() {
        QFETCH(QString, json);
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(std::optional<SkipHint>, hint);
        // Comparing whole optionals means both the kind and the target must match, and an
        // unexpected hint fails the row.
        QCOMPARE(skipHintAt(parseChapters(json), position, duration), hint);
    }

    // Each row is a user's jump from one position to another within an item of the given duration,
    // all in milliseconds, and says whether it becomes a learned intro window.
    void learn_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("learned");
        QTest::newRow("60 to 150 in 40 min")
            << qint64(60'000) << qint64(150'000) << qint64(2'400'000) << true;
        // The 500 s start is rejected while exactly 480 s is accepted, so the latest allowed start
        // is 480 s inclusive.
        QTest::newRow("from 500 s") << qint64(500'000) << qint64(590'000) << qint64(2'400'000) << false;
        QTest::newRow("from exactly 480 s")
            << qint64(480'000) << qint64(570'000) << qint64(2'400'000) << true;
        // A 30 s jump is too short while 45 s counts. 240 s is the longest accepted jump, and 241
        // s is refused.
        QTest::newRow("30 s skip") << qint64(60'000) << qint64(90'000) << qint64(2'400'000) << false;
        QTest::newRow("45 s skip") << qint64(60'000) << qint64(105'000) << qint64(2'400'000) << true;
        QTest::newRow("240 s skip") << qint64(0) << qint64(240'000) << qint64(2'400'000) << true;
        QTest::newRow("241 s skip") << qint64(0) << qint64(241'000) << qint64(2'400'000) << false;
        // The same 90 s jump is ignored in a 10-minute item but learned in a 15-minute one, so
        // short items never learn an intro.
        QTest::newRow("10 min item") << qint64(60'000) << qint64(150'000) << qint64(600'000) << false;
        QTest::newRow("15 min item") << qint64(60'000) << qint64(150'000) << qint64(900'000) << true;
    }
    void learn() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(qint64, duration);
        QFETCH(bool, learned);
        const auto w = learnIntro(from, to, duration);
        QCOMPARE(w.has_value(), learned);
        // A learned window keeps the jump's exact from and to.
        if (w) QCOMPARE(*w, (IntroWindow{from, to}));
    }

    // Each row replays a remembered window at a playback position and duration, and says whether
    // an intro hint appears. Rows with duration 0 still show hints.
    void memory_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("shows");
        // For the window from 15 s to 75 s, the hint shows from the file start up to 71.999 s and
        // is gone at 72 s, which is 3 s before the window ends.
        QTest::newRow("early window, file start")
            << qint64(15'000) << qint64(75'000) << qint64(0) << qint64(0) << true;
        QTest::newRow("early window, 71.9 s")
            << qint64(15'000) << qint64(75'000) << qint64(71'999) << qint64(0) << true;
        QTest::newRow("early window, 72 s")
            << qint64(15'000) << qint64(75'000) << qint64(72'000) << qint64(0) << false;
        // For the window from 100 s to 160 s, nothing shows at 89.999 s, but the hint appears at
        // 90 s, which is 10 s before the window starts. At 157 s it is gone again, 3 s before the
        // end.
        QTest::newRow("late window, 89.9 s")
            << qint64(100'000) << qint64(160'000) << qint64(89'999) << qint64(0) << false;
        QTest::newRow("late window, 90 s")
            << qint64(100'000) << qint64(160'000) << qint64(90'000) << qint64(0) << true;
        QTest::newRow("late window, 157 s")
            << qint64(100'000) << qint64(160'000) << qint64(157'000) << qint64(0) << false;
        // A file whose duration equals the window's end (75000) gets no hint, while one that is 1
        // ms longer does.
        QTest::newRow("file shorter than window")
            << qint64(15'000) << qint64(75'000) << qint64(20'000) << qint64(75'000) << false;
        QTest::newRow("file longer") << qint64(15'000) << qint64(75'000) << qint64(20'000) << qint64(75'001)
                                     << true;
    }
    void memory() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(bool, shows);
        const auto hint = introHintFromMemory(IntroWindow{from, to}, position, duration);
        QCOMPARE(hint.has_value(), shows);
        // The hint from memory is always an intro hint whose target is the window's end.
        if (hint) QCOMPARE(*hint, (SkipHint{SkipKind::intro, to}));
    }

    void windowJson() {
        const IntroWindow w{15'000, 75'500};
        // The window serialises to an object with the short keys "f" and "t", in milliseconds.
        QCOMPARE(QString::fromStdString(w.toJson().dump()), QStringLiteral(R"({"f":15000,"t":75500})"));
        QCOMPARE(IntroWindow::fromJson(w.toJson()), w);
        // Equal windows must hash equally, so a window restored from JSON lands on the same hash
        // key as the original.
        QCOMPARE(qHash(IntroWindow::fromJson(w.toJson())), qHash(w));
        // Fractional values are cut toward zero: 1.9 becomes 1 and 2000.7 becomes 2000.
        QCOMPARE(IntroWindow::fromJson(Json::parse(R"({"f":1.9,"t":2000.7})")), (IntroWindow{1, 2000}));
        // A missing key, a string where a number belongs, or a non-object each throw FormatError.
        QVERIFY_THROWS_EXCEPTION(FormatError, IntroWindow::fromJson(Json::parse(R"({"f":1})")));
        QVERIFY_THROWS_EXCEPTION(FormatError, IntroWindow::fromJson(Json::parse(R"({"f":"1","t":2})")));
        QVERIFY_THROWS_EXCEPTION(FormatError, IntroWindow::fromJson(Json::parse("[1,2]")));
    }
};

QTEST_GUILESS_MAIN(TestIntro)
#include "tst_intro.moc"
