#pragma once
// The command line of kestrovane-sync.
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvsync {

enum class Registration { Open, First, Closed };
QString registrationName(Registration mode);

// Where the data lives: one SQLite file, or a PostgreSQL database shared by several processes.
struct StorageConfig {
    QString driver;       // "QSQLITE" or "QPSQL"
    QString database;     // SQLite file, or PostgreSQL database name
    QString host;         // PostgreSQL host name, address or socket folder
    int port = -1;
    QString user;
    QString password;
    QString options;      // PostgreSQL connection options, "name=value;..."
    bool isPostgres() const { return driver == QLatin1String("QPSQL"); }
    // For logs: never holds the password.
    QString describe() const;
};

struct Options {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8765;
    StorageConfig storage;
    Registration registration = Registration::First;
    QString certFile;
    QString keyFile;
    qint64 maxBody = 4 * 1024 * 1024;
    QList<QHostAddress> trustedProxies;
    int threads = 0; // 0: chosen from the number of cores
    bool verbose = false;
};

// Parses "postgres://user:password@host:port/database?host=/socket/folder&sslmode=require".
bool parseDatabaseUrl(const QString &text, StorageConfig &out, QString &error);

// Reads the arguments (and KESTROVANE_SYNC_DATABASE); false with a message for the user on a bad one.
// `help` is set when the usage text was asked for; it is then in `error`.
bool parseOptions(const QStringList &arguments, Options &out, QString &error, bool &help);

} // namespace kvsync
