/*
 * Builds the Appearance page's choice lists and labels, and runs its application-icon and
 * companion-address actions. The free functions in the appearance namespace are pure: they map row
 * keys to option lists, icon keys to labels, and dialog text to a value to store.
 * AppearancePageModel follows SettingsState, re-reading appIcon into currentIcon on every settings
 * change. Icon changes and the adoption of the icon the platform reports run as coroutines guarded
 * by m_scope. Both of them write their result back into appIcon.
 */
#include "appearance_page_model.h"

#include "l10n/l10n.h"
#include "picks/companion.h"
#include "system/app_info.h"
#include "util/json.h"
#include "util/unhandled.h"

namespace kv {

namespace appearance {

namespace {

// Every option is a map with "value" and "label", and the label stays in English in the map.
QVariantMap option(const QVariant &value, const char *label) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), QString::fromUtf8(label)}};
}

template <typename T> QVariantList list(std::initializer_list<std::pair<T, const char *>> rows) {
    QVariantList out;
    for (const auto &[value, label] : rows)
        out << option(QVariant::fromValue(value), label);
    return out;
}

QVariantList texts(std::initializer_list<std::pair<const char *, const char *>> rows) {
    QVariantList out;
    for (const auto &[value, label] : rows)
        out << option(QString::fromLatin1(value), label);
    return out;
}

} // namespace

QVariantList options(const QString &key) {
    if (key == u"language") {
        // "system" heads the list, followed by each known language's code and name.
        QVariantList out{option(QStringLiteral("system"), "Device language")};
        for (const AppLanguage &l : AppLanguage::all())
            out << QVariantMap{{QStringLiteral("value"), l.code}, {QStringLiteral("label"), l.name}};
        return out;
    }
    if (key == u"screensaver")
        return texts({{"auto", "Auto"}, {"off", "Off"}, {"2", "2 min"}, {"5", "5 min"}, {"10", "10 min"},
                      {"20", "20 min"}, {"30", "30 min"}});
    if (key == u"bedtime")
        return texts({{"off", "Off"}, {"18:00", "6 PM"}, {"19:00", "7 PM"}, {"20:00", "8 PM"}, {"21:00", "9 PM"}});
    if (key == u"uiScale")
        return list<double>({{0.85, "Small"}, {1.0, "Normal"}, {1.15, "Large"}, {1.3, "Extra large"}});
    if (key == u"posterSize") return list<double>({{0.85, "Compact"}, {1.0, "Normal"}, {1.25, "Large"}});
    if (key == u"tvMode") return texts({{"auto", "Auto"}, {"on", "On"}, {"off", "Off"}});
    if (key == u"tvWidth")
        return list<int>({{1120, "Larger"}, {1280, "Standard"}, {1440, "Smaller"}, {1600, "Smallest"}});
    // The shell's tab numbers; Anime (tab 7) comes before Search.
    if (key == u"startTab")
        return list<int>({{-1, "Where I left off"},
                          {0, "Home"},
                          {1, "Live TV"},
                          {2, "Guide"},
                          {3, "Movies"},
                          {4, "Series"},
                          {7, "Anime"},
                          {5, "Search"}});
    if (key == u"animePage") return texts({{"auto", "Auto"}, {"on", "Always"}, {"off", "Hidden"}});
    // An unknown key gives an empty list, so a row with a mistyped key shows no options.
    return {};
}

QString iconLabel(const QString &key) {
    // The key passes through fromKey first; the return after the switch gives "Crown" for any
    // value the switch does not list.
    switch (AppIcon::fromKey(key).value()) {
    case AppIcon::crown: return QStringLiteral("Crown");
    case AppIcon::bold: return QStringLiteral("Bold");
    case AppIcon::signal: return QStringLiteral("Signal");
    case AppIcon::screen: return QStringLiteral("Screen");
    }
    return QStringLiteral("Crown");
}

std::optional<QString> pellixSetting(const QString &text) {
    const QString entered = text.trimmed();
    // Blank input yields the empty text rather than nullopt, so clearing the field is accepted.
    if (entered.isEmpty()) return QString();
    // Only input that pellixAddress rejects gives nullopt; the value stored is the trimmed text.
    if (!pellixAddress(entered)) return std::nullopt;
    return entered;
}

} // namespace appearance

