/*
 * Keeps one process-wide hook for failures that nobody awaits. A stored exception is turned into
 * text by rethrowing it, and that text goes to the hook or, when none is set, to the Qt warning
 * log.
 */
#include "util/unhandled.h"
#include "util/error.h"

#include <QDebug>

namespace kv {

namespace {
UnhandledErrorHook &hook() {
    static UnhandledErrorHook h;
    return h;
}
} // namespace

void setUnhandledErrorHook(UnhandledErrorHook h) {
    hook() = std::move(h);
}

QString unhandledText(std::exception_ptr error) {
    if (!error) return QStringLiteral("unknown error");
    try {
        // Rethrowing is the only way to see what an exception_ptr holds.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportUnhandled(std::exception_ptr error) {
    reportUnhandled(unhandledText(error));
}

void reportUnhandled(const QString &text) {
    if (const UnhandledErrorHook &h = hook()) {
        h(text);
        return;
    }
    qWarning().noquote() << "unhandled" << text;
}

} // namespace kv
