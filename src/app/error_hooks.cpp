/*
 * Routes toolkit messages and unhandled asynchronous failures into redacted log entries. Each
 * entry goes to the application log at once and to the registered ErrorLog on the application's
 * thread. A single process-wide ToolkitHook, guarded by its mutex, holds the current log and the
 * handler that was in force before installation, so messages chain to it and removal restores it.
 */
#include "error_hooks.h"
#include "util/app_log.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <mutex>

namespace kv {

namespace {

struct ToolkitHook {
    std::mutex lock;
    ErrorLog log;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

ToolkitHook &toolkitHook() {
    static ToolkitHook h;
    return h;
}

// Per-thread recursion guard: a warning raised while an entry is written would otherwise re-enter
// handleMessage on the same thread.
thread_local bool t_inHandler = false;

// Writes the entry to the application log at once, and calls `log` with it on the application's
// thread.
void deliver(const ErrorLog &log, const QString &entry) {
    AppLog::append(entry);
    if (!log) return;
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object, or when already on its thread, the log runs directly;
    // otherwise the call is queued to the application's thread.
    if (!app || QThread::currentThread() == app->thread()) {
        log(entry);
        return;
    }
    QMetaObject::invokeMethod(
        app, [log, entry] { log(entry); }, Qt::QueuedConnection);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    ToolkitHook &h = toolkitHook();
    QtMessageHandler previous;
    ErrorLog log;
    {
        std::lock_guard guard(h.lock);
        previous = h.previous;
        log = h.log;
    }
    if (previous) previous(type, context, message);
    // Debug and info messages reach only the previous handler.
    if (type == QtDebugMsg || type == QtInfoMsg || t_inHandler) return;
    // Writing the entry must not report itself again.
    t_inHandler = true;
    const bool ours = context.category && qstrncmp(context.category, "kv.", 3) == 0;
    deliver(log, ours ? categoryEntry(context.category, message) : interfaceErrorEntry(message));
    t_inHandler = false;
}

} // namespace

QString interfaceErrorEntry(const QString &description) {
    return QStringLiteral("interface error: ") + redactUrls(description);
}

QString categoryEntry(const char *category, const QString &message) {
    return QString::fromLatin1(category) + QStringLiteral(": ") + redactUrls(message);
}

QString unhandledErrorEntry(const QString &text) {
    return QStringLiteral("unhandled ") + redactUrls(text);
}

void installToolkitErrorHook(ErrorLog log) {
    ToolkitHook &h = toolkitHook();
    std::lock_guard guard(h.lock);
    h.log = std::move(log);
    // A repeated install only swaps the log; installing again would record handleMessage as its
    // own previous handler.
    if (!h.installed) {
        h.previous = qInstallMessageHandler(handleMessage);
        h.installed = true;
    }
}

void removeToolkitErrorHook() {
    ToolkitHook &h = toolkitHook();
    std::lock_guard guard(h.lock);
    if (!h.installed) return;
    qInstallMessageHandler(h.previous);
    h.previous = nullptr;
    h.log = nullptr;
    h.installed = false;
}

void installAsyncErrorHook(ErrorLog log) {
    setUnhandledErrorHook(
        [log = std::move(log)](const QString &text) { deliver(log, unhandledErrorEntry(text)); });
}

KvApplication::KvApplication(int &argc, char **argv) : QGuiApplication(argc, argv) {}

bool KvApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        reportUnhandled(std::current_exception());
        // After the report the event counts as handled and the event loop goes on.
        return true;
    }
}

} // namespace kv
