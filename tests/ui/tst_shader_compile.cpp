// The shaders that come with the application compile and link as GLSL on a real OpenGL context
// (Mesa under a virtual display). The player hands them to libmpv as hook shaders; here each body
// is wrapped in a small prelude that declares what libmpv declares for a hook (HOOKED_tex,
// HOOKED_texOff, HOOKED_pos, HOOKED_size, HOOKED_pt, frame, ...) and a main() that calls hook().
#include "playback/shaders.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QtTest>

using namespace kv;

namespace {

const char *const kVertex = R"(#version 330 core
in vec2 position;
out vec2 HOOKED_pos;
void main() {
    HOOKED_pos = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// What libmpv declares for a hook that binds HOOKED, and the global uniforms of a hook.
const char *const kPrelude = R"(#version 330 core
uniform sampler2D HOOKED_raw;
uniform vec2 HOOKED_size;
uniform vec2 HOOKED_pt;
uniform vec2 HOOKED_off;
uniform mat2 HOOKED_rot;
uniform float HOOKED_mul;
uniform int frame;
uniform float random;
uniform vec2 input_size;
uniform vec2 target_size;
in vec2 HOOKED_pos;
out vec4 kv_colour;
#define HOOKED_tex(pos) (HOOKED_mul * vec4(texture(HOOKED_raw, pos)))
#define HOOKED_texOff(off) HOOKED_tex(HOOKED_pos + HOOKED_pt * HOOKED_rot * vec2(off))
#line 1
)";

const char *const kMain = "\nvoid main() { kv_colour = hook(); }\n";

struct Outcome {
    bool ok = false;
    QString log;
};

// Compiles and links one hook shader; the log names what failed.
Outcome build(const QString &source) {
    QOpenGLShaderProgram program;
    Outcome out;
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex)) {
        out.log = QStringLiteral("vertex: ") + program.log();
        return out;
    }
    if (!program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                         QString::fromLatin1(kPrelude) + source + QLatin1String(kMain))) {
        out.log = QStringLiteral("fragment: ") + program.log();
        return out;
    }
    out.ok = program.link();
    out.log = program.log();
    return out;
}

} // namespace

class TstShaderCompile : public QObject {
    Q_OBJECT

    QOpenGLContext m_context;
    QOffscreenSurface m_surface;

private Q_SLOTS:
    void initTestCase() {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        m_context.setFormat(format);
        QVERIFY2(m_context.create(), "no OpenGL context: this test runs on a virtual X display (xvfb-run)");
        m_surface.setFormat(m_context.format());
        m_surface.create();
        QVERIFY(m_context.makeCurrent(&m_surface));
    }

    void builtInShadersCompile_data() {
        QTest::addColumn<QString>("source");
        for (const ShaderDef &s : builtInShaders())
            QTest::newRow(qPrintable(s.id)) << s.src;
    }
    void builtInShadersCompile() {
        QFETCH(QString, source);
        QVERIFY(looksLikeHookShader(source));
        const Outcome o = build(source);
        QVERIFY2(o.ok, qPrintable(o.log));
    }

    // The check can fail: a hook with a type error or an unknown name is refused with a log.
    void brokenShadersAreRefused_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("type error") << QStringLiteral(
            "//!HOOK OUTPUT\n//!BIND HOOKED\nvec4 hook() {\n"
            "    vec3 c = HOOKED_tex(HOOKED_pos);\n    return c;\n}\n");
        QTest::newRow("unknown name") << QStringLiteral("//!HOOK OUTPUT\n//!BIND HOOKED\nvec4 hook() {\n"
                                                        "    return HOOKED_tex(HOOKED_pos) * strength;\n}\n");
    }
    void brokenShadersAreRefused() {
        QFETCH(QString, source);
        const Outcome o = build(source);
        QVERIFY(!o.ok);
        QVERIFY(!o.log.trimmed().isEmpty());
    }

    void cleanupTestCase() { m_context.doneCurrent(); }
};

QTEST_MAIN(TstShaderCompile)
#include "tst_shader_compile.moc"
