#pragma once
// The playback crash journal. The steps of a playback session are written synchronously to
// "playback.session"; a session that ends normally moves its text to "last_playback.log". When
// the native player takes the process down while a stream starts, the session file stays behind
// and the next start turns it into a crash report.
//
// Entries are only written inside an open session (between begin and end); anything written
// with no session open is dropped, so a normal quit never reads as a crash.
#include <QString>
#include <optional>

namespace kv {

struct CrashReport {
    QString text;  // the whole left-over session file

    // The first word after "step " on the last step line; "unknown" when there is none.
    QString lastStep() const;
    // The process died while a stream was being opened.
    bool duringStartup() const;
    // The last 14 lines, trailing white space removed.
    QString tail() const;
};

class CrashGuard {
public:
    // Sets up the journal in the application-data folder.
    static void init();
    // Sets up the journal in the given folder: a session file left from the last run becomes the
    // last-session file and, when it is not blank, the pending report. Any failure switches the
    // journal off for this run.
    static void initIn(const QString &folder);

    // Opens a playback session: the session file starts over with "step begin <label>".
    static void begin(const QString &label);
    // Appends "step <step>".
    static void mark(const QString &step);
    // Appends "log <text>" while at most 49,152 characters were written in this session.
    static void log(const QString &text);
    // Closes the session: its text becomes the last-session file.
    static void end();

    // The running (or left-over) session's text, else the last session's, else empty.
    static QString lastLog();

    // The report of a session that ended without end(); read and cleared by the crash notice.
    static std::optional<CrashReport> pendingReport;
    // Gives the pending report and clears it.
    static std::optional<CrashReport> takePendingReport();

    // Whether the journal is working and whether a session is open; for diagnostics and tests.
    static bool isOn();
    static bool sessionOpen();

    static constexpr int kLogCap = 49152;
};

} // namespace kv
