/*
 * Shows the shaders stored in the settings as a flat list of maps for QML, and turns each user
 * action into one setShaders call on the settings. Rows are never edited in place: every settings
 * change reaches rebuild through the connection made in setSettings, which rereads shaders() and
 * enabledShaders() and emits changed. setShaders takes three optionals (order, enabled set, custom
 * list), and each action fills only the parts it alters. The two shaderlist helpers do the
 * reordering and build the custom shader without touching the settings.
 */
#include "shader_list_model.h"

#include "l10n/l10n.h"
#include "state/settings_state.h"
#include "util/clock.h"

namespace kv {

namespace shaderlist {

// Example: ids [a,b,c,d], id b, to 3: after removal the list is [a,c,d], 3 stays 3 within the
// clamp, giving [a,c,d,b]; to -5 gives [b,a,c,d]. Only the first occurrence is taken out.
QStringList moved(const QStringList &ids, const QString &id, int to) {
    QStringList out = ids;
    // An id that is not in the list returns the input unchanged, and move relies on that equality
    // to skip writing the settings.
    if (!out.removeOne(id)) return ids;
    out.insert(std::clamp<qsizetype>(to, 0, out.size()), id);
    return out;
}

ShaderDef customShader(const QString &name, const QString &source, qint64 nowMs, const QStringList &taken) {
    ShaderDef s;
    qint64 stamp = nowMs;
    // Starts at the current epoch milliseconds and steps by one until the id is free, so two
    // shaders added in the same millisecond get custom_<ms> and custom_<ms+1>.
    do {
        s.id = QStringLiteral("custom_") + QString::number(stamp++);
    } while (taken.contains(s.id));
    s.name = name.trimmed().isEmpty() ? QStringLiteral("Custom shader") : name.trimmed();
    s.src = source.trimmed();
    return s;
}

} // namespace shaderlist

ShaderListModel::ShaderListModel(QObject *parent) : QObject(parent) {}

void ShaderListModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    QObject::disconnect(m_conn);
    m_settings = settings;
    // The old connection is cut first, so a previous settings object no longer rebuilds this
    // model; a null settings object leaves the rows empty.
    if (settings) m_conn = connect(settings, &SettingsState::changed, this, &ShaderListModel::rebuild);
    rebuild();
}

void ShaderListModel::rebuild() {
    m_rows.clear();
    if (m_settings) {
        const QStringList &on = m_settings->enabledShaders();
        for (const ShaderDef &s : m_settings->shaders())
            m_rows << QVariantMap{{QStringLiteral("id"), s.id},
                                  {QStringLiteral("name"), s.name},
                                  {QStringLiteral("subtitle"), s.builtIn ? s.desc : kv::tr(QStringLiteral("Custom"))},
                                  {QStringLiteral("custom"), !s.builtIn},
                                  {QStringLiteral("enabled"), on.contains(s.id)}};
    }
    // Emitted on every rebuild, even when the rows come out the same; rows, count and settings all
    // share this one signal.
    Q_EMIT changed();
}

QStringList ShaderListModel::ids() const {
    QStringList out;
    for (const QVariant &row : m_rows)
        out << row.toMap().value(QStringLiteral("id")).toString();
    return out;
}

QString ShaderListModel::lastId() const {
    return m_rows.isEmpty() ? QString() : m_rows.last().toMap().value(QStringLiteral("id")).toString();
}

void ShaderListModel::setEnabled(const QString &id, bool on) {
    if (!m_settings) return;
    QStringList enabled = m_settings->enabledShaders();
    // Nothing is written when the id is already in the wanted state, which also keeps duplicates
    // out of the enabled list.
    if (on == enabled.contains(id)) return;
    if (on)
        enabled << id;
    else
        enabled.removeAll(id);
    m_settings->setShaders(std::nullopt, enabled, std::nullopt);
}

void ShaderListModel::remove(const QString &id) {
    if (!m_settings) return;
    QList<ShaderDef> custom = m_settings->customShaders();
    const qsizetype before = custom.size();
    custom.removeIf([&id](const ShaderDef &s) { return s.id == id; });
    if (custom.size() == before) return; // built in, or gone already
    QStringList enabled = m_settings->enabledShaders();
    // The id leaves the enabled set in the same write, so no enabled entry is left naming a
    // deleted shader.
    enabled.removeAll(id);
    m_settings->setShaders(std::nullopt, enabled, custom);
}

void ShaderListModel::move(const QString &id, int to) {
    if (!m_settings) return;
    // The order is built from the current rows, which hold every shader, built in or custom, in
    // the order shaders() gave them.
    const QStringList now = ids();
    const QStringList order = shaderlist::moved(now, id, to);
    if (order != now) m_settings->setShaders(order, std::nullopt, std::nullopt);
}

QString ShaderListModel::addCustom(const QString &name, const QString &source) {
    if (!m_settings) return {};
    const QString src = source.trimmed();
    // Only a text check for the two markers; nothing else about the source is examined here.
    if (!src.contains(QStringLiteral("//!HOOK")) || !src.contains(QStringLiteral("hook()")))
        return kv::tr(QStringLiteral("That does not look like an mpv hook shader (needs //!HOOK and hook())."));
    QList<ShaderDef> custom = m_settings->customShaders();
    // ids() serves as the taken list, so the new id differs from every shader id now listed.
    custom << shaderlist::customShader(name, src, clock().nowMs(), ids());
    m_settings->setShaders(std::nullopt, std::nullopt, custom);
    return {};
}

// Linear scan over the rows, matching on the id field; the result lines up with rows for QML.
int ShaderListModel::indexOf(const QString &id) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].toMap().value(QStringLiteral("id")).toString() == id) return int(i);
    return -1;
}

} // namespace kv
