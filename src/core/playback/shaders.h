#pragma once
// GLSL user shaders for the player: the shader record, the four shaders that come with the
// application, the user's running order and the check a pasted shader must pass.
#include "util/json.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

struct ShaderDef {
    QString id;
    QString name;
    QString desc;
    QString src;
    bool builtIn = false;  // never stored

    // Exactly "id", "name", "desc", "src".
    Json toJson() const;
    // Needs "id", "name" and "src" as texts; a missing "desc" reads as the empty text. Throws
    // FormatError for anything else. The result is never a built-in shader.
    static ShaderDef fromJson(const Json &j);
};

// The shaders that come with the application, in their order.
const QList<ShaderDef> &builtInShaders();

// The saved ids that still name one of the shaders, in saved order, then the ids of the other
// shaders in list order; each id once.
QStringList reconcileOrder(const QStringList &saved, const QList<ShaderDef> &shaders);

// True when a shader source looks like an mpv hook shader: once trimmed, it holds both
// "//!HOOK" and "hook()". Shaders that arrive from a backup or from sync must pass it.
bool looksLikeHookShader(const QString &src);

// The file name under which the player hands a shader to libmpv. It is derived from a digest of
// the id, so no id (which may come from a backup or another device) ever becomes part of a path,
// and two ids never share a file.
QString shaderFileName(const QString &id);

} // namespace kv
