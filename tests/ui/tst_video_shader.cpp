// A GLSL hook shader enabled in the settings reaches the picture: a custom shader that inverts the
// colours is added and switched on through the shader list, the full-screen player's preferences
// take the enabled shaders from the settings, and the same stream is drawn under a virtual X
// display without and with it; the grabbed pixels are looked at. A shader the player cannot write
// still lets the stream start.
#include "app_state_fixture.h"
#include "player/engine_settings.h"
#include "player_host.h"
#include "shader_list_model.h"
#include "player/player.h"
#include "player/video_controller.h"
#include "player/video_item.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

const QString kInvert = QStringLiteral("//!HOOK MAIN\n"
                                       "//!BIND HOOKED\n"
                                       "//!DESC invert the colours\n"
                                       "vec4 hook() {\n"
                                       "    vec4 c = HOOKED_tex(HOOKED_pos);\n"
                                       "    return vec4(vec3(1.0) - c.rgb, c.a);\n"
                                       "}\n");

PlayerOptions testOptions() {
    PlayerOptions o = PlayerOptions::fullScreen(false);
    o.audioOutput = QStringLiteral("null");
    return o;
}

bool near(const QColor &a, const QColor &b, int tolerance = 48) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor inverted(const QColor &c) {
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

} // namespace

class TestVideoShader : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    // The colours at the middle of the top and the bottom half of the window.
    std::pair<QColor, QColor> sample() {
        const QImage shot = m_window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        return {shot.pixelColor(QPoint(int(320 * dpr), int(90 * dpr))),
                shot.pixelColor(QPoint(int(320 * dpr), int(270 * dpr)))};
    }

private Q_SLOTS:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        MediaClips::shared().liveTs();
        QVERIFY(m_dir.isValid());
        setShaderFolderForTesting(m_dir.filePath(QStringLiteral("kestrovane_shaders")));
    }

    void init() {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(640, 360);
        m_window->setColor(Qt::black);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void hookShaderChangesThePicture_data() {
        QTest::addColumn<bool>("shader");
        QTest::newRow("no shader") << false;
        QTest::newRow("inverting shader") << true;
    }
    void hookShaderChangesThePicture() {
        QFETCH(bool, shader);
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        test::StateFixture f;
        ShaderListModel list;
        list.setSettings(f.settings.get());
        QCOMPARE(list.addCustom(QStringLiteral("Invert"), kInvert), QString());
        if (shader) list.setEnabled(list.lastId(), true);
        const StatePlayerHost host(f.app.get(), f.settings.get(), nullptr, nullptr);
        const PlayerPrefs prefs = host.prefs();
        QCOMPARE(prefs.shaders.size(), shader ? 1 : 0);
        Player player(testOptions());
        QVERIFY(player.isValid());
        applyShaders(player, prefs.shaders);
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList().size(), shader ? 1 : 0);
        VideoController controller(&player);
        auto *item = new VideoItem(m_window->contentItem());
        item->setSize({640, 360});
        item->setController(&controller);
        player.open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 3, 15000);
        const QColor top = shader ? inverted(kTopColour) : kTopColour;
        const QColor bottom = shader ? inverted(kBottomColour) : kBottomColour;
        QTRY_VERIFY2_WITH_TIMEOUT(near(sample().first, top) && near(sample().second, bottom),
                                  qPrintable(QStringLiteral("picture is %1 over %2")
                                                 .arg(sample().first.name(), sample().second.name())),
                                  5000);
    }

    // The folder cannot be made (a file stands in its place): the failure is logged, the player
    // gets no shader and the stream plays as it is.
    void anUnwritableShaderLeavesTheStreamPlaying() {
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        setShaderFolderForTesting(blocked + QStringLiteral("/kestrovane_shaders"));
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        Player player(testOptions());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shader folder")));
        applyShaders(player, {{QStringLiteral("custom_invert"), kInvert}});
        setShaderFolderForTesting(m_dir.filePath(QStringLiteral("kestrovane_shaders")));
        QCOMPARE(player.propertyValue(QStringLiteral("glsl-shaders")).toStringList(), QStringList{});
        VideoController controller(&player);
        auto *item = new VideoItem(m_window->contentItem());
        item->setSize({640, 360});
        item->setController(&controller);
        player.open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 3, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(near(sample().first, kTopColour), 5000);
    }
};

QTEST_MAIN(TestVideoShader)
#include "tst_video_shader.moc"
