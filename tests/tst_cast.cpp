// Casting against a Cast device on loopback (TLS with a certificate nobody trusts, as a real
// device's): the launch and the LOAD message, request ids, play and pause, STOP on stop, the
// device's IDLE and ERROR reports, the launch time limit, a device that goes away or sends a
// hostile frame, and the device search's outcomes.
#include "cast/cast_controller.h"
#include "cast/cast_frame.h"
#include "support/fake_cast_device.h"
#include "util/error.h"
#include "util/wait.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using namespace kv;
using kv::test::FakeCastDevice;

namespace {

// Timings shortened so a test sees heartbeat traffic and a lost link within its own wait:
// heartbeatMs 200 and silenceMs 1500 fit well inside the 8000 ms that deviceEndsTheConnection
// allows. launchMs stays at 12000 unless a test passes a smaller limit, as the launch-failure
// tests do with 400 and 200.
RealCastLink::Timings quickTimings(int launchMs = 12000) {
    RealCastLink::Timings t;
    t.launchMs = launchMs;
    t.channel.heartbeatMs = 200;
    t.channel.silenceMs = 1500;
    return t;
}

// Link factory for CastController. Each call builds a new RealCastLink for the given device with
// these timings. Its shared_ptr deleter calls deleteLater instead of delete, so a link released
// while one of its own signals is running is only destroyed once control is back in the event
// loop.
CastLinkFactory realLinks(RealCastLink::Timings timings = quickTimings()) {
    return [timings](const CastDevice &device) {
        return std::shared_ptr<CastLink>(new RealCastLink(device, timings), [](CastLink *l) { l->deleteLater(); });
    };
}

// Device search that ends at once with an empty list. The casting tests hand the device straight
// to play, so they need no search result.
CastDiscover noSearch() {
    return []() -> QCoro::Task<QList<CastDevice>> { co_return QList<CastDevice>{}; };
}

// One device after a short wait, or a failure (a free coroutine taking values).
QCoro::Task<QList<CastDevice>> slowSearch(bool fail, CastDevice device) {
    // The 50 ms sleep keeps the search suspended, so scanOutcomes can see scanning() true and
    // start a second scan while the first one is still running.
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(50));
    co_await pause;
    // The controller puts a prefix before this text in its error, as scanOutcomes expects: "Could
    // not search the network: no network connection".
    if (fail) throw AppError(QStringLiteral("no network connection"));
    co_return QList<CastDevice>{device};
}

// Stream address whose path carries account segments. firstCastLaunchesThenLoads expects it
// unchanged as contentId, and castAddressIsNeverLogged checks that neither of those segments
// appears in any log line.
const QString kUrl = QStringLiteral("http://provider.example:8080/live/alice/s3cret/42.m3u8");

// Everything logged while the object lives.
struct LogCapture {
    // Static because the handler lambda captures nothing, which lets it convert to the plain
    // function pointer QtMessageHandler. It can therefore reach only static storage. Two captures
    // alive at once would share and clear the same list.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture() {
        lines.clear();
        // The handler is replaced for as long as the object lives. The destructor puts back the
        // previous one, so tests that follow log as before.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            lines << text;
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

class TstCast : public QObject {
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup after m_cast, so every test starts with a device
    // that no controller has used.
    std::unique_ptr<FakeCastDevice> m_tv;
    std::unique_ptr<CastController> m_cast;

    // Casts kUrl with a poster and the title "News 24", and requires play's task to yield true. A
    // failing QVERIFY here returns only from this helper, but QTest has already recorded the test
    // as failed.
    void castOnce(bool live = true) {
        QVERIFY(waitTask(m_cast->play(m_tv->device(), live, QStringLiteral("http://img.example/p.jpg"),
                                      QStringLiteral("News 24"), kUrl)));
    }

    // The device pings and waits for the answer: what it sent before, and what we sent before the
    // answer, has been handled on both sides.
    void roundTrip() {
        // The PONG count is taken first, so the wait below is for the reply to this ping and not
        // to an earlier one.
        const qsizetype pongs = m_tv->ofType(QStringLiteral("PONG")).size();
        m_tv->sendFromReceiver(QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat"),
                               {{QStringLiteral("type"), QStringLiteral("PING")}});
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("PONG")).size(), pongs + 1);
    }

