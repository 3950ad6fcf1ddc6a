#pragma once
// The Appearance page's rules: the options of its choice rows, the TV mode note, the application
// icon chooser (the four icons, the current one, changing it through the platform's icon channel
// and adopting the icon the platform reports) and the companion-service address dialog's check.
// The page keeps no state: every row reads the settings and writes each change at once.
#include "state/settings_state.h"
#include "util/task_scope.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace appearance {

// The options of a choice row of the page, [{value, label}] with English labels, for the keys
// "language", "screensaver", "bedtime", "uiScale", "posterSize", "tvMode", "tvWidth", "startTab"
// and "animePage"; empty for any other key.
QVariantList options(const QString &key);

// The icon picker's English label of an icon key ("Crown", "Bold", "Signal", "Screen").
QString iconLabel(const QString &key);

// What the address dialog's text (already trimmed) makes of the companion address: the text to
// store in pellixUrl (empty: the built-in address), or nullopt when it is no usable address.
std::optional<QString> pellixSetting(const QString &text);

} // namespace appearance

class AppearancePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // Whether the device was detected as a TV (the platform's flag unless a test says otherwise).
    Q_PROPERTY(bool tvDevice READ tvDevice WRITE setTvDevice NOTIFY tvDeviceChanged FINAL)
    // The English sentence that ends the TV mode row's subtitle.
    Q_PROPERTY(QString tvModeNote READ tvModeNote NOTIFY tvDeviceChanged FINAL)
    // The four icons in order: {key, label (English), source (the picture's address)}.
    Q_PROPERTY(QVariantList icons READ icons CONSTANT FINAL)
    // The key of the icon shown as current (the first icon for a name that is none of the four).
    Q_PROPERTY(QString currentIcon READ currentIcon NOTIFY currentIconChanged FINAL)
    // True while an icon change runs.
    Q_PROPERTY(bool changingIcon READ changingIcon NOTIFY changingIconChanged FINAL)

public:
    explicit AppearancePageModel(QObject *parent = nullptr);
    ~AppearancePageModel() override;

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    bool tvDevice() const { return m_tvDevice; }
    void setTvDevice(bool on);
    QString tvModeNote() const;
    QVariantList icons() const;
    QString currentIcon() const { return m_currentIcon; }
    bool changingIcon() const { return m_changingIcon; }

    Q_INVOKABLE static QVariantList options(const QString &key) { return appearance::options(key); }

    // Makes the icon the application's icon; on success it is stored in appIcon. Either way
    // `message` tells the outcome. Nothing while a change runs.
    Q_INVOKABLE void chooseIcon(const QString &key);
    // When the picker first shows: the icon the platform reports as in use, when it reports one
    // that differs from appIcon, is stored in appIcon.
    Q_INVOKABLE void adoptReportedIcon();
    // The address dialog's result: stores it and gives the empty text, or gives the English
    // message for the message bar and stores nothing.
    Q_INVOKABLE QString savePellixAddress(const QString &text);

Q_SIGNALS:
    void settingsChanged();
    void tvDeviceChanged();
    void currentIconChanged();
    void changingIconChanged();
    // A translated text for the message bar.
    void message(const QString &text);

private:
    QCoro::Task<> runIconChange(QString key);
    QCoro::Task<> runAdopt();
    void readCurrentIcon();

    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_connection;
    bool m_tvDevice = false;
    QString m_currentIcon;
    bool m_changingIcon = false;
    TaskScope m_scope;
};

} // namespace kv
