/*
 * Defines the kv.* logging categories and the redacting failure loggers; both logFailure forms end
 * in one redacted warning.
 */
#include "util/log.h"
#include "util/redact.h"
#include "util/unhandled.h"

namespace kv {

Q_LOGGING_CATEGORY(lcNet, "kv.net")
Q_LOGGING_CATEGORY(lcStore, "kv.store")
Q_LOGGING_CATEGORY(lcSources, "kv.sources")
Q_LOGGING_CATEGORY(lcLibrary, "kv.library")
Q_LOGGING_CATEGORY(lcMetadata, "kv.metadata")
Q_LOGGING_CATEGORY(lcGuide, "kv.guide")
Q_LOGGING_CATEGORY(lcPicks, "kv.picks")
Q_LOGGING_CATEGORY(lcPlayback, "kv.playback")
Q_LOGGING_CATEGORY(lcSync, "kv.sync")
Q_LOGGING_CATEGORY(lcState, "kv.state")
Q_LOGGING_CATEGORY(lcSystem, "kv.system")
// Every performance mark and fact as it is recorded: off unless a rule (kv.perf=true) turns it on.
Q_LOGGING_CATEGORY(lcPerf, "kv.perf", QtWarningMsg)
Q_LOGGING_CATEGORY(lcL10n, "kv.l10n")
Q_LOGGING_CATEGORY(lcPlayer, "kv.player")
Q_LOGGING_CATEGORY(lcApp, "kv.app")
Q_LOGGING_CATEGORY(lcPlatform, "kv.platform")

QString loggable(const QString &text) {
    // Secrets are masked first, then addresses cut down, so parameters outside any address are
    // masked too.
    return redactUrls(redactSecrets(text));
}

void logFailure(const QLoggingCategory &category, const QString &what, std::exception_ptr error) {
    // The exception becomes text through unhandledText, then is logged as below.
    logFailure(category, what, unhandledText(error));
}

void logFailure(const QLoggingCategory &category, const QString &what, const QString &detail) {
    // Returns before formatting and redacting when the category's warnings are off; an empty
    // detail logs just what, and noquote keeps QDebug from quoting the text.
    if (!category.isWarningEnabled()) return;
    qCWarning(category).noquote() << loggable(detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
}

} // namespace kv