AppearancePageModel::AppearancePageModel(QObject *parent)
    : QObject(parent), m_tvDevice(DeviceInfo::isTv()), m_currentIcon(AppIcon().key()) {}

AppearancePageModel::~AppearancePageModel() { m_scope.disarm(); }

void AppearancePageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    // The old settings' connection is dropped first, so changes in a replaced SettingsState no
    // longer update this page.
    disconnect(m_connection);
    m_settings = settings;
    if (settings) m_connection = connect(settings, &SettingsState::changed, this, &AppearancePageModel::readCurrentIcon);
    Q_EMIT settingsChanged();
    // Re-reads at once so currentIcon matches the new settings before they next change.
    readCurrentIcon();
}

void AppearancePageModel::readCurrentIcon() {
    // The round trip through fromKey normalises the stored name; with no settings, an empty name
    // is used.
    const QString key = AppIcon::fromKey(m_settings ? m_settings->appIcon() : QString()).key();
    // Emits only on a real change, so frequent settings signals do not fire currentIconChanged
    // again.
    if (key == m_currentIcon) return;
    m_currentIcon = key;
    Q_EMIT currentIconChanged();
}

void AppearancePageModel::setTvDevice(bool on) {
    if (m_tvDevice == on) return;
    m_tvDevice = on;
    Q_EMIT tvDeviceChanged();
}

QString AppearancePageModel::tvModeNote() const {
    return m_tvDevice ? QStringLiteral("This device was detected as a TV.")
                      : QStringLiteral("Auto turns on for Android TV, Google TV and Fire TV.");
}

QVariantList AppearancePageModel::icons() const {
    QVariantList out;
    for (const AppIcon &icon : AppIcon::all())
        out << QVariantMap{{QStringLiteral("key"), icon.key()},
                           {QStringLiteral("label"), appearance::iconLabel(icon.key())},
                           {QStringLiteral("source"), QString(QStringLiteral("qrc:/") + icon.asset())}};
    return out;
}

void AppearancePageModel::chooseIcon(const QString &key) {
    // Only one change runs at a time: a click while a change runs is dropped, not queued.
    if (m_changingIcon) return;
    m_changingIcon = true;
    Q_EMIT changingIconChanged();
    startDetached(runIconChange(key));
}

QCoro::Task<> AppearancePageModel::runIconChange(QString key) {
    const AppIcon icon = AppIcon::fromKey(key);
    QCoro::Task<bool> setting = m_scope.guard(AppIconService::set(icon));
    const bool done = co_await setting;
    // The flag clears whatever the outcome, before appIcon is written.
    m_changingIcon = false;
    Q_EMIT changingIconChanged();
    if (done) {
        // appIcon is written only after the platform accepted the icon, so a failed change leaves
        // the setting as it was.
        if (m_settings) m_settings->set(QStringLiteral("appIcon"), Json(toStd(icon.key())));
        Q_EMIT message(kv::trf(QStringLiteral("{name} icon set. Your launcher can take a few seconds to show it."),
                           {{QStringLiteral("name"), kv::tr(appearance::iconLabel(icon.key()))}}));
    } else {
        Q_EMIT message(kv::tr(QStringLiteral("The icon could not be changed on this device.")));
    }
}

void AppearancePageModel::adoptReportedIcon() { startDetached(runAdopt()); }

QCoro::Task<> AppearancePageModel::runAdopt() {
    QCoro::Task<std::optional<AppIcon>> asking = m_scope.guard(AppIconService::current());
    const std::optional<AppIcon> reported = co_await asking;
    // With no report or no settings, nothing changes.
    if (!reported || !m_settings) co_return;
    // Writing only when the keys differ avoids a settings change, and its signal, when the
    // platform already agrees.
    if (reported->key() != m_settings->appIcon())
        m_settings->set(QStringLiteral("appIcon"), Json(toStd(reported->key())));
}

QString AppearancePageModel::savePellixAddress(const QString &text) {
    const std::optional<QString> setting = appearance::pellixSetting(text);
    // Returns English text for the message bar and stores nothing.
    if (!setting) return QStringLiteral("That is not a usable address. Use https://...");
    // With no settings, valid text is still accepted and the empty result is returned.
    if (m_settings) m_settings->set(QStringLiteral("pellixUrl"), Json(toStd(*setting)));
    return {};
}

} // namespace kv
