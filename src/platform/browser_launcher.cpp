/*
 * Holds the process's current browser launcher: the static system one unless replace has installed
 * another. The system launcher refuses any address that fails isWebAddress and passes the rest to
 * QDesktopServices.
 */
#include "platform/browser_launcher.h"
#include "net/web_address.h"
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
    if (!isWebAddress(address)) {
        qCInfo(lcBrowser) << "not handed to the browser: an address with the scheme" << address.scheme();
        return false;
    }
    if (QDesktopServices::openUrl(address)) return true;
    // Only a redacted form of the address goes into the log.
    qCWarning(lcBrowser) << "the browser did not open" << redactUrls(address.toString());
    return false;
}

} // namespace kv
