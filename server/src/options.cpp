#include "options.h"

#include <QCommandLineParser>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

namespace kvsync {

QString registrationName(Registration mode) {
    switch (mode) {
    case Registration::Open: return QStringLiteral("open");
    case Registration::First: return QStringLiteral("first");
    case Registration::Closed: return QStringLiteral("closed");
    }
    return QStringLiteral("closed");
}

QString StorageConfig::describe() const {
    if (!isPostgres()) return QStringLiteral("SQLite ") + database;
    QString where = host.isEmpty() ? QStringLiteral("local socket") : host;
    if (port > 0) where += QLatin1Char(':') + QString::number(port);
    return QStringLiteral("PostgreSQL database \"%1\" at %2 as \"%3\"").arg(database, where, user);
}

bool parseDatabaseUrl(const QString &text, StorageConfig &out, QString &error) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("postgres") && scheme != QLatin1String("postgresql"))) {
        error = QStringLiteral("--database takes an address such as postgres://user:password@host:5432/kestrovane");
        return false;
    }
    StorageConfig c;
    c.driver = QStringLiteral("QPSQL");
    c.host = url.host();
    c.port = url.port(-1);
    c.user = url.userName();
    c.password = url.password();
    c.database = url.path().mid(1);
    QStringList options;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("host")) c.host = value; // a socket folder
        else if (name == QLatin1String("port")) c.port = value.toInt();
        else if (name == QLatin1String("user")) c.user = value;
        else if (name == QLatin1String("password")) c.password = value;
        else if (name.contains(QLatin1Char(';')) || value.contains(QLatin1Char(';'))) {
            error = QStringLiteral("--database: a connection option may not hold \";\"");
            return false;
        } else options << name + QLatin1Char('=') + value;
    }
    c.options = options.join(QLatin1Char(';'));
    if (c.database.isEmpty() || c.database.contains(QLatin1Char('/'))) {
        error = QStringLiteral("--database: the address must name the database, as in postgres://host/kestrovane");
        return false;
    }
    out = c;
    return true;
}

namespace {

bool parseListen(const QString &text, QHostAddress &address, quint16 &port) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    if (!ok || p > 65535) return false;
    if (host == QLatin1String("localhost")) host = QStringLiteral("127.0.0.1");
    if (!address.setAddress(host)) return false;
    port = quint16(p);
    return true;
}

} // namespace

bool parseOptions(const QStringList &arguments, Options &out, QString &error, bool &help) {
    help = false;
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Keeps the synced settings and personal data of Kestrovane players, per account."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    const QCommandLineOption listen(QStringLiteral("listen"),
        QStringLiteral("Address and port to listen on (default 127.0.0.1:8765; 0.0.0.0:8765 for every "
                       "interface, [::]:8765 for IPv6, port 0 for a free one)."),
        QStringLiteral("address:port"), QStringLiteral("127.0.0.1:8765"));
    const QCommandLineOption data(QStringLiteral("data"),
        QStringLiteral("SQLite file for the data (default sync.sqlite); made when missing."),
        QStringLiteral("file"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("PostgreSQL database instead of SQLite, for several server processes: "
                       "postgres://user:password@host:5432/name (also read from KESTROVANE_SYNC_DATABASE, "
                       "which keeps the password out of the process list)."),
        QStringLiteral("url"));
    const QCommandLineOption registration(QStringLiteral("registration"),
        QStringLiteral("Who may create an account: open (anyone), first (only the first account, the "
                       "default) or closed (nobody)."),
        QStringLiteral("mode"), QStringLiteral("first"));
    const QCommandLineOption cert(QStringLiteral("cert"),
        QStringLiteral("PEM certificate (chain) for HTTPS; needs --key."), QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("key"),
        QStringLiteral("PEM private key (unencrypted) of the certificate."), QStringLiteral("file"));
    const QCommandLineOption maxBody(QStringLiteral("max-body"),
        QStringLiteral("Largest request body in bytes (default 4194304)."), QStringLiteral("bytes"),
        QStringLiteral("4194304"));
    const QCommandLineOption trustProxy(QStringLiteral("trust-proxy"),
        QStringLiteral("Address of a reverse proxy whose X-Forwarded-For names the client (repeat or "
                       "separate with commas); sign-in limits then count per client."),
        QStringLiteral("address"));
    const QCommandLineOption threads(QStringLiteral("threads"),
        QStringLiteral("Database worker threads (default: the number of cores, at least 4)."),
        QStringLiteral("count"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log every request."));
    p.addOptions({helpOption, listen, data, database, registration, cert, key, maxBody, trustProxy, threads,
                  verbose});
    if (!p.parse(arguments)) {
        error = p.errorText();
        return false;
    }
    if (p.isSet(helpOption)) {
        help = true;
        error = p.helpText();
        return false;
    }
    if (!p.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: ") + p.positionalArguments().constFirst();
        return false;
    }
    Options o;
    if (!parseListen(p.value(listen), o.address, o.port)) {
        error = QStringLiteral("--listen takes address:port, such as 127.0.0.1:8765 or [::]:8765");
        return false;
    }
    QString dbUrl = p.value(database);
    if (dbUrl.isEmpty()) dbUrl = qEnvironmentVariable("KESTROVANE_SYNC_DATABASE");
    if (!dbUrl.isEmpty() && p.isSet(data)) {
        error = QStringLiteral("Give either --data (SQLite) or --database (PostgreSQL), not both.");
        return false;
    }
    if (!dbUrl.isEmpty()) {
        if (!parseDatabaseUrl(dbUrl, o.storage, error)) return false;
    } else {
        o.storage.driver = QStringLiteral("QSQLITE");
        o.storage.database = p.isSet(data) ? p.value(data) : QStringLiteral("sync.sqlite");
        if (o.storage.database.isEmpty()) {
            error = QStringLiteral("--data needs a file name.");
            return false;
        }
    }
    const QString mode = p.value(registration).toLower();
    if (mode == QLatin1String("open")) o.registration = Registration::Open;
    else if (mode == QLatin1String("first")) o.registration = Registration::First;
    else if (mode == QLatin1String("closed")) o.registration = Registration::Closed;
    else {
        error = QStringLiteral("--registration takes open, first or closed");
        return false;
    }
    o.certFile = p.value(cert);
    o.keyFile = p.value(key);
    if (o.certFile.isEmpty() != o.keyFile.isEmpty()) {
        error = QStringLiteral("HTTPS needs both --cert and --key.");
        return false;
    }
    bool ok = false;
    o.maxBody = p.value(maxBody).toLongLong(&ok);
    if (!ok || o.maxBody < 1024) {
        error = QStringLiteral("--max-body takes a number of bytes, at least 1024");
        return false;
    }
    for (const QString &value : p.values(trustProxy)) {
        for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QHostAddress a;
            if (!a.setAddress(part.trimmed())) {
                error = QStringLiteral("--trust-proxy: not an address: ") + part;
                return false;
            }
            o.trustedProxies << a;
        }
    }
    if (p.isSet(threads)) {
        o.threads = p.value(threads).toInt(&ok);
        if (!ok || o.threads < 1 || o.threads > 256) {
            error = QStringLiteral("--threads takes a number from 1 to 256");
            return false;
        }
    } else {
        o.threads = qMax(4, QThread::idealThreadCount());
    }
    o.verbose = p.isSet(verbose);
    out = o;
    return true;
}

} // namespace kvsync
