/*
 * Supplies the application's version and website texts from build settings, maps each icon choice
 * to a row of a fixed table, and sets the icon through an installed native channel.
 * AppIconService::set reads the icon's PNG under the asset root (":/" unless setAssetRoot changed
 * it) and hands the bytes to the channel that setChannel installed. Both live in file-wide state
 * that every call reads. DeviceInfo answers from a flag that init resets to false.
 */
#include "system/app_info.h"
#include "util/log.h"

#include <QFile>
#include <iterator>

namespace kv {

#ifndef KV_APP_VERSION
#error "KV_APP_VERSION comes from the top-level CMakeLists.txt"
#endif
QString appVersion() { return QStringLiteral(KV_APP_VERSION); }

#ifndef KV_APP_BUILD
#error "KV_APP_BUILD comes from the top-level CMakeLists.txt"
#endif
#ifndef KV_WEBSITE
// Used only when the build defines no website; projectWebsite strips trailing slashes either way.
#define KV_WEBSITE "https://kestrovane.app"
#endif

QCoro::Task<AppVersionInfo> AppVersionInfo::load() {
    co_return AppVersionInfo{appVersion(), QStringLiteral(KV_APP_BUILD)};
}

QString projectWebsite() {
    // Every trailing slash is dropped, so a site ending in "//" loses both, and the downloads page
    // gets exactly one slash before "downloads/".
    QString site = QStringLiteral(KV_WEBSITE);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString projectDownloadsPage() { return projectWebsite() + QStringLiteral("/downloads/"); }

namespace {

struct IconRow {
    const char *key;
    const char *label;
    const char *description;
};

// Rows follow the order of AppIcon::Value, so m_value indexes the table directly; the
// static_assert below ties the row count to the last enumerator.
constexpr IconRow kIcons[] = {
    {"crown", "Crown", "A crown with a play button cut out of it."},
    {"bold", "Bold B", "A heavy B with a play button in its bowl."},
    {"signal", "Signal", "A play button sending out waves."},
    {"screen", "Screen", "A TV with a play button."},
};
static_assert(std::size(kIcons) == AppIcon::screen + 1);

AppIconChannel *g_channel = nullptr;
bool g_tv = false;

QString &assetRoot() {
    static QString root = QStringLiteral(":/");
    return root;
}

} // namespace

// Looks up the row by the enumerator's value.
QString AppIcon::key() const { return QString::fromUtf8(kIcons[m_value].key); }
QString AppIcon::label() const { return QString::fromUtf8(kIcons[m_value].label); }
QString AppIcon::description() const { return QString::fromUtf8(kIcons[m_value].description); }
QString AppIcon::asset() const { return QStringLiteral("assets/app_icons/") + key() + QStringLiteral(".png"); }

AppIcon AppIcon::fromKey(const QString &key) {
    // Value(i) is in range because i runs over the table rows, which match the enumerators one to
    // one; the comparison is exact and case-sensitive.
    for (int i = 0; i < int(std::size(kIcons)); ++i)
        if (key == QLatin1String(kIcons[i].key)) return Value(i);
    return crown;
}

const QList<AppIcon> &AppIcon::all() {
    static const QList<AppIcon> list = {crown, bold, signal, screen};
    return list;
}

void AppIconService::setChannel(AppIconChannel *channel) { g_channel = channel; }

void AppIconService::setAssetRoot(const QString &root) {
    // Ensures exactly one slash joins the root and the asset path, so "tests" becomes "tests/" and
    // "tests/" stays as it is.
    assetRoot() = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

QCoro::Task<std::optional<AppIcon>> AppIconService::current() { co_return std::nullopt; }

QCoro::Task<bool> AppIconService::set(AppIcon icon) {
    QFile f(assetRoot() + icon.asset());
    if (!f.open(QIODevice::ReadOnly)) co_return false;
    const QByteArray png = f.readAll();
    // An empty file counts as a missing one; the channel is checked only after the file has been
    // read.
    if (png.isEmpty() || !g_channel) co_return false;
    try {
        const std::optional<bool> answer = co_await g_channel->invoke(QStringLiteral("setDockIcon"), png);
        // A nullopt answer (no handler for the method) becomes false.
        co_return answer.value_or(false);
    } catch (...) {
        // Any exception from the channel is logged and turned into false, so callers of set and
        // restore never see a throw.
        logFailure(lcSystem(), QStringLiteral("The dock icon could not be set"));
        co_return false;
    }
}

QCoro::Task<> AppIconService::restore(AppIcon icon) { co_await set(icon); }

QCoro::Task<> DeviceInfo::init() {
    g_tv = false;
    co_return;
}

bool DeviceInfo::isTv() { return g_tv; }

} // namespace kv