private Q_SLOTS:
    // Every test gets a listening device and a controller that has no search and uses the default
    // quick timings. The test fails at once if the Qt build has no TLS support.
    void init() {
        QVERIFY2(QSslSocket::supportsSsl(), "TLS is not available");
        m_tv = std::make_unique<FakeCastDevice>();
        QVERIFY(m_tv->start());
        m_cast = std::make_unique<CastController>(noSearch(), realLinks());
    }
    // The controller goes first, so its links are released while the device still exists.
    void cleanup() {
        m_cast.reset();
        m_tv.reset();
    }

    // A first cast to a device must connect to receiver-0, launch, connect to transport-1 and then
    // load. Request ids run through all namespaces: LAUNCH takes 1 and LOAD takes 2.
    void firstCastLaunchesThenLoads() {
        QSignalSpy changed(m_cast.get(), &CastController::changed);
        castOnce();
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("LOAD")).size(), 1);
        const QStringList types = m_tv->types();
        // Each entry has the form "namespace:type". Heartbeat messages can come later in the list,
        // so only the first four entries are compared.
        QCOMPARE(types.mid(0, 4), (QStringList{QStringLiteral("connection:CONNECT"), QStringLiteral("receiver:LAUNCH"),
                                               QStringLiteral("connection:CONNECT"), QStringLiteral("media:LOAD")}));
        // The receiver first, then the launched player.
        QCOMPARE(m_tv->received[0].destination, QStringLiteral("receiver-0"));
        QCOMPARE(m_tv->received[2].destination, QStringLiteral("transport-1"));
        const auto launch = m_tv->ofType(QStringLiteral("LAUNCH")).first();
        // Payloads are compared byte for byte, so both key order and the compact JSON form are
        // part of what is checked.
        QCOMPARE(launch.payload, QByteArray("{\"type\":\"LAUNCH\",\"appId\":\"CC1AD845\",\"requestId\":1}"));
        const auto load = m_tv->ofType(QStringLiteral("LOAD")).first();
        QCOMPARE(load.destination, QStringLiteral("transport-1"));
        // The .m3u8 ending of kUrl gives application/x-mpegURL, and live=true gives streamType
        // LIVE. The poster becomes the only image in metadata.
        const QByteArray expected =
            QByteArray("{\"type\":\"LOAD\",\"requestId\":2,\"autoplay\":true,\"currentTime\":0,\"media\":{\"contentId\":\"") +
            kUrl.toUtf8() +
            "\",\"contentType\":\"application/x-mpegURL\",\"streamType\":\"LIVE\",\"metadata\":{\"metadataType\":0,\"title\":\"News 24\",\"images\":[{\"url\":\"http://img.example/p.jpg\"}]}}}";
        QCOMPARE(load.payload, expected);
        QVERIFY(m_cast->casting());
        QCOMPARE(m_cast->device()->name, QStringLiteral("Chromecast - Living Room"));
        QCOMPARE(*m_cast->title(), QStringLiteral("News 24"));
        QVERIFY(!m_cast->connecting());
        QVERIFY(!m_cast->error());
        // At least two change notifications are expected while play runs, in addition to the final
        // state checked above.
        QVERIFY(changed.size() >= 2);
        // The device's answer gives the media session.
        QTRY_COMPARE(m_cast->mediaSessionId(), std::optional<qint64>(7));
    }

    // A second play to the same device reuses the open link: one LAUNCH and one socket connection
    // in all. The LOAD takes request id 3, after 1 and 2. Passing live=false gives BUFFERED, the
    // .mkv ending gives video/x-matroska, and with no poster the images key is left out.
    void castingAgainToTheSameDeviceOnlyLoads() {
        castOnce();
        QVERIFY(waitTask(m_cast->play(m_tv->device(), false, std::nullopt, QStringLiteral("Film"),
                                      QStringLiteral("http://vod.example/movie/1.mkv"))));
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("LOAD")).size(), 2);
        QCOMPARE(m_tv->ofType(QStringLiteral("LAUNCH")).size(), 1);
        QCOMPARE(m_tv->connections(), 1);
        const QJsonObject second = m_tv->ofType(QStringLiteral("LOAD")).last().json;
        QCOMPARE(second.value(QStringLiteral("requestId")).toInt(), 3);
        const QJsonObject media = second.value(QStringLiteral("media")).toObject();
        QCOMPARE(media.value(QStringLiteral("streamType")).toString(), QStringLiteral("BUFFERED"));
        QCOMPARE(media.value(QStringLiteral("contentType")).toString(), QStringLiteral("video/x-matroska"));
        QVERIFY(!media.value(QStringLiteral("metadata")).toObject().contains(QStringLiteral("images")));
        QCOMPARE(*m_cast->title(), QStringLiteral("Film"));
    }

    // With no session id reported, togglePause sends nothing and uses up no request id, so
    // requestId() stays at 2. Once id 9 arrives it is kept through statuses that lack it. PAUSE
    // then takes id 3 and PLAY takes id 4. paused() follows only the device's reports.
    void pauseWaitsForTheMediaSession() {
        m_tv->reportSessionOnLoad = false;
        castOnce();
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("LOAD")).size(), 1);
        roundTrip(); // the device's status without an id has been read
        QVERIFY(!m_cast->mediaSessionId());
        m_cast->togglePause();
        roundTrip(); // anything sent by togglePause arrived before this
        QCOMPARE(m_tv->ofType(QStringLiteral("PAUSE")).size(), 0);
        QCOMPARE(m_cast->requestId(), 2);

        // A status with the id; a later one without it keeps the id.
        m_tv->sendMediaStatus({{QStringLiteral("mediaSessionId"), 9}, {QStringLiteral("playerState"), QStringLiteral("PLAYING")}});
        QTRY_COMPARE(m_cast->mediaSessionId(), std::optional<qint64>(9));
        m_tv->sendMediaStatus({{QStringLiteral("playerState"), QStringLiteral("BUFFERING")}});
        m_tv->mediaSessionId = 9;
        m_cast->togglePause();
        QVERIFY(!m_cast->paused()); // only the device's report changes it
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("PAUSE")).size(), 1);
        const QJsonObject pause = m_tv->ofType(QStringLiteral("PAUSE")).first().json;
        QCOMPARE(m_tv->ofType(QStringLiteral("PAUSE")).first().payload,
                 QByteArray("{\"type\":\"PAUSE\",\"mediaSessionId\":9,\"requestId\":3}"));
        QCOMPARE(pause.value(QStringLiteral("mediaSessionId")).toInt(), 9);
        QTRY_VERIFY(m_cast->paused());
        m_cast->togglePause();
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("PLAY")).size(), 1);
        QCOMPARE(m_tv->ofType(QStringLiteral("PLAY")).first().json.value(QStringLiteral("requestId")).toInt(), 4);
        QTRY_VERIFY(!m_cast->paused());
    }

    // Waiting for stop gives exactly one change notification and clears the device, title and
    // media session. After the LOAD, with heartbeats ignored, the device must see media STOP,
    // receiver STOP and two CLOSE messages, matching the two CONNECTs. Media STOP carries session
    // 7 and request id 3, and receiver STOP carries the session id "session-1".
    void stopSendsStopBeforeClosing() {
        castOnce();
        QTRY_COMPARE(m_cast->mediaSessionId(), std::optional<qint64>(7));
        QSignalSpy changed(m_cast.get(), &CastController::changed);
        waitTask(m_cast->stop());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!m_cast->casting());
        QVERIFY(!m_cast->device());
        QVERIFY(!m_cast->title());
        QVERIFY(!m_cast->mediaSessionId());
        QTRY_VERIFY(!m_tv->clientConnected());
        QStringList tail = m_tv->types();
        tail.removeAll(QStringLiteral("heartbeat:PING"));
        tail.removeAll(QStringLiteral("heartbeat:PONG"));
        QCOMPARE(tail.mid(tail.indexOf(QStringLiteral("media:LOAD")) + 1),
                 (QStringList{QStringLiteral("media:STOP"), QStringLiteral("receiver:STOP"),
                              QStringLiteral("connection:CLOSE"), QStringLiteral("connection:CLOSE")}));
        const QJsonObject mediaStop = m_tv->ofType(QStringLiteral("STOP"), QStringLiteral("media")).first().json;
        QCOMPARE(mediaStop.value(QStringLiteral("mediaSessionId")).toInt(), 7);
        QCOMPARE(mediaStop.value(QStringLiteral("requestId")).toInt(), 3);
        QCOMPARE(m_tv->ofType(QStringLiteral("STOP"), QStringLiteral("receiver")).first().json.value(QStringLiteral("sessionId")).toString(),
                 QStringLiteral("session-1"));
        // The error of an earlier failure is not cleared by stopping.
        QVERIFY(!m_cast->error());
    }

    // When the device reports that LOAD failed, the controller shows a fixed message but stays
    // casting. The message outlives stop and is cleared by the next play.
    void deviceReportsPlaybackError() {
        m_tv->loadFails = true;
        castOnce();
        QTRY_COMPARE(m_cast->error(), std::optional<QString>(QStringLiteral("The device could not play this stream.")));
        QVERIFY(m_cast->casting());
        // Stopping keeps the text; a new play clears it.
        waitTask(m_cast->stop());
        QVERIFY(m_cast->error());
        m_tv->loadFails = false;
        castOnce();
        QVERIFY(!m_cast->error());
    }

    // Three ways a launch can fail. Each must give the same message naming the device and leave
    // the controller idle.
    void launchFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no answer within the limit") << "silent";
        QTest::newRow("launch refused") << "refused";
        QTest::newRow("nothing listening") << "closed";
    }
    void launchFailures() {
        QFETCH(QString, kind);
        // A controller with a 400 ms launch limit, so that the "silent" case hits the limit
        // quickly. It replaces the one from init before any link has been made.
        m_cast = std::make_unique<CastController>(noSearch(), realLinks(quickTimings(400)));
        CastDevice device = m_tv->device();
        if (kind == QLatin1String("silent")) m_tv->answerLaunch = false;
        if (kind == QLatin1String("refused")) m_tv->launchError = true;
        if (kind == QLatin1String("closed")) {
            m_tv->close();
        }
        QSignalSpy changed(m_cast.get(), &CastController::changed);
        // play's task yields false in every case, and no LOAD is ever sent.
        QVERIFY(!waitTask(m_cast->play(device, true, std::nullopt, QStringLiteral("News"), kUrl)));
        QCOMPARE(*m_cast->error(), QStringLiteral("Could not cast to Chromecast - Living Room. Is it on the same Wi-Fi?"));
        QVERIFY(!m_cast->casting());
        QVERIFY(!m_cast->connecting());
        QVERIFY(!m_cast->device());
        QCOMPARE(m_tv->ofType(QStringLiteral("LOAD")).size(), 0);
        QTRY_VERIFY(!m_tv->clientConnected());
        QVERIFY(changed.size() >= 2);
    }

    // play is started but not awaited. Because the device never answers the launch, the controller
    // stays connecting. With the default 12000 ms launch limit, it is stop, not the time limit,
    // that ends the pending play. That play then yields false without setting an error.
    void stoppedWhileConnecting() {
        m_tv->answerLaunch = false;
        auto playing = m_cast->play(m_tv->device(), true, std::nullopt, QStringLiteral("News"), kUrl);
        QVERIFY(m_cast->connecting());
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("LAUNCH")).size(), 1);
        waitTask(m_cast->stop());
        QVERIFY(!waitTask(std::move(playing)));
        QVERIFY(!m_cast->connecting());
        QVERIFY(!m_cast->casting());
        QVERIFY(!m_cast->error());
        QCOMPARE(m_tv->ofType(QStringLiteral("LOAD")).size(), 0);
    }

    // Six ways the device side can end a cast. Each must end casting quietly, with no error and no
    // media session left.
    void deviceEndsTheConnection_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("socket closed") << "drop";
        QTest::newRow("virtual connection closed") << "close";
        QTest::newRow("player ended on the device") << "app";
        QTest::newRow("heartbeat lost") << "silent";
        QTest::newRow("frame over the limit") << "huge";
        QTest::newRow("frame that does not parse") << "garbage";
    }
    void deviceEndsTheConnection() {
        QFETCH(QString, how);
        castOnce();
        QTRY_VERIFY(m_cast->mediaSessionId());
        QSignalSpy changed(m_cast.get(), &CastController::changed);
        if (how == QLatin1String("drop")) m_tv->dropConnection();
        if (how == QLatin1String("close"))
            m_tv->sendFromReceiver(QStringLiteral("urn:x-cast:com.google.cast.tp.connection"),
                                   {{QStringLiteral("type"), QStringLiteral("CLOSE")}});
        if (how == QLatin1String("app"))
            m_tv->sendFromReceiver(QStringLiteral("urn:x-cast:com.google.cast.receiver"),
                                   {{QStringLiteral("type"), QStringLiteral("RECEIVER_STATUS")},
                                    {QStringLiteral("requestId"), 0},
                                    {QStringLiteral("status"), QJsonObject{{QStringLiteral("applications"), QJsonArray{}}}}});
        if (how == QLatin1String("silent")) m_tv->answerPing = false;
        if (how == QLatin1String("huge")) {
            QByteArray header(4, '\0');
            qToBigEndian(quint32(0x40000000), header.data()); // a gigabyte announced
            m_tv->sendRawBytes(header + QByteArray(64, 'x'));
        }
        if (how == QLatin1String("garbage")) {
            QByteArray header(4, '\0');
            // Only six bytes follow this header, so the announced length matches the body, and the
            // failure comes from parsing and not from a size check.
            qToBigEndian(quint32(6), header.data());
            m_tv->sendRawBytes(header + QByteArray("\x0a\xff\xff\xff\xff\x0f", 6));
        }
        // The 8000 ms limit leaves room for the heartbeat-lost case, where the link ends only
        // after silenceMs (1500 ms) passes without an answer.
        QTRY_VERIFY_WITH_TIMEOUT(!m_cast->casting(), 8000);
        QVERIFY(!m_cast->error());
        QVERIFY(!m_cast->mediaSessionId());
        QVERIFY(changed.size() >= 1);
    }

    // The heartbeat runs both ways: a PING from the device is answered with a PONG, and the
    // controller sends PINGs of its own every heartbeatMs.
    void answersTheDevicesPing() {
        castOnce();
        m_tv->sendFromReceiver(QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat"),
                               {{QStringLiteral("type"), QStringLiteral("PING")}});
        QTRY_COMPARE(m_tv->ofType(QStringLiteral("PONG")).size(), 1);
        QTRY_VERIFY(m_tv->ofType(QStringLiteral("PING")).size() >= 1);
    }

    // All kv.* log categories are switched on so that debug output is captured too. The earlier
    // rules are read from QT_LOGGING_RULES and put back afterwards.
    void castAddressIsNeverLogged() {
        const QByteArray rules = qgetenv("QT_LOGGING_RULES");
        QLoggingCategory::setFilterRules(QStringLiteral("kv.*=true"));
        {
            LogCapture capture;
            m_tv->loadFails = true;
            castOnce();
            QTRY_VERIFY(m_cast->error());
            waitTask(m_cast->stop());
            // A second controller with a 200 ms launch limit, casting to a renamed device whose
            // launch is never answered, so the launch-failure logging path is covered as well.
            auto failing = std::make_unique<CastController>(noSearch(), realLinks(quickTimings(200)));
            m_tv->answerLaunch = false;
            CastDevice other = m_tv->device(QStringLiteral("Kitchen"));
            other.serviceName = QStringLiteral("other");
            QVERIFY(!waitTask(failing->play(other, true, std::nullopt, QStringLiteral("News"), kUrl)));
            // Requiring at least one captured line keeps the loop below from passing when nothing
            // was logged.
            QVERIFY(!LogCapture::lines.isEmpty());
            for (const QString &line : std::as_const(LogCapture::lines)) {
                QVERIFY2(!line.contains(QLatin1String("s3cret")) && !line.contains(QLatin1String("alice")),
                         qPrintable(line));
            }
        }
        QLoggingCategory::setFilterRules(QString::fromUtf8(rules));
    }

    // castLoadMessage is static and takes the request id directly, here 5. An empty poster string
    // is treated like a missing one: no images key is written.
    void loadMessage_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<std::optional<QString>>("poster");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("live with a poster")
            << true << std::optional<QString>(QStringLiteral("http://p/1.png")) << QStringLiteral("http://h/a.ts")
            << QByteArray("{\"type\":\"LOAD\",\"requestId\":5,\"autoplay\":true,\"currentTime\":0,\"media\":{\"contentId\":\"http://h/a.ts\",\"contentType\":\"video/mp2t\",\"streamType\":\"LIVE\",\"metadata\":{\"metadataType\":0,\"title\":\"T\",\"images\":[{\"url\":\"http://p/1.png\"}]}}}");
        QTest::newRow("film, empty poster")
            << false << std::optional<QString>(QString()) << QStringLiteral("http://h/m.mp4")
            << QByteArray("{\"type\":\"LOAD\",\"requestId\":5,\"autoplay\":true,\"currentTime\":0,\"media\":{\"contentId\":\"http://h/m.mp4\",\"contentType\":\"video/mp4\",\"streamType\":\"BUFFERED\",\"metadata\":{\"metadataType\":0,\"title\":\"T\"}}}");
        QTest::newRow("no poster")
            << false << std::optional<QString>() << QStringLiteral("http://h/d.mpd")
            << QByteArray("{\"type\":\"LOAD\",\"requestId\":5,\"autoplay\":true,\"currentTime\":0,\"media\":{\"contentId\":\"http://h/d.mpd\",\"contentType\":\"application/dash+xml\",\"streamType\":\"BUFFERED\",\"metadata\":{\"metadataType\":0,\"title\":\"T\"}}}");
    }
    void loadMessage() {
        QFETCH(bool, live);
        QFETCH(std::optional<QString>, poster);
        QFETCH(QString, url);
        QFETCH(QByteArray, expected);
        const auto message = CastController::castLoadMessage(live, poster, 5, QStringLiteral("T"), url);
        QCOMPARE(QByteArray::fromStdString(message.dump()), expected);
    }

    // The type comes from the ending of the URL path, matched without regard to case. Query and
    // fragment are ignored, and the default is video/mp4. A string that is not a URL is still
    // matched by its ending.
    void contentType_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("type");
        QTest::newRow("m3u8 in capitals, query ends in mp4")
            << "http://h/live/LIST.M3U8?x=movie.mp4" << "application/x-mpegURL";
        QTest::newRow("m3u") << "http://h/a/list.m3u" << "application/x-mpegURL";
        QTest::newRow("mpd") << "https://h/manifest.mpd" << "application/dash+xml";
        QTest::newRow("mkv") << "http://h/movie/u/p/12.mkv" << "video/x-matroska";
        QTest::newRow("webm") << "http://h/clip.webm#t=3" << "video/webm";
        QTest::newRow("ts") << "http://h/live/u/p/42.ts" << "video/mp2t";
        QTest::newRow("no ending") << "http://h/live/u/p/42" << "video/mp4";
        QTest::newRow("ending only in the query") << "http://h/play?file=a.m3u8" << "video/mp4";
        QTest::newRow("not a URL") << "channel.TS" << "video/mp2t";
    }
    void contentType() {
        QFETCH(QString, url);
        QFETCH(QString, type);
        QCOMPARE(CastController::castContentType(url), type);
    }

    // A scan started while another is running does not call the search again (calls stays 1). A
    // failed search sets an error and keeps the last good list, and the next successful search
    // clears the error. The lambda captures fail by reference, so changing it affects later scans.
    void scanOutcomes() {
        int calls = 0;
        bool fail = false;
        const CastDevice tv{QStringLiteral("Chromecast-1"), QStringLiteral("Chromecast - Den"), QStringLiteral("192.168.1.20"), 8009};
        CastController cast(
            [&] {
                ++calls;
                return slowSearch(fail, tv);
            },
            realLinks());
        auto first = cast.scan();
        QVERIFY(cast.scanning());
        auto second = cast.scan(); // ignored while the first runs
        waitTask(std::move(first));
        waitTask(std::move(second));
        QCOMPARE(calls, 1);
        QVERIFY(!cast.scanning());
        QCOMPARE(cast.devices(), QList<CastDevice>{tv});
        fail = true;
        waitTask(cast.scan());
        QCOMPARE(*cast.error(), QStringLiteral("Could not search the network: no network connection"));
        QCOMPARE(cast.devices(), QList<CastDevice>{tv}); // the last good search stays
        fail = false;
        waitTask(cast.scan());
        QVERIFY(!cast.error());
    }
};

// Runs the tests with a non-GUI application, whose event loop drives the sockets, timers and
// coroutines.
QTEST_GUILESS_MAIN(TstCast)
#include "tst_cast.moc"
