#pragma once
// One logging category per concern. Filter them as usual, for example
//   QT_LOGGING_RULES="kv.net.debug=true;kv.perf.info=false"
//
//   kv.net       HTTP client, stream checks          kv.playback  watch logic, crash journal
//   kv.store     preferences, keychain, saved copies kv.sync      sync policy and sessions
//   kv.sources   M3U, Xtream, free lists, demo       kv.state     the four state objects
//   kv.library   search, merge, filters, views       kv.system    device information
//   kv.metadata  film data, subtitles                kv.perf      the performance log
//   kv.guide     XMLTV, reminders, Tonight           kv.l10n      translations
//   kv.picks     Deck, Madlib, Playground, console   kv.player    libmpv and video (src/player)
//   kv.app       start-up, error hooks, QML glue     kv.platform  OS layers (src/platform)
//
// A failure that is handled quietly (a saved copy that cannot be read, a keychain that refuses, a
// bad entry skipped) is still logged once, as a warning of its concern, through logFailure():
// secrets and addresses are redacted there, so call sites pass the raw text.
#include <QLoggingCategory>
#include <QString>
#include <exception>

namespace kv {

Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcSources)
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
Q_DECLARE_LOGGING_CATEGORY(lcMetadata)
Q_DECLARE_LOGGING_CATEGORY(lcGuide)
Q_DECLARE_LOGGING_CATEGORY(lcPicks)
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
Q_DECLARE_LOGGING_CATEGORY(lcSync)
Q_DECLARE_LOGGING_CATEGORY(lcState)
Q_DECLARE_LOGGING_CATEGORY(lcSystem)
Q_DECLARE_LOGGING_CATEGORY(lcPerf)
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// A text as it may be logged: secrets masked, every address cut down to its scheme and host.
QString loggable(const QString &text);

// Logs "<what>: <the failure's text>" once as a warning of `category`, redacted. `error` defaults
// to the exception being handled, so this is called from the catch block that swallows it.
void logFailure(const QLoggingCategory &category, const QString &what,
                std::exception_ptr error = std::current_exception());
void logFailure(const QLoggingCategory &category, const QString &what, const QString &detail);

} // namespace kv
