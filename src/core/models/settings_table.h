#pragma once
// The table of every user option: its key, its default value (whose type is the key's type) and
// where the option may go. Shared by the settings state and the sync's key policy.
#include "util/json.h"

#include <QList>
#include <QString>

namespace kv {

struct SettingSpec {
    enum Scope : unsigned {
        perProfile = 1,  // kept in the profile overlay when the profile has its own settings
        deviceOnly = 2,  // stays on this device; sync never exchanges it
        privateKey = 4,  // kept in the keychain under secretEntry; never exported, never imported
        noImport = 8,    // not taken from an imported backup
    };
    QString key;
    Json defaultValue;  // its type is the key's type
    unsigned scope = 0;
    const char *secretEntry = nullptr;  // the keychain entry of a privateKey setting

    bool has(Scope s) const { return (scope & s) != 0; }
};

// The keychain entry of the subtitle-service password.
inline constexpr const char *kOsPassSecretEntry = "opensubtitles:password";

// The table in its order (the order of loading, reset and export).
const QList<SettingSpec> &settingsTable();
// The row of the key; nullptr for a key outside the table.
const SettingSpec *settingSpec(const QString &key);

} // namespace kv
