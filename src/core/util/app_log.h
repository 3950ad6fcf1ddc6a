#pragma once
// The application's own log: "app.log" in the application-data folder, beside the playback
// journal. It receives what the start-up's error hooks report (interface errors, failures of work
// nobody awaited, warnings of the kv.* categories), whether or not a playback session is open,
// so that the support screens can show it. Entries are already redacted by whoever hands them in.
//
// The file holds at most kMaxBytes; an entry that would pass the cap first moves app.log to
// app.log.1 (replacing the older one), so at most two files exist. The folder is made 0700 and
// the files 0600: entries may still name hosts.
#include <QString>
#include <QtGlobal>

namespace kv {

class AppLog {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kMaxEntryChars = 8192;

    // Sets up the log in the application-data folder.
    static void init();
    // Sets up the log in the given folder; any failure switches the log off for this run.
    static void initIn(const QString &folder, qint64 maxBytes = kMaxBytes);
    // Switches the log off (entries are dropped); for tests.
    static void close();

    // Appends one line "<UTC time> <entry>"; line breaks inside the entry become " | ". Safe to call
    // from any thread.
    static void append(const QString &entry);

    // The previous file's text followed by the current one's; empty when the log is off.
    static QString text();
    // The current file, or empty when the log is off.
    static QString path();
};

} // namespace kv
