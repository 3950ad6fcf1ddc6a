// The watch page's rules that need no window: layout by window size, the control bar's items, the
// key map, seeking, mute, the slider, the quality tick, and what the panes show.
#include "playback/watch_page_rules.h"

#include <QtTest>

using namespace kv;

// QTest::addColumn and QFETCH can only carry types known to the meta-type system, so each enum
// used as a column below is declared here.
Q_DECLARE_METATYPE(kv::WatchBody)
Q_DECLARE_METATYPE(kv::KeyPhase)
Q_DECLARE_METATYPE(kv::WatchKeyAction)
Q_DECLARE_METATYPE(kv::MoreButton)

namespace {
// Builds a live item whose id, name and URL all carry the number n. channel(9999) gives a channel
// whose key channelList expects to match nothing in a list made by channels().
MediaItemPtr channel(int n) {
    MediaItem m;
    m.id = QString::number(n);
    m.name = QStringLiteral("Channel %1").arg(n);
    m.kind = MediaKind::live;
    m.url = QStringLiteral("http://x/live/%1.ts").arg(n);
    return makeItem(std::move(m));
}

// Channels are numbered from 1 in list order, so index i holds channel i + 1. The channel-list
// tests rely on this when they compare index + 1 with a channel number.
ItemList channels(int count) {
    ItemList::Vector v;
    for (int i = 1; i <= count; ++i) v.push_back(channel(i));
    return ItemList(std::move(v));
}

// Every film made here has the id "f1" and kind movie. Rating and plot stay empty unless they are
// passed.
MediaItem film(const QString &name, std::optional<QString> rating = std::nullopt,
               std::optional<QString> plot = std::nullopt) {
    MediaItem m;
    m.id = QStringLiteral("f1");
    m.name = name;
    m.kind = MediaKind::movie;
    m.rating = rating;
    m.plot = plot;
    return m;
}

// The Episode and its item share the id "e<season>-<num>", so watchEpisode(2, 1) gives "e2-1" for
// both. Keys therefore differ per season and episode number.
WatchEpisode watchEpisode(int season, int num) {
    MediaItem m;
    m.id = QStringLiteral("e%1-%2").arg(season).arg(num);
    m.name = QStringLiteral("Episode %1").arg(num);
    m.kind = MediaKind::movie;
    Episode e;
    e.id = m.id;
    e.season = season;
    e.episodeNum = num;
    return {e, makeItem(std::move(m))};
}
} // namespace

