#pragma once
// The two process-wide error hooks. Errors that the UI toolkit reports, warnings of our own logging
// categories, and failures of work that nobody waits for are redacted (every address cut down to its
// scheme and host), written to the application log (AppLog, util/app_log.h: it needs no playback
// session) and handed to the hook's `log` (the playback journal, which keeps them while a session
// is open), and the application goes on.
#include <QGuiApplication>
#include <QString>
#include <functional>

namespace kv {

using ErrorLog = std::function<void(const QString &entry)>;

// The log entries: a fixed prefix, then the description with its addresses redacted. A warning of
// one of our categories ("kv.net", ...) is prefixed with the category's name instead.
QString interfaceErrorEntry(const QString &description);
QString categoryEntry(const char *category, const QString &message);
QString unhandledErrorEntry(const QString &text);

// Replaces the toolkit's message handler: every message is still printed the usual way; warnings,
// critical and fatal messages are then written to the application log and handed to `log` as
// interface errors (or entries of their kv.* category). Messages from other threads reach `log` on
// the application's thread.
void installToolkitErrorHook(ErrorLog log);
// Puts back the handler that was in force before; for tests.
void removeToolkitErrorHook();

// Failures of work started without being awaited, and exceptions that escape an event handler,
// are written to the application log and handed to `log` as unhandled errors.
void installAsyncErrorHook(ErrorLog log);

// The application object: an exception that escapes an event handler is reported to the
// asynchronous error hook instead of ending the process.
class KvApplication : public QGuiApplication {
    Q_OBJECT
public:
    KvApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kv
