#include "platform/browser_launcher.h"
#include "util/redact.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBrowser, "kv.browser")

namespace kv {

namespace {
BrowserLauncher *g_replacement = nullptr;
} // namespace

BrowserLauncher &BrowserLauncher::current() {
    static SystemBrowserLauncher system;
    return g_replacement ? *g_replacement : system;
}

void BrowserLauncher::replace(BrowserLauncher *launcher) {
    g_replacement = launcher;
}

bool SystemBrowserLauncher::open(const QUrl &address) {
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        qCInfo(lcBrowser) << "not handed to the browser: an address with the scheme" << scheme;
        return false;
    }
    if (QDesktopServices::openUrl(address)) return true;
    qCWarning(lcBrowser) << "the browser did not open" << redactUrls(address.toString());
    return false;
}

} // namespace kv
