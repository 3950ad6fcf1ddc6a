#pragma once
// The shader list: every shader in its running order with its switch, the custom ones deletable,
// reordering (by a drop place or one step), and adding a custom shader after a textual check.
// Everything lives in the settings; the list is made again whenever they change.
#include "playback/shaders.h"
#include "state/settings_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace shaderlist {

// The ids in their new order: `id` taken out of `ids` and put in at `to` (counted in the list
// after the removal, clamped to its ends). Unchanged when the id is not there.
QStringList moved(const QStringList &ids, const QString &id, int to);
// The custom shader made from what the user typed: the trimmed name (else "Custom shader"), the
// trimmed source, an id "custom_<epoch ms>" not yet among `taken`.
ShaderDef customShader(const QString &name, const QString &source, qint64 nowMs, const QStringList &taken);

} // namespace shaderlist

class ShaderListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)
    // One map per shader: id, name, subtitle (its description, or "Custom"), custom, enabled.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)

public:
    explicit ShaderListModel(QObject *parent = nullptr);

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    QStringList ids() const;
    // The id of the last row (empty when none).
    Q_INVOKABLE QString lastId() const;

    // The row of a key or id; -1 when none.
    Q_INVOKABLE int indexOf(const QString &id) const;
    Q_INVOKABLE void setEnabled(const QString &id, bool on);
    // A custom shader goes (no confirmation), and out of the enabled set with it.
    Q_INVOKABLE void remove(const QString &id);
    // Drops the shader at the place `to` (counted after taking it out).
    Q_INVOKABLE void move(const QString &id, int to);
    // Adds a custom shader at the end, switched off. Gives the empty text, or the message when the
    // source does not look like an mpv hook shader (nothing is added then).
    Q_INVOKABLE QString addCustom(const QString &name, const QString &source);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_conn;
    QVariantList m_rows;
};

} // namespace kv
