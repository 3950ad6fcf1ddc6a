#pragma once
// The sections of the settings screen, in the order the screen lists them: each names its page
// by key, and has an English title and subtitle (translated each time they are shown) and an
// icon. The table is fixed: no section is ever hidden, on any platform or in TV mode.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv {

struct SettingsSection {
    QString key;
    QString title;
    QString subtitle;
    QString icon;
};

// The eleven sections, in table order.
const QList<SettingsSection> &settingsSections();
// Their keys, in table order.
QStringList settingsSectionKeys();
// The section of a key, or nullptr.
const SettingsSection *settingsSection(const QString &key);

} // namespace kv
