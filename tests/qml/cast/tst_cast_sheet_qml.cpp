// Runs the Qt Quick test of the Cast sheet (cast_sheet_keys.qml) with the process's Cast controller
// searching and connecting through fakes that the test steers, and every QML module linked in.
#include "cast/cast_controller.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "util/wait.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QQmlEngine>
#include <QTimer>
#include <QtQuickTest>

namespace {

// Shared through a pointer to CastTestSupport's member by the discovery function and every
// TestLink; `reset()` assigns fresh defaults in place, so that pointer stays valid.
struct Steering {
    int devices = 0;
    int searchMs = 200;
    int launchMs = 300;
    int linksMade = 0;
    QStringList sent;
};

// A device that starts its player after `launchMs` and reports the media as a device does.
class TestLink : public kv::CastLink {
public:
    explicit TestLink(Steering *steering) : m_steering(steering) {}
    // Reads `launchMs` when the launch starts, so `setLaunchMs` only changes later connections.
    QCoro::Task<> launch() override {
        auto wait = QCoro::sleepFor(std::chrono::milliseconds(m_steering->launchMs));
        co_await wait;
    }
    // Records every message's type, empty when it has none; only LOAD, PAUSE and PLAY get a status
    // back, PAUSE as PAUSED and the other two as PLAYING, with media session id 4.
    void send(const QString &, const nlohmann::ordered_json &message) override {
        const std::string type = message.value("type", std::string());
        m_steering->sent << QString::fromStdString(type);
        if (type != "LOAD" && type != "PAUSE" && type != "PLAY") return;
        const QString state = type == "PAUSE" ? QStringLiteral("PAUSED") : QStringLiteral("PLAYING");
        // The reply arrives 20 ms later through the event loop, and because the link is the
        // timer's context, it is dropped if the link is destroyed first.
        QTimer::singleShot(20, this, [this, state] {
            Q_EMIT messageReceived(QJsonObject{
                {QStringLiteral("type"), QStringLiteral("MEDIA_STATUS")},
                {QStringLiteral("status"), QJsonArray{QJsonObject{{QStringLiteral("mediaSessionId"), 4},
                                                                  {QStringLiteral("playerState"), state}}}}});
        });
    }
    QCoro::Task<> close() override { co_return; }

private:
    Steering *m_steering;
};

// The steered search: `devices` devices after `ms` (a free coroutine taking values).
QCoro::Task<QList<kv::CastDevice>> search(int devices, int ms) {
    auto wait = QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_await wait;
    QList<kv::CastDevice> out;
    for (int i = 0; i < devices; ++i)
        out << kv::CastDevice{QStringLiteral("tv-%1").arg(i), QStringLiteral("TV %1").arg(i + 1),
                              QStringLiteral("10.0.0.%1").arg(i + 10), 8009};
    co_return out;
}

} // namespace

class CastTestSupport : public QObject {
    Q_OBJECT
public:
    CastTestSupport() {
        kv::CastController &cast = kv::CastController::instance();
        Steering *s = &m_steering;
        // Both fakes read the steering at call time, so `setDevices` before a search decides what
        // that search finds.
        cast.setDiscover([s] { return search(s->devices, s->searchMs); });
        cast.setLinkFactory([s](const kv::CastDevice &) {
            // Counts each link made, whichever device was chosen.
            ++s->linksMade;
            // The deleter schedules deletion through the event loop instead of deleting when the
            // last owner lets go.
            return std::shared_ptr<kv::CastLink>(new TestLink(s), [](kv::CastLink *l) { l->deleteLater(); });
        });
    }
    Q_INVOKABLE void setDevices(int n) { m_steering.devices = n; }
    Q_INVOKABLE void setLaunchMs(int ms) { m_steering.launchMs = ms; }
    Q_INVOKABLE int linksMade() const { return m_steering.linksMade; }
    Q_INVOKABLE QStringList sent() const { return m_steering.sent; }
    Q_INVOKABLE bool casting() const { return kv::CastController::instance().casting(); }
    // Waits for the controller to stop, then restores the default steering, which also clears the
    // link count and the sent types.
    Q_INVOKABLE void reset() {
        kv::waitTask(kv::CastController::instance().stop(true));
        m_steering = Steering{};
    }

private:
    Steering m_steering;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        m_f = std::make_unique<kv::test::StateFixture>();
        kv::QmlStates::set(kv::test::stateObjects(*m_f));
        // Made after the fixture and the QML states; its constructor installs the fakes on the
        // process-wide controller.
        m_support = std::make_unique<CastTestSupport>();
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("CastTest", 1, 0, "CastTest", m_support.get());
    }
    // The QML states are cleared before the support and the fixture they point into are destroyed.
    void cleanupTestCase() {
        kv::QmlStates::clear();
        m_support.reset();
        m_f.reset();
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<CastTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_cast_sheet, Setup)
#include "tst_cast_sheet_qml.moc"
