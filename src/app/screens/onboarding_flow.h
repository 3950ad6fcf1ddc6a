#pragma once
// The first-run walk-through's rules: five steps moved through one at a time, the forward
// button's label, and the choices of the screen, text size, TV width and audio language steps
// (each stored at once, with notification, so that the whole interface follows).
#include "state/settings_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(int total READ total CONSTANT FINAL)
    Q_PROPERTY(bool fromSettings READ fromSettings WRITE setFromSettings NOTIFY fromSettingsChanged FINAL)
    // English; the screen translates it.
    Q_PROPERTY(QString title READ title NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString forwardLabel READ forwardLabel NOTIFY stepChanged FINAL)
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // Counts the changes of the settings: a binding that reads it calls `chosen` again after each.
    Q_PROPERTY(int revision READ revision NOTIFY settingsChanged FINAL)

public:
    static constexpr int kSteps = 5;

    using QObject::QObject;

    int step() const { return m_step; }
    int total() const { return kSteps; }
    bool fromSettings() const { return m_fromSettings; }
    void setFromSettings(bool on);
    QString title() const;
    QString forwardLabel() const;
    SettingsState *settings() const { return m_settings; }
    int revision() const { return m_revision; }
    void setSettings(SettingsState *settings);

    // The forward button: on the last step it emits `done`, otherwise it moves on.
    Q_INVOKABLE void next();
    // "Back": one step back (nothing on the first).
    Q_INVOKABLE void back();

    // The options of a choice ("tvMode", "uiScale", "tvWidth", "audioLang"): {value, label}, the
    // label in English.
    Q_INVOKABLE static QVariantList options(const QString &key);
    // The index of the option whose value is the setting's current one; -1 when none is.
    Q_INVOKABLE int chosen(const QString &key) const;
    // Stores the option's value for the setting (with notification).
    Q_INVOKABLE void choose(const QString &key, int index);
    // The switch of the playback step.
    Q_INVOKABLE void setSubtitles(bool on);

Q_SIGNALS:
    void stepChanged();
    void fromSettingsChanged();
    void settingsChanged();
    // Finished (or skipped): the owner takes the screen away.
    void done();

private:
    int m_step = 0;
    int m_revision = 0;
    bool m_fromSettings = false;
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_connection;
};

} // namespace kv
