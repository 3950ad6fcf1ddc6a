/*
 * Converts shader records to and from JSON, builds the fixed set of shaders shipped with the
 * application, merges a saved running order with the current shader list, screens pasted sources,
 * and maps a shader id to a file name. Each built-in record is assembled once from a name, a hook
 * stage and a GLSL body, gets the directive header put in front, and is flagged builtIn, a flag
 * that neither toJson nor fromJson carries. reconcileOrder and shaderFileName look only at ids, so
 * user and built-in shaders are treated alike there.
 */
#include "playback/shaders.h"
#include "util/error.h"
#include "util/text.h"

#include <QCryptographicHash>
#include <QSet>

namespace kv {

Json ShaderDef::toJson() const {
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    j["desc"] = toStd(desc);
    j["src"] = toStd(src);
    return j;
}

ShaderDef ShaderDef::fromJson(const Json &j) {
    // A non-object is rejected first, so the key lookups below only ever run on an object.
    if (!j.is_object()) throw FormatError(QStringLiteral("A shader must be an object"));
    auto id = jsonString(j, "id");
    auto name = jsonString(j, "name");
    auto src = jsonString(j, "src");
    // If jsonString yields nothing for any of the three keys, the whole record fails with one
    // error.
    if (!id || !name || !src) throw FormatError(QStringLiteral("A shader needs an id, a name and a source"));
    ShaderDef s;
    s.id = *id;
    s.name = *name;
    s.src = *src;
    auto d = j.find("desc");
    // A desc that is absent or JSON null leaves desc empty. Any other non-string type is an error,
    // not ignored.
    if (d != j.end() && !d->is_null()) {
        if (!d->is_string()) throw FormatError(QStringLiteral("A shader's description must be text"));
        s.desc = fromStd(d->get_ref<const std::string &>());
    }
    return s;
}

namespace {

// Puts a header in front of the body: a DESC line built from the display name, a HOOK line naming
// the stage (LUMA or OUTPUT below) and a BIND of HOOKED. Each of the four bodies defines vec4
// hook(), so each built-in passes looksLikeHookShader.
ShaderDef builtIn(const char *id, const char *name, const char *desc, const char *hook, const char *body) {
    ShaderDef s;
    s.id = QString::fromUtf8(id);
    s.name = QString::fromUtf8(name);
    s.desc = QString::fromUtf8(desc);
    s.src = QStringLiteral("//!DESC Kestrovane ") + s.name + QStringLiteral("\n//!HOOK ") + QString::fromUtf8(hook) +
            QStringLiteral("\n//!BIND HOOKED\n") + QString::fromUtf8(body);
    s.builtIn = true;
    return s;
}

} // namespace

const QList<ShaderDef> &builtInShaders() {
    // The function-local static is built on the first call and then shared, so the returned
    // reference stays valid for the rest of the program. Sharpen hooks LUMA and changes only the
    // first channel. The other three hook OUTPUT and change rgb.
    static const QList<ShaderDef> list = {
        builtIn("sharpen", "Sharpen", "Mild luma unsharp mask for soft streams", "LUMA",
                "vec4 hook() {\n"
                "    const float STRENGTH = 0.6;\n"
                "    vec4 c = HOOKED_tex(HOOKED_pos);\n"
                "    float blur = (HOOKED_texOff(vec2(0.0, -1.0)).x + HOOKED_texOff(vec2(0.0, 1.0)).x +\n"
                "                  HOOKED_texOff(vec2(-1.0, 0.0)).x + HOOKED_texOff(vec2(1.0, 0.0)).x) * 0.25;\n"
                "    c.x = clamp(c.x + (c.x - blur) * STRENGTH, 0.0, 1.0);\n"
                "    return c;\n"
                "}\n"),
        builtIn("vibrance", "Vibrance", "Boost color saturation a little", "OUTPUT",
                "vec4 hook() {\n"
                "    vec4 c = HOOKED_tex(HOOKED_pos);\n"
                "    float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));\n"
                "    c.rgb = mix(vec3(l), c.rgb, 1.25);\n"
                "    return c;\n"
                "}\n"),
        builtIn("warm", "Night warm", "Warmer color temperature for late viewing", "OUTPUT",
                "vec4 hook() {\n"
                "    vec4 c = HOOKED_tex(HOOKED_pos);\n"
                "    c.rgb *= vec3(1.0, 0.92, 0.78);\n"
                "    return c;\n"
                "}\n"),
        builtIn("grain", "Film grain", "Subtle animated grain that hides banding", "OUTPUT",
                "vec4 hook() {\n"
                "    vec4 c = HOOKED_tex(HOOKED_pos);\n"
                "    vec2 p = HOOKED_pos * HOOKED_size + vec2(float(frame));\n"
                "    float g = fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;\n"
                "    c.rgb += g * 0.04;\n"
                "    return c;\n"
                "}\n"),
    };
    return list;
}

// Two passes share the taken set. The first keeps saved ids that are known and not yet taken. The
// second appends the list's ids that are still untaken. Example: saved [b, x, a, b] with shaders
// [a, b, c] gives [b, a, c]: x is unknown, the second b is a repeat, and c is appended.
QStringList reconcileOrder(const QStringList &saved, const QList<ShaderDef> &shaders) {
    QSet<QString> known;
    for (const auto &s : shaders) known.insert(s.id);
    QStringList out;
    QSet<QString> taken;
    for (const auto &id : saved) {
        if (known.contains(id) && !taken.contains(id)) {
            out.append(id);
            taken.insert(id);
        }
    }
    for (const auto &s : shaders) {
        if (!taken.contains(s.id)) {
            out.append(s.id);
            taken.insert(s.id);
        }
    }
    return out;
}

// Both substrings are matched anywhere in the text, and the directives are not parsed.
bool looksLikeHookShader(const QString &src) {
    const QString t = trimmed(src);
    return t.contains(QLatin1String("//!HOOK")) && t.contains(QLatin1String("hook()"));
}

QString shaderFileName(const QString &id) {
    // The hex digest of SHA-256 has 64 characters and only the first 24 are kept. The name is
    // therefore always shader_ plus 24 lowercase hex digits plus .glsl, whatever characters the id
    // contains.
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("shader_") + QString::fromLatin1(digest.left(24)) + QStringLiteral(".glsl");
}

} // namespace kv
