// The full-screen player's rules that need no window: the remote key map, the queue a session
// starts in, channel stepping and typed channel numbers on the manual clock, the picture shapes
// and the overlay's clock, and the error banner's sentences.
#include "playback/player_rules.h"
#include "util/clock.h"

#include <QtTest>

using namespace kv;

// Registers PlayerAction as a metatype so it can serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(kv::PlayerAction)

namespace {

// Builds a live item whose id is the bare number and whose name is "Ch n". Its name matches what
// names() produces, so flash texts read the same either way.
MediaItemPtr channel(int n) {
    MediaItem i;
    i.kind = MediaKind::live;
    i.id = QString::number(n);
    i.name = QStringLiteral("Ch %1").arg(n);
    i.url = QStringLiteral("http://127.0.0.1/%1.ts").arg(n);
    return makeItem(std::move(i));
}

// Items are numbered from 1, so index i of the list holds "Ch i+1". For example, q[2] is "Ch 3".
ItemList channels(int count) {
    ItemList::Vector v;
    for (int i = 1; i <= count; ++i)
        v.push_back(channel(i));
    return ItemList(std::move(v));
}

// Gives only the names, in the same "Ch n" form as channel(), for the setQueue overload that takes
// a QStringList.
QStringList names(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("Ch %1").arg(i);
    return out;
}

} // namespace

class TestPlayerRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a key, whether it came from the keypad, whether it is a held repeat, and the
    // expected action. handled false means the key is left to the focused widget; for example,
    // with controls shown, Enter only reschedules the hide so the button still gets it.
    void keyMap_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QString>("context"); // s: controls shown, l: live, q: queue, t: typed, k: skip hint
        QTest::addColumn<PlayerAction>("action");
        QTest::addColumn<bool>("handled");

        using A = PlayerAction;
        QTest::newRow("Escape shown") << int(Qt::Key_Escape) << false << false << "slq" << A::back << true;
        QTest::newRow("Back hidden") << int(Qt::Key_Back) << false << false << "lq" << A::back << true;
        QTest::newRow("play/pause media key")
            << int(Qt::Key_MediaTogglePlayPause) << false << false << "s" << A::togglePlay << true;
        QTest::newRow("media play") << int(Qt::Key_MediaPlay) << false << false << "" << A::togglePlay
                                    << true;
        QTest::newRow("media pause") << int(Qt::Key_MediaPause) << false << false << "l" << A::togglePlay
                                     << true;
        // Next and previous track zap only in a live context. Without "l" the same keys seek by 30
        // seconds.
        QTest::newRow("next track live")
            << int(Qt::Key_MediaNext) << false << false << "slq" << A::zapNext << true;
        QTest::newRow("next track film")
            << int(Qt::Key_MediaNext) << false << false << "s" << A::seekForward30 << true;
        QTest::newRow("previous track live")
            << int(Qt::Key_MediaPrevious) << false << false << "lq" << A::zapPrevious << true;
        QTest::newRow("previous track film")
            << int(Qt::Key_MediaPrevious) << false << false << "" << A::seekBack30 << true;
        // A held zap key keeps zapping, while a held digit, Enter or F gives none with handled
        // true, so the repeat is swallowed.
        QTest::newRow("next track held")
            << int(Qt::Key_MediaNext) << false << true << "lq" << A::zapNext << true;
        QTest::newRow("digit with queue")
            << int(Qt::Key_7) << false << false << "slq" << A::typeDigit << true;
        // A digit without a queue is not taken: it only reschedules the hide when the controls are
        // shown and is ignored when they are hidden.
        QTest::newRow("digit on a film, shown")
            << int(Qt::Key_7) << false << false << "s" << A::scheduleHide << false;
        QTest::newRow("digit on a film, hidden")
            << int(Qt::Key_7) << false << false << "" << A::ignored << false;
        QTest::newRow("digit held") << int(Qt::Key_7) << false << true << "lq" << A::none << true;
        QTest::newRow("Enter commits typed")
            << int(Qt::Key_Return) << false << false << "lqt" << A::commitTyped << true;
        QTest::newRow("numpad Enter commits")
            << int(Qt::Key_Enter) << true << false << "lqt" << A::commitTyped << true;
        QTest::newRow("Select commits")
            << int(Qt::Key_Select) << false << false << "lqt" << A::commitTyped << true;
        // Keypad Enter with nothing typed is ignored, whereas Return in the same context plays and
        // shows. So the keypad flag matters only when no number is pending.
        QTest::newRow("numpad Enter hidden, nothing typed")
            << int(Qt::Key_Enter) << true << false << "lq" << A::ignored << false;
        QTest::newRow("Enter hidden plays and shows")
            << int(Qt::Key_Return) << false << false << "lq" << A::playAndShow << true;
        QTest::newRow("Space hidden plays and shows")
            << int(Qt::Key_Space) << false << false << "" << A::playAndShow << true;
        // A skip hint outranks play-and-show for Enter, and it is the only case where S does
        // anything.
        QTest::newRow("Enter hidden with a skip hint")
            << int(Qt::Key_Return) << false << false << "k" << A::skip << true;
        QTest::newRow("Enter shown goes to the button")
            << int(Qt::Key_Return) << false << false << "slq" << A::scheduleHide << false;
        QTest::newRow("Enter held") << int(Qt::Key_Return) << false << true << "lq" << A::none << true;
        // Going to the last channel needs a queue. L without "q" is ignored and left unhandled.
        QTest::newRow("L with queue") << int(Qt::Key_L) << false << false << "lq" << A::goLast << true;
        QTest::newRow("MediaLast with queue")
            << int(Qt::Key_MediaLast) << false << false << "slq" << A::goLast << true;
        QTest::newRow("L without queue") << int(Qt::Key_L) << false << false << "l" << A::ignored << false;
        QTest::newRow("F") << int(Qt::Key_F) << false << false << "s" << A::toggleFavorite << true;
        QTest::newRow("yellow") << int(Qt::Key_Yellow) << false << false << "" << A::toggleFavorite << true;
        QTest::newRow("F held") << int(Qt::Key_F) << false << true << "" << A::none << true;
        // The channel menu opens only in a live context, from Blue, Menu, Info or O; Menu on a
        // film is ignored.
        QTest::newRow("blue on live") << int(Qt::Key_Blue) << false << false << "l" << A::channelMenu << true;
        QTest::newRow("menu on live")
            << int(Qt::Key_Menu) << false << false << "sl" << A::channelMenu << true;
        QTest::newRow("Info on live") << int(Qt::Key_Info) << false << false << "l" << A::channelMenu << true;
        QTest::newRow("O on live") << int(Qt::Key_O) << false << false << "lq" << A::channelMenu << true;
        QTest::newRow("menu on a film") << int(Qt::Key_Menu) << false << false << "" << A::ignored << false;
        QTest::newRow("P") << int(Qt::Key_P) << false << false << "s" << A::minimize << true;
        QTest::newRow("M") << int(Qt::Key_M) << false << false << "l" << A::minimize << true;
        QTest::newRow("C with queue") << int(Qt::Key_C) << false << false << "slq" << A::pickChannel << true;
        QTest::newRow("C without queue")
            << int(Qt::Key_C) << false << false << "sl" << A::scheduleHide << false;
        QTest::newRow("S without hint") << int(Qt::Key_S) << false << false << "" << A::ignored << false;
        QTest::newRow("S with hint") << int(Qt::Key_S) << false << false << "k" << A::skip << true;
        // Arrows act only while the controls are hidden. Left and Right seek on a film and rewind
        // or forward on live. Up and Down zap when there is a queue and otherwise just show the
        // controls.
        QTest::newRow("Left shown moves focus")
            << int(Qt::Key_Left) << false << false << "s" << A::scheduleHide << false;
        QTest::newRow("Left hidden film") << int(Qt::Key_Left) << false << false << "" << A::seekBack << true;
        QTest::newRow("Right hidden film held")
            << int(Qt::Key_Right) << false << true << "" << A::seekForward << true;
        QTest::newRow("Left hidden live")
            << int(Qt::Key_Left) << false << false << "lq" << A::rewindLive << true;
        QTest::newRow("Right hidden live")
            << int(Qt::Key_Right) << false << false << "l" << A::forwardLive << true;
        QTest::newRow("Up hidden queue") << int(Qt::Key_Up) << false << false << "lq" << A::zapNext << true;
        QTest::newRow("Down hidden queue held")
            << int(Qt::Key_Down) << false << true << "lq" << A::zapPrevious << true;
        QTest::newRow("Up hidden film") << int(Qt::Key_Up) << false << false << "" << A::showControls << true;
        QTest::newRow("Down hidden, live without queue")
            << int(Qt::Key_Down) << false << false << "l" << A::showControls << true;
        QTest::newRow("Up shown") << int(Qt::Key_Up) << false << false << "slq" << A::scheduleHide << false;
        QTest::newRow("other letter hidden")
            << int(Qt::Key_X) << false << false << "lq" << A::ignored << false;
    }

    // The letters of the context column become KeyContext flags. keyEventName turns the Qt key and
    // keypad flag into the name that decideKey reads.
    void keyMap() {
        QFETCH(int, qtKey);
        QFETCH(bool, keypad);
        QFETCH(bool, repeat);
        QFETCH(QString, context);
        QFETCH(PlayerAction, action);
        QFETCH(bool, handled);
        KeyContext c;
        c.controlsShown = context.contains(u's');
        c.live = context.contains(u'l');
        c.queue = context.contains(u'q');
        c.typed = context.contains(u't');
        c.skipHint = context.contains(u'k');
        const KeyDecision d = decideKey(keyEventName(qtKey, keypad), repeat, c);
        QCOMPARE(d.action, action);
        QCOMPARE(d.handled, handled);
        // Rows that type a digit must also carry which digit was pressed.
        if (action == PlayerAction::typeDigit) QCOMPARE(d.digit, QChar(u'7'));
    }

    // Picking the third of five channels keeps the whole list as the queue and starts at index 2.
    void queueStartRules() {
        const ItemList q = channels(5);
        QueueStart s = queueStart(*q[2], q);
        QCOMPARE(s.queue.size(), 5);
        QCOMPARE(s.index, 2);
        // A picked channel that is not in the queue plays alone.
        s = queueStart(*channel(9), q);
        // Without a queue the index falls back to 0.
        QVERIFY(s.queue.isEmpty());
        QCOMPARE(s.index, 0);
        // One entry is no queue.
        s = queueStart(*q[0], ItemList({q[0]}));
        QVERIFY(s.queue.isEmpty());
    }

    // Steps wrap at both ends of a five-entry queue: from 0 down to 4, and from 4 up to 0.
    void zapSteps() {
        Zap z;
        QCOMPARE(z.step(0, -1, 5), 4);
        QCOMPARE(z.take(), 4);
        // take hands out the pending target once, then reports nothing.
        QCOMPARE(z.take(), std::nullopt);
        QCOMPARE(z.step(4, 1, 5), 0);
    }

    // Over a player's queue the names are read from the shared list of channels, which the
    // zapper keeps as it is (no copy of a long list's names).
    void zapperReadsTheSharedChannels() {
        // Time moves only through c.advance here, so the deadlines checked by due() fall exactly
        // where the test puts them.
        ManualClock c(1000);
        ScopedClock scoped(c);
        ItemList::Vector items;
        for (int i = 1; i <= 12; ++i) {
            MediaItem m;
            m.id = QString::number(i);
            m.name = QStringLiteral("Channel %1").arg(i);
            items.push_back(makeItem(std::move(m)));
        }
        const ItemList channels(items);
        ChannelZapper z;
        // Starting at index 11, the twelfth channel, one step up wraps to index 0. The flash shows
        // the 1-based position, so it reads "1 · Channel 1".
        z.setQueue(channels, 11);
        QVERIFY(z.channels().sameAs(channels));
        QCOMPARE(z.count(), 12);
        QVERIFY(z.hasQueue());
        QCOMPARE(z.stepBy(1).flash, u"1 · Channel 1"_qs);
        QCOMPARE(z.stepBy(1).flash, u"2 · Channel 2"_qs);
        c.advance(450);
        // After two steps the target is index 1, and it is tuned once 450 ms have passed since the
        // last press.
        QCOMPARE(z.due().tune, std::optional<int>(1));
        z.typeDigit(u'1');
        z.typeDigit(u'2');
        // A typed number is 1-based, so "12" targets index 11.
        QCOMPARE(z.typedTarget(), std::optional<int>(11));
        // Names given afterwards replace the channels.
        z.setQueue(names(3), 0);
        QVERIFY(z.channels().isEmpty());
        QCOMPARE(z.count(), 3);
        // One step down from index 0 of three wraps to index 2, shown as "3 · Ch 3".
        QCOMPARE(z.stepBy(-1).flash, u"3 · Ch 3"_qs);
    }

    void steppingAddsUpAndTunesOnce() {
        ManualClock c(1000);
        ScopedClock scoped(c);
        ChannelZapper z;
        z.setQueue(names(5), 0);
        QStringList flashes;
        for (int i = 0; i < 3; ++i) {
            const ZapOutcome o = z.stepBy(1);
            flashes << o.flash;
            // A step only flashes; tuning waits for the grace period to pass without a further
            // press.
            QVERIFY(!o.tune);
            c.advance(300);
            QVERIFY(!z.due().tune); // each press re-arms the grace
        }
        QCOMPARE(flashes, (QStringList{u"2 · Ch 2"_qs, u"3 · Ch 3"_qs, u"4 · Ch 4"_qs}));
        c.advance(150); // 450 ms after the last press
        // Three steps from index 0 land on index 3, and only that one tune is due.
        QCOMPARE(z.due().tune, std::optional<int>(3));
        z.tuned(3);
        QCOMPARE(z.index(), 3);
        // Confirming the tune moves the current index to 3 and keeps the one left, 0, for going
        // back.
        QCOMPARE(z.lastIndex(), std::optional<int>(0));
        QVERIFY(!z.nextDeadline());
    }

    void downFromTheFirstWraps() {
        ManualClock c(0);
        ScopedClock scoped(c);
        ChannelZapper z;
        z.setQueue(names(5), 0);
        // Down from index 0 of five wraps to index 4, the fifth channel.
        QCOMPARE(z.stepBy(-1).flash, u"5 · Ch 5"_qs);
        c.advance(450);
        QCOMPARE(z.due().tune, std::optional<int>(4));
    }

    void fullCircleTunesNothing() {
        ManualClock c(0);
        ScopedClock scoped(c);
        ChannelZapper z;
        z.setQueue(names(3), 1);
        z.stepBy(1);
        z.stepBy(1);
        // Three steps in a queue of three come back to index 1. Since the target is the channel
        // already playing, no tune is due.
        QCOMPARE(z.stepBy(1).flash, u"2 · Ch 2"_qs);
        c.advance(450);
        QVERIFY(!z.due().tune);
    }

    void lastChannel() {
        ManualClock c(0);
        ScopedClock scoped(c);
        ChannelZapper z;
        z.setQueue(names(5), 2);
        // goLast has nothing to go back to until a tune has been confirmed.
        QCOMPARE(z.goLast().flash, u"No previous channel yet"_qs);
        z.tuned(4);
        QVERIFY(z.goLast().flash.isEmpty());
        c.advance(149);
        // The jump back is due after 150 ms, not at 149. This is shorter than the grace used for
        // stepping.
        QVERIFY(!z.due().tune);
        c.advance(1);
        QCOMPARE(z.due().tune, std::optional<int>(2));
        z.tuned(2);
        // After tuned(2) the last channel is 4 again, so repeated goLast calls swap between the
        // two.
        z.goLast(); // back and forth between the two
        c.advance(150);
        QCOMPARE(z.due().tune, std::optional<int>(4));
    }

    void typedNumbers() {
        ManualClock c(0);
        ScopedClock scoped(c);
        ChannelZapper z;
        z.setQueue(names(20), 0);
        // The first digit asks for the controls to be hidden.
        QVERIFY(z.typeDigit(u'1').hideControls);
        c.advance(1000);
        // A digit 1000 ms after the first still extends the number, giving "12", which targets
        // index 11 of 20.
        z.typeDigit(u'2');
        QCOMPARE(z.typed(), u"12"_qs);
        QCOMPARE(z.typedTarget(), std::optional<int>(11));
        c.advance(1799);
        QVERIFY(!z.due().tune);
        QCOMPARE(z.typed(), u"12"_qs);
        c.advance(1); // 1.8 s after the last digit: committed, then the short jump
        // At 1800 ms after the last digit the typed text is cleared, but nothing is tuned yet; the
        // tune follows 150 ms later.
        QVERIFY(!z.due().tune);
        QVERIFY(z.typed().isEmpty());
        c.advance(150);
        QCOMPARE(z.due().tune, std::optional<int>(11));

        z.typeDigit(u'4');
        z.typeDigit(u'5');
        // "45" points past the 20 channels, so there is no target, and committing reports it
        // instead of tuning.
        QVERIFY(!z.typedTarget());
        const ZapOutcome o = z.commitTyped(); // OK commits at once
        QCOMPARE(o.flash, u"No channel 45"_qs);
        QVERIFY(!z.nextDeadline());

        for (QChar d : u"12345"_qs)
            z.typeDigit(d);
        // Five digits in a row do not make a five-digit number; only the last digit stays typed.
        QCOMPARE(z.typed(), u"5"_qs);

        // The current channel typed again tunes nothing.
        z.cancel();
        z.typeDigit(u'1');
        // After cancel, typing "1" targets index 0. Committing gives an empty flash and leaves no
        // deadline.
        QVERIFY(z.commitTyped().flash.isEmpty());
        QVERIFY(!z.nextDeadline());
    }

    void digitsOfKeys() {
        // Only a single-character digit name counts as a digit; longer names, letters and the null
        // string give nothing.
        QCOMPARE(digitOfKey(u"7"_qs), std::optional<QChar>(u'7'));
        QVERIFY(!digitOfKey(u"77"_qs));
        QVERIFY(!digitOfKey(u"A"_qs));
        QVERIFY(!digitOfKey(QString()));
    }

    void shapes() {
        QStringList order;
        QString aspect = u"auto"_qs;
        for (int i = 0; i < 5; ++i)
            order << (aspect = nextShape(aspect).key);
        QCOMPARE(order, (QStringList{u"16:9"_qs, u"4:3"_qs, u"fill"_qs, u"stretch"_qs, u"auto"_qs}));
        QCOMPARE(shapeIndex(u"bogus"_qs), 0);
        // An unknown key counts as index 0, so it advances just as "auto" does.
        QCOMPARE(nextShape(u"bogus"_qs).key, u"16:9"_qs);
        // 16:9 and 4:3 keep the whole picture at their shape; stretch and fill do not.
        QCOMPARE(pictureShapes()[1].fit, ShapeFit::contain);
        // The keys and fits do not match by name: index 3, "fill", uses ShapeFit::cover, and index
        // 4, "stretch", uses ShapeFit::fill.
        QCOMPARE(pictureShapes()[3].fit, ShapeFit::cover);
        QCOMPARE(pictureShapes()[4].fit, ShapeFit::fill);
    }

    // The engine's report of a failed stream becomes a sentence that names the channel and the
    // kind of failure, never the engine's wording nor the address.
    void errorBanner_data() {
        // "says" lists fragments that must appear in the banner. "decoder" tells whether the
        // banner should suggest changing the decoder, which only the decoding failure does.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<bool>("decoder");
        const QString open = QStringLiteral("Failed to open http://127.0.0.1:8080/live/u/p/1.ts");
        QTest::newRow("not found") << u"http: HTTP error 404 File not found; "_qs + open
                                   << QStringList{u"3 · News One"_qs, u"no stream"_qs, u"404"_qs} << false;
        QTest::newRow("gone") << u"HTTP error 410 Gone"_qs << QStringList{u"3 · News One"_qs, u"410"_qs} << false;
        QTest::newRow("forbidden") << u"HTTP error 403 Forbidden; "_qs + open
                                   << QStringList{u"refused 3 · News One"_qs, u"403"_qs} << false;
        QTest::newRow("server") << u"HTTP error 503 Service Unavailable"_qs
                                << QStringList{u"failed to send 3 · News One"_qs, u"503"_qs} << false;
        QTest::newRow("refused") << u"Connection refused; "_qs + open
                                 << QStringList{u"server of 3 · News One did not answer"_qs} << false;
        QTest::newRow("opened nothing") << u"Failed to open the stream: "_qs + open + u" (loading failed)"_qs
                                        << QStringList{u"3 · News One could not be opened"_qs} << false;
        // The host name of a failed look-up does appear, in quotes, even though the address from
        // the other rows must not.
        QTest::newRow("look-up") << u"Failed to resolve hostname cdn.example.net: (loading failed)"_qs
                                 << QStringList{u"3 · News One"_qs, u"'cdn.example.net'"_qs} << false;
        QTest::newRow("decoding") << u"Could not initialize video chain."_qs
                                  << QStringList{u"3 · News One could not be played on this device"_qs} << true;
    }
    void errorBanner() {
        QFETCH(QString, engine);
        QFETCH(QStringList, says);
        QFETCH(bool, decoder);
        // queueLabel(2, ...) gives "3 · News One" because the label shows the 1-based position.
        const PlayerErrorView v = playerErrorView(engine, queueLabel(2, u"News One"_qs));
        for (const QString &part : says)
            QVERIFY2(v.message.contains(part), qPrintable(v.message));
        // Each engine phrase and each address piece must be absent, in any letter case. The
        // message is printed when a check fails.
        for (const char *raw : {"HTTP error", "Failed to open", "http:", "127.0.0.1", "/live/", "loading failed",
                                "File not found", "Connection refused", "video chain"})
            QVERIFY2(!v.message.contains(QLatin1String(raw), Qt::CaseInsensitive), qPrintable(v.message));
        QCOMPARE(v.suggestDecoder, decoder);
    }

    void clockAndJournal() {
        // Milliseconds are shown as zero-padded mm:ss below an hour. 3725000 ms is 1 h 2 min 5 s,
        // so the hours appear unpadded before mm:ss.
        QCOMPARE(formatClock(65000), u"01:05"_qs);
        QCOMPARE(formatClock(307000), u"05:07"_qs);
        QCOMPARE(formatClock(3725000), u"1:02:05"_qs);
        QCOMPARE(formatClock(0), u"00:00"_qs);
        // The first argument picks "live" or "vod". The host is taken without port, path or query,
        // a string that is not a URL leaves it empty, and both cases report output=gpu.
        QCOMPARE(journalBeginLabel(true, u"http://cdn.example:8080/a/b.ts?token=x"_qs, u"auto"_qs),
                 u"live host=cdn.example decoder=auto output=gpu"_qs);
        QCOMPARE(journalBeginLabel(false, u"not a url"_qs, u"software"_qs),
                 u"vod host= decoder=software output=gpu"_qs);
    }
};

// None of these rules needs a window, so no GUI application is created.
QTEST_GUILESS_MAIN(TestPlayerRules)
#include "tst_player_rules.moc"
