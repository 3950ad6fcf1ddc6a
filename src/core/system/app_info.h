#pragma once
// Small facts and services about the application itself: the choice of application icon, the
// kind of device it runs on and its version.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace kv {

// The application's version text.
QString appVersion();

// The version information the platform reports for the running program: its version text and
// build number (the build setting KV_APP_BUILD).
struct AppVersionInfo {
    QString version;
    QString buildNumber;

    // Reads it; on this platform it is known at build time and is there at once.
    static QCoro::Task<AppVersionInfo> load();
};

// The project's website (the build setting KV_WEBSITE), without a final "/", and its downloads
// page (the website followed by "/downloads/").
QString projectWebsite();
QString projectDownloadsPage();

class AppIcon {
public:
    enum Value { crown, bold, signal, screen };

    constexpr AppIcon(Value v = crown) : m_value(v) {}
    constexpr Value value() const { return m_value; }
    QString key() const;          // stored in the setting "appIcon"
    QString label() const;        // shown by the icon picker
    QString description() const;  // shown by the icon picker
    // The picture inside the application's resources: "assets/app_icons/<key>.png".
    QString asset() const;

    // The icon whose key equals the text exactly; crown for any other text.
    static AppIcon fromKey(const QString &key);
    static const QList<AppIcon> &all();

    constexpr bool operator==(const AppIcon &o) const { return m_value == o.m_value; }

private:
    Value m_value;
};

// The native side of the channel "com.kestrovane/app_icon". The platform layer implements it;
// on the desktop it makes the PNG the icon of the application's windows.
class AppIconChannel {
public:
    static constexpr const char *name = "com.kestrovane/app_icon";
    virtual ~AppIconChannel() = default;
    // Calls a method of the channel with one byte-array argument. nullopt = no answer (no handler
    // for the method); may throw when the native side reports an error.
    virtual QCoro::Task<std::optional<bool>> invoke(QString method, QByteArray argument) = 0;
};

class AppIconService {
public:
    // Installs the native channel (the caller keeps ownership); nullptr removes it.
    static void setChannel(AppIconChannel *channel);
    // Where the pictures are read from: the resource root ":/" unless a test says otherwise.
    static void setAssetRoot(const QString &root);

    // The icon in use as the platform reports it; this platform never reports one.
    static QCoro::Task<std::optional<AppIcon>> current();
    // Makes the icon the application's icon; true when the native side says it did. A missing
    // picture, no channel, no answer or an error give false; nothing is ever thrown.
    static QCoro::Task<bool> set(AppIcon icon);
    // set() with the result ignored; used at start-up.
    static QCoro::Task<> restore(AppIcon icon);
};

// The kind of device the application runs on.
class DeviceInfo {
public:
    // Finds the device kind; there is nothing to find on the desktop.
    static QCoro::Task<> init();
    // True on a television set; always false on the desktop.
    static bool isTv();
};

} // namespace kv
