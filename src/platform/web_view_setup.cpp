/*
 * Prepares the process for Qt WebEngine: the sandbox is switched off for an effective root user
 * unless already chosen, then WebEngine Quick is initialized.
 */
#include "platform/web_view_setup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebView, "kv.webview")

namespace kv {

void prepareWebView() {
    // startingUp() stays true only until the QCoreApplication exists; after that, initialization
    // is skipped.
    if (!QCoreApplication::startingUp()) {
        qCWarning(lcWebView) << "the web view was prepared after the application object was made";
        return;
    }
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
}

} // namespace kv