// Each name_data slot fills a table, and QtTest runs the matching slot once per newRow, with
// QFETCH and QTEST reading that row's columns.
class TestWatchPageRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of the 900 and 1300 widths. Below 900, a window taller than it is
    // wide gets fixedStage, while a lower or square one (899 × 899) gets oneColumn. From 900 up
    // the body is always twoColumns with a rounded stage. The side pane is 380 wide through 1299
    // and 440 at 1300.
    void layout_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<WatchBody>("body");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("519 wide, tall") << 519.0 << 900.0 << WatchBody::fixedStage << 0 << false;
        QTest::newRow("520 wide, low") << 520.0 << 400.0 << WatchBody::oneColumn << 0 << false;
        QTest::newRow("899 wide, tall") << 899.0 << 1200.0 << WatchBody::fixedStage << 0 << false;
        QTest::newRow("899 wide, low") << 899.0 << 600.0 << WatchBody::oneColumn << 0 << false;
        QTest::newRow("899 square") << 899.0 << 899.0 << WatchBody::oneColumn << 0 << false;
        QTest::newRow("900 wide, tall") << 900.0 << 1400.0 << WatchBody::twoColumns << 380 << true;
        QTest::newRow("900 wide") << 900.0 << 600.0 << WatchBody::twoColumns << 380 << true;
        QTest::newRow("1299 wide") << 1299.0 << 800.0 << WatchBody::twoColumns << 380 << true;
        QTest::newRow("1300 wide") << 1300.0 << 800.0 << WatchBody::twoColumns << 440 << true;
    }
    // Only the body, the side width and the rounding are checked. A zero side width is what the
    // rows expect for the one-pane bodies.
    void layout() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(WatchBody, body);
        QFETCH(int, side);
        QFETCH(bool, rounded);
        const WatchLayout l = watchLayout(width, height);
        QCOMPARE(l.body, body);
        QCOMPARE(l.sideWidth, side);
        QCOMPARE(l.roundedStage, rounded);
    }

    // Per the rows: seek buttons need a film at least 520 wide, and the slider appears for films
    // at any width. Zap buttons need live with more than one channel, so one channel gives none.
    // Quality follows the number of qualities alone, so it shows even for live at 519 with two.
    void barItems_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("qualities");
        QTest::addColumn<bool>("zap");
        QTest::addColumn<bool>("seek");
        QTest::addColumn<bool>("slider");
        QTest::addColumn<bool>("quality");
        QTest::newRow("film at 519") << false << 0 << 519.0 << 0 << false << false << true << false;
        QTest::newRow("film at 520") << false << 0 << 520.0 << 0 << false << true << true << false;
        QTest::newRow("film with qualities") << false << 0 << 1300.0 << 3 << false << true << true << true;
        QTest::newRow("live, ten channels") << true << 10 << 1300.0 << 0 << true << false << false << false;
        QTest::newRow("live, one channel") << true << 1 << 1300.0 << 0 << false << false << false << false;
        QTest::newRow("live at 519, two channels") << true << 2 << 519.0 << 2 << true << false << false << true;
    }
    // The channels column is a count handed straight to watchBarItems, not a list.
    void barItems() {
        QFETCH(bool, live);
        QFETCH(int, channels);
        QFETCH(double, width);
        QFETCH(int, qualities);
        const WatchBarItems b = watchBarItems(live, channels, width, qualities);
        QTEST(b.zapButtons, "zap");
        QTEST(b.seekButtons, "seek");
        QTEST(b.slider, "slider");
        QTEST(b.quality, "quality");
    }

    // The second argument chooses the sign: false gives "-", true gives "+", each followed by the
    // seconds and "s".
    void seekTooltips() {
        QCOMPARE(seekTooltip(10, false), u"-10s"_qs);
        QCOMPARE(seekTooltip(30, true), u"+30s"_qs);
    }

    // Zero and negative times both read 0:00. Milliseconds are cut off, so 9999 shows 0:09.
    // Minutes are not padded below an hour. From 3600000 an hour field appears and minutes pad to
    // two digits: 7323000 ms is 2 h 2 min 3 s, giving "2:02:03".
    void clockTexts_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << qint64(0) << u"0:00"_qs;
        QTest::newRow("below zero") << qint64(-5000) << u"0:00"_qs;
        QTest::newRow("seconds cut, not rounded") << qint64(9999) << u"0:09"_qs;
        QTest::newRow("minutes") << qint64((12 * 60 + 5) * 1000) << u"12:05"_qs;
        QTest::newRow("just under an hour") << qint64(3599999) << u"59:59"_qs;
        QTest::newRow("an hour") << qint64(3600000) << u"1:00:00"_qs;
        QTest::newRow("hours") << qint64(((2 * 60 + 2) * 60 + 3) * 1000LL) << u"2:02:03"_qs;
    }
    void clockTexts() {
        QFETCH(qint64, ms);
        QTEST(watchClock(ms), "text");
    }

    // Only a key-down with a player present can map to an action; repeat, key-up and no player all
    // give passOn. Up and down zap only on live, and left and right seek only on a film, so the
    // other kind lets them pass on. Escape, Back and Return always pass on here.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<KeyPhase>("phase");
        QTest::addColumn<bool>("player");
        QTest::addColumn<bool>("live");
        QTest::addColumn<WatchKeyAction>("action");
        const auto down = KeyPhase::down;
        QTest::newRow("space, live") << int(Qt::Key_Space) << down << true << true << WatchKeyAction::togglePlay;
        QTest::newRow("K, film") << int(Qt::Key_K) << down << true << false << WatchKeyAction::togglePlay;
        QTest::newRow("up zaps back on live") << int(Qt::Key_Up) << down << true << true << WatchKeyAction::zapPrevious;
        QTest::newRow("down zaps on live") << int(Qt::Key_Down) << down << true << true << WatchKeyAction::zapNext;
        QTest::newRow("up on a film") << int(Qt::Key_Up) << down << true << false << WatchKeyAction::passOn;
        QTest::newRow("down on a film") << int(Qt::Key_Down) << down << true << false << WatchKeyAction::passOn;
        QTest::newRow("left on a film") << int(Qt::Key_Left) << down << true << false << WatchKeyAction::seekBack;
        QTest::newRow("right on a film") << int(Qt::Key_Right) << down << true << false
                                         << WatchKeyAction::seekForward;
        QTest::newRow("left on live") << int(Qt::Key_Left) << down << true << true << WatchKeyAction::passOn;
        QTest::newRow("right on live") << int(Qt::Key_Right) << down << true << true << WatchKeyAction::passOn;
        QTest::newRow("F") << int(Qt::Key_F) << down << true << false << WatchKeyAction::fullScreen;
        QTest::newRow("M") << int(Qt::Key_M) << down << true << true << WatchKeyAction::toggleMute;
        QTest::newRow("escape") << int(Qt::Key_Escape) << down << true << false << WatchKeyAction::passOn;
        QTest::newRow("back") << int(Qt::Key_Back) << down << true << true << WatchKeyAction::passOn;
        QTest::newRow("enter") << int(Qt::Key_Return) << down << true << false << WatchKeyAction::passOn;
        QTest::newRow("repeat") << int(Qt::Key_Up) << KeyPhase::repeat << true << true << WatchKeyAction::passOn;
        QTest::newRow("key up") << int(Qt::Key_Space) << KeyPhase::up << true << false << WatchKeyAction::passOn;
        QTest::newRow("no player") << int(Qt::Key_Space) << down << false << false << WatchKeyAction::passOn;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(KeyPhase, phase);
        QFETCH(bool, player);
        QFETCH(bool, live);
        QTEST(watchKeyAction(key, phase, player, live), "action");
    }

    // The target is position plus seconds × 1000, clamped at 0 and at the duration. For example,
    // 4000 − 10000 goes below 0 and becomes 0, and 55000 + 10000 stops at 60000. A duration of 0
    // sets no upper bound, so 65000 stands.
    void seekTarget_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("target");
        QTest::newRow("back from 4 s") << qint64(4000) << -10 << qint64(60000) << qint64(0);
        QTest::newRow("forward past the end") << qint64(55000) << 10 << qint64(60000) << qint64(60000);
        QTest::newRow("forward, no duration") << qint64(55000) << 10 << qint64(0) << qint64(65000);
        QTest::newRow("inside") << qint64(20000) << 10 << qint64(60000) << qint64(30000);
    }
    void seekTarget() {
        QFETCH(qint64, position);
        QFETCH(int, seconds);
        QFETCH(qint64, duration);
        QTEST(watchSeekTarget(position, seconds, duration), "target");
    }

    void mute() {
        // Muting at 60 remembers 60; unmuting restores it.
        MuteChange m = watchMuteToggle(60, 100);
        // When muting, the second argument (100 here) plays no part: the current 60 is what
        // rememberAs carries.
        QCOMPARE(m.volume, 0.0);
        QCOMPARE(m.rememberAs, std::optional<double>(60));
        // Unmuting uses the remembered value passed as the second argument.
        m = watchMuteToggle(0, 60);
        QCOMPARE(m.volume, 60.0);
        // Unmuting gives no new value to remember.
        QVERIFY(!m.rememberAs);
        // Set to 0 elsewhere with nothing remembered: unmuting restores 100.
        QCOMPARE(watchMuteToggle(0, 0).volume, 100.0);
    }

    // A drag fraction wins over the playback position: 0.5 × 60001 = 30000.5, which becomes 30001.
    void slider() {
        QCOMPARE(watchShownPosition(std::nullopt, 12000, 60000), qint64(12000));
        QCOMPARE(watchShownPosition(0.5, 12000, 60001), qint64(30001)); // rounded to whole ms
        // For the slider, a drag fraction is returned as is. Otherwise the value is position /
        // duration capped at 1: 15000 / 60000 = 0.25, and 90000 / 60000 becomes 1.0. A zero
        // duration gives 0 instead of dividing by it.
        QCOMPARE(watchSliderValue(0.25, 12000, 60000), 0.25);
        QCOMPARE(watchSliderValue(std::nullopt, 15000, 60000), 0.25);
        QCOMPARE(watchSliderValue(std::nullopt, 90000, 60000), 1.0);
        QCOMPARE(watchSliderValue(std::nullopt, 5000, 0), 0.0);
    }

    // Controls hide only when the page is shown, playback is running and the slider is not being
    // dragged.
    void hiding_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<bool>("hides");
        QTest::newRow("playing") << true << true << false << true;
        QTest::newRow("paused by the user") << true << false << false << false;
        QTest::newRow("dragging") << true << true << true << false;
        QTest::newRow("page closed") << false << true << false << false;
    }
    void hiding() {
        QFETCH(bool, shown);
        QFETCH(bool, playing);
        QFETCH(bool, dragging);
        QTEST(watchHidesControls(shown, playing, dragging, true), "hides");
        // With the fourth argument false, no combination of the other three hides the controls.
        QVERIFY(!watchHidesControls(shown, playing, dragging, false));
    }

    // The active tracks here carry only an id. The Auto choice, which has no track, is ticked when
    // nothing is active or the active id is "auto". The 1080p choice is ticked only when the
    // active id equals its own track's id, "2".
    void qualityTick() {
        const QualityChoice autoChoice{std::nullopt, u"Auto"_qs};
        const QualityChoice hd{VideoTrack{u"2"_qs, 1920, 1080, std::nullopt}, u"1080p"_qs};
        QVERIFY(qualityTicked(autoChoice, std::nullopt));
        QVERIFY(qualityTicked(autoChoice, VideoTrack{u"auto"_qs, {}, {}, {}}));
        QVERIFY(!qualityTicked(autoChoice, VideoTrack{u"2"_qs, {}, {}, {}}));
        QVERIFY(qualityTicked(hd, VideoTrack{u"2"_qs, {}, {}, {}}));
        QVERIFY(!qualityTicked(hd, VideoTrack{u"auto"_qs, {}, {}, {}}));
        QVERIFY(!qualityTicked(hd, std::nullopt));
    }

    // A details vote wins over the item's own rating and is shown with one decimal: 7.26 gives "★
    // 7.3". A vote of exactly 0 hides the label even though the item has "7.5". With no vote, the
    // own rating is shown as written ("8" stays "8"). Own ratings "0" and "0.0", or no rating at
    // all, give no label.
    void rating_data() {
        QTest::addColumn<std::optional<double>>("vote");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("shown");
        QTest::newRow("vote 0 hides own rating") << std::optional<double>(0.0) << true << u"7.5"_qs << QString();
        QTest::newRow("vote with one decimal") << std::optional<double>(7.26) << true << u"5"_qs << u"★ 7.3"_qs;
        QTest::newRow("details without a vote") << std::optional<double>() << true << u"6.1"_qs << u"★ 6.1"_qs;
        QTest::newRow("no details") << std::optional<double>() << false << u"8"_qs << u"★ 8"_qs;
        QTest::newRow("own 0.0") << std::optional<double>() << false << u"0.0"_qs << QString();
        QTest::newRow("own 0") << std::optional<double>() << false << u"0"_qs << QString();
        QTest::newRow("none") << std::optional<double>() << false << QString() << QString();
    }
    // The details flag decides whether info exists at all. A null own string becomes no rating on
    // the film rather than an empty one.
    void rating() {
        QFETCH(std::optional<double>, vote);
        QFETCH(bool, details);
        QFETCH(QString, own);
        QFETCH(QString, shown);
        std::optional<TmdbInfo> info;
        if (details) {
            info.emplace();
            info->voteAverage = vote;
        }
        const MediaItem subject = film(u"A"_qs, own.isNull() ? std::nullopt : std::optional<QString>(own));
        // A missing label is compared as a null QString, which matches the empty expectations in
        // the rows.
        QCOMPARE(ratingLabel(info, subject).value_or(QString()), shown);
    }

    // The order checked is year, runtime, certification, then quality. A runtime of 135 minutes
    // becomes "2h 15m".
    void facts() {
        TmdbInfo info;
        info.year = u"2019"_qs;
        info.runtime = 135;
        info.voteAverage = 0;
        info.certification = u"PG-13"_qs;
        TechInfo tech;
        tech.width = 1280;
        tech.height = 720;
        info.tech = tech;
        const MediaItem subject = film(u"Film"_qs, u"7.9"_qs);
        // The name's quality tag comes before the technical resolution; a 0 vote hides the rating.
        QCOMPARE(watchFacts(info, subject, film(u"Film 1080p"_qs)),
                 (QStringList{u"2019"_qs, u"2h 15m"_qs, u"PG-13"_qs, u"1080p"_qs}));
        // With no quality tag in the name, the 1280 × 720 technical size gives "720p".
        QCOMPARE(watchFacts(info, subject, film(u"Film"_qs)),
                 (QStringList{u"2019"_qs, u"2h 15m"_qs, u"PG-13"_qs, u"720p"_qs}));
        // Without details: the subject's rating and the name's tag only.
        QCOMPARE(watchFacts(std::nullopt, subject, film(u"Film 4K"_qs)), (QStringList{u"★ 7.9"_qs, u"4K"_qs}));
        // With no details, no rating and no tag in the name, the list is empty.
        QVERIFY(watchFacts(std::nullopt, film(u"Film"_qs), film(u"Film"_qs)).isEmpty());
        TmdbInfo noRuntime;
        noRuntime.runtime = 0;
        // A runtime of 0 adds no runtime entry, and a default TmdbInfo adds nothing else.
        QVERIFY(watchFacts(noRuntime, film(u"Film"_qs), film(u"Film"_qs)).isEmpty());
    }

    // 260 characters is the most shown whole. At 261, a collapsed text is limited to 4 lines with
    // showMore, and an expanded one gets maxLines 0 with showLess. A short text gets no button
    // whatever the expanded flag says.
    void description_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<MoreButton>("button");
        QTest::newRow("260 shows whole") << 260 << false << 0 << MoreButton::none;
        QTest::newRow("261 is cut") << 261 << false << 4 << MoreButton::showMore;
        QTest::newRow("261 expanded") << 261 << true << 0 << MoreButton::showLess;
        QTest::newRow("short, expanded flag") << 40 << true << 0 << MoreButton::none;
    }
    void description() {
        QFETCH(int, length);
        QFETCH(bool, expanded);
        TmdbInfo info;
        info.overview = QString(length, u'a');
        // The film also has its own plot. d.text equaling the overview shows the details text is
        // preferred when it is not blank.
        const WatchDescription d = watchDescription(info, film(u"F"_qs, {}, u"own plot"_qs), expanded);
        QCOMPARE(d.text, *info.overview);
        QVERIFY(!d.placeholder);
        QTEST(d.maxLines, "maxLines");
        QTEST(d.button, "button");
    }

    void descriptionSource() {
        // A blank overview falls back to the plot; nothing at all is the placeholder.
        TmdbInfo blank;
        // An overview of blanks counts as absent.
        blank.overview = u"   "_qs;
        QCOMPARE(watchDescription(blank, film(u"F"_qs, {}, u"own plot"_qs), false).text, u"own plot"_qs);
        const WatchDescription none = watchDescription(std::nullopt, film(u"F"_qs), false);
        QVERIFY(none.placeholder);
        QCOMPARE(none.button, MoreButton::none);
        // A character outside the basic plane counts once: 260 of them is not long.
        QString wide;
        // Each of these characters takes two UTF-16 units, so the string is 520 units long. It
        // still gets no button, because the count is of characters.
        for (int i = 0; i < 260; ++i) wide += QString::fromUcs4(U"\U0001F600", 1);
        QCOMPARE(watchDescription(std::nullopt, film(u"F"_qs, {}, wide), false).button, MoreButton::none);
        wide += u'a';
        // One more character makes 261, which crosses the limit.
        QCOMPARE(watchDescription(std::nullopt, film(u"F"_qs, {}, wide), false).button, MoreButton::showMore);
    }

    // Parts are joined with "  ·  ". A rating of "0" or "0.0" is dropped, and an empty genre
    // leaves the rating alone.
    void tileLines() {
        QCOMPARE(relatedLine(u"Drama"_qs, u"7.1"_qs), u"Drama  ·  ★ 7.1"_qs);
        QCOMPARE(relatedLine(u"Drama"_qs, u"0"_qs), u"Drama"_qs);
        QCOMPARE(relatedLine(QString(), u"0.0"_qs), QString());
        QCOMPARE(relatedLine(QString(), u"6"_qs), u"★ 6"_qs);
        Episode e;
        e.minutes = 45;
        e.released = u"2021-04-02"_qs;
        // For episodes, 0 minutes drops the minutes part and an empty release date drops the date.
        // With both gone the line is empty.
        QCOMPARE(episodeFactsLine(e), u"45 min  ·  2021-04-02"_qs);
        e.minutes = 0;
        QCOMPARE(episodeFactsLine(e), u"2021-04-02"_qs);
        e.released = u""_qs;
        QCOMPARE(episodeFactsLine(e), QString());
    }

    // At most 100 rows are listed. With current 200 of 250 the window ends at the list's end
    // (151–250). With current 5 it starts at 1. With current 120 it runs 112–211. A channel not in
    // the list gives the first 100.
    void channelList_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current"); // counted from 1; 0 for a channel not in the list
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("lastNumber");
        QTest::newRow("250, current 200") << 250 << 200 << 151 << 250;
        QTest::newRow("250, current 5") << 250 << 5 << 1 << 100;
        QTest::newRow("250, current 120") << 250 << 120 << 112 << 211;
        QTest::newRow("100 channels") << 100 << 100 << 1 << 100;
        QTest::newRow("250, current not listed") << 250 << 0 << 1 << 100;
    }
    void channelList() {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, firstNumber);
        QFETCH(int, lastNumber);
        // List positions are zero-based, hence current − 1.
        const ItemList list = channels(count);
        const QString key = current > 0 ? list[current - 1]->key() : channel(9999)->key();
        const QList<ChannelRow> rows = channelRows(list, key);
        QCOMPARE(rows.size(), lastNumber - firstNumber + 1);
        QCOMPARE(rows.first().index + 1, firstNumber);
        QCOMPARE(rows.last().index + 1, lastNumber);
        int currents = 0;
        for (int i = 0; i < rows.size(); ++i) {
            // Rows must be consecutive indexes, with no gaps or reordering.
            QCOMPARE(rows[i].index, rows.first().index + i);
            if (rows[i].current) {
                ++currents;
                QCOMPARE(rows[i].index + 1, current);
            }
        }
        // Exactly one row is marked current when the channel is listed, and none otherwise.
        QCOMPARE(currents, current > 0 ? 1 : 0);
        // channelPosition returns the zero-based index, falling back to 0 for a channel not in the
        // list.
        QCOMPARE(channelPosition(list, key), current > 0 ? current - 1 : 0);
    }

    // A single channel, or an empty list with an empty key, gives no rows at all.
    void channelListOfOne() {
        const ItemList one = channels(1);
        QVERIFY(channelRows(one, one[0]->key()).isEmpty());
        QVERIFY(channelRows(ItemList(), QString()).isEmpty());
    }

    // The picker has a value only when the episodes span more than one season. A requested season
    // that exists is kept, and any other falls back to the first episode's season, 2 here.
    void seasonPicker() {
        const QList<WatchEpisode> two = {watchEpisode(2, 1), watchEpisode(2, 2), watchEpisode(3, 1)};
        QCOMPARE(seasonPickerValue(two, 3), std::optional<int>(3));
        QCOMPARE(seasonPickerValue(two, 7), std::optional<int>(2)); // not among them: the first
        const QList<WatchEpisode> one = {watchEpisode(1, 1), watchEpisode(1, 2)};
        // All episodes in season 1 means no picker, as does an empty list.
        QVERIFY(!seasonPickerValue(one, 1));
        QVERIFY(!seasonPickerValue({}, 1));
    }

    // The next episode follows list order across seasons, so 1×2 leads to 2×1. The last episode,
    // an unknown key and an empty list all give nothing.
    void nextEpisode() {
        const QList<WatchEpisode> eps = {watchEpisode(1, 1), watchEpisode(1, 2), watchEpisode(2, 1)};
        QCOMPARE(episodeAfter(eps, eps[0].item->key())->item->key(), eps[1].item->key());
        QCOMPARE(episodeAfter(eps, eps[1].item->key())->item->key(), eps[2].item->key());
        QVERIFY(!episodeAfter(eps, eps[2].item->key())); // the last one
        QVERIFY(!episodeAfter(eps, u"movie:other"_qs));
        QVERIFY(!episodeAfter({}, eps[0].item->key()));
    }
};

// The tests run under a QCoreApplication, so no window system is needed. The .moc include supplies
// the meta-object code for the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWatchPageRules)
#include "tst_watch_page_rules.moc"
