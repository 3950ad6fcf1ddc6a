#pragma once
// The two process-wide error hooks. Errors that the UI toolkit reports, and failures of work that
// nobody waits for, are written to the playback log with every address cut down to its scheme and
// host, and the application goes on.
#include <QGuiApplication>
#include <QString>
#include <functional>

namespace kv {

using ErrorLog = std::function<void(const QString &entry)>;

// The log entries: a fixed prefix, then the description with its addresses redacted.
QString interfaceErrorEntry(const QString &description);
QString unhandledErrorEntry(const QString &text);

// Replaces the toolkit's message handler: every message is still printed the usual way; warnings,
// critical and fatal messages are then handed to `log` as interface errors. Messages from other
// threads reach `log` on the application's thread.
void installToolkitErrorHook(ErrorLog log);
// Puts back the handler that was in force before; for tests.
void removeToolkitErrorHook();

// Failures of work started without being awaited, and exceptions that escape an event handler,
// are handed to `log` as unhandled errors.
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
