#pragma once
// What the sync server's tests and benchmark share: the built server program started on a free
// loopback port, a throw-away PostgreSQL cluster in a temporary folder, and a small keep-alive HTTP
// client over one socket (light enough to load the server from one thread).
#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <optional>

namespace kvsync::test {

// The built kestrovane-sync.
QString serverProgram();

// One server process. Listens on 127.0.0.1 and a port of its own choosing unless the arguments
// hold --listen; stopped (SIGTERM) when destroyed.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Starts it and waits for its "listening on" line; false (with the reason in `error`) when it
    // exits first or does not answer within a minute.
    bool start(const QStringList &arguments, QString *error = nullptr);
    // Stops it with SIGTERM; gives its exit code (-1 when it had to be killed).
    int stop();
    QUrl url() const { return m_url; }
    quint16 port() const { return quint16(m_url.port()); }
    // What it wrote to stderr so far.
    QString log();

private:
    std::unique_ptr<QProcess> m_process;
    QUrl m_url;
    QByteArray m_log;
};

// Runs the program to its end (for arguments it must refuse); gives the exit code and stderr.
int runServerToEnd(const QStringList &arguments, QString *stderrText);

// A PostgreSQL cluster of its own in a temporary folder, reached over a Unix socket there. Run as
// the `postgres` user (or `nobody`) when the test runs as root, as PostgreSQL refuses root.
class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    // Empty when a cluster can be made here, else why not (binaries or the Qt driver missing).
    static QString missingReason();
    // `durable` off turns fsync off (tests); on keeps PostgreSQL's defaults (benchmark).
    bool start(bool durable, QString *error);
    void stop();
    // Restarts the database server (its clients' connections break).
    bool restart(QString *error);
    // A new empty database; gives the address for --database.
    QString createDatabase(QString *error);
    // Runs one statement in a database of the cluster (by the name in its address).
    bool exec(const QString &databaseUrl, const QString &sql, QString *error);

private:
    bool runAsOwner(const QString &program, const QStringList &arguments, QString *error);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_owner; // user that runs the cluster, empty: this user
    bool m_running = false;
    int m_databases = 0;
};

struct Answer {
    int status = 0; // 0: no answer (connection failed or closed)
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    QJsonObject json() const;
    QByteArray header(const QByteArray &lowerName) const;
};

// Takes one whole HTTP/1.1 answer from the front of `buffer`, or nothing while it is incomplete.
std::optional<Answer> takeAnswer(QByteArray &buffer);

// An HTTP/1.1 client over one kept-alive connection, sending one request at a time (the others
// queue). It reconnects when the server closed the connection.
class RawClient : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const Answer &)>;
    RawClient(const QUrl &server, QObject *parent = nullptr);
    void send(const QByteArray &method, const QByteArray &path, const QByteArray &body, const QString &token,
              Done done, const QList<std::pair<QByteArray, QByteArray>> &headers = {});
    qint64 bytesSent() const { return m_sent; }
    qint64 bytesReceived() const { return m_received; }

private:
    struct Pending {
        QByteArray request;
        Done done;
    };
    void next();
    void readAnswer();
    void failed();

    QString m_host;
    quint16 m_port;
    QTcpSocket m_socket;
    QQueue<Pending> m_queue;
    bool m_busy = false;
    QByteArray m_buffer;
    qint64 m_sent = 0;
    qint64 m_received = 0;
};

// Sends one request with a RawClient and waits for its answer (for tests).
Answer call(RawClient &client, const QByteArray &method, const QByteArray &path, const QJsonObject &body = {},
            const QString &token = {}, const QList<std::pair<QByteArray, QByteArray>> &headers = {});
Answer callRaw(RawClient &client, const QByteArray &method, const QByteArray &path, const QByteArray &body,
               const QString &token = {}, const QList<std::pair<QByteArray, QByteArray>> &headers = {});

// Concurrent read-modify-write increments: `clients` clients, client i on `keys[i % keys.size()]`
// through `servers[i % servers.size()]`, each sending value+1 against the revision it knows and, on
// a 409, taking the answer's value and revision and trying again. A client stops once `stop` says
// so, or at the first answer that is neither 200 nor 409. Every accepted write adds one, so a key's
// final value must equal the writes accepted for it.
struct CounterLoad {
    qint64 accepted = 0;
    qint64 refused = 0;
    QList<int> unexpected;               // statuses of the answers that stopped a client
    std::map<QString, qint64> perKey;    // accepted writes by key (decoded)
    std::vector<qint64> latencyUs;
    double seconds = 0;
    // What the server holds: accepted writes missing from a key's value, and values beyond them.
    qint64 lost = 0;
    qint64 doubled = 0;
};
// `stop(accepted by this client, milliseconds since the start)`.
CounterLoad runCounterLoad(const QList<QUrl> &servers, const QString &token, int clients, const QByteArrayList &keys,
                           const std::function<bool(int accepted, qint64 elapsedMs)> &stop);

} // namespace kvsync::test
