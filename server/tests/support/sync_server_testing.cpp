/*
 * Drives the sync server from tests. ServerProcess launches the built program, learns its URL from
 * the "listening on" line it prints to stdout, and keeps its stderr. PgCluster builds a private
 * PostgreSQL cluster with initdb and pg_ctl in a temporary folder, reached only through a Unix
 * socket there, and hands out fresh databases by address. RawClient writes HTTP/1.1 requests by
 * hand onto one QTcpSocket, with one request in flight at a time, and takeAnswer cuts each answer
 * out of its receive buffer. call and callRaw turn those callbacks into blocking calls through a
 * local event loop, and runCounterLoad uses RawClient to run concurrent conditional increments and
 * then compares the stored values with the writes that were accepted.
 */
#include "sync_server_testing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kvsync::test {

// The path comes from the KV_SYNC_SERVER_PATH macro at compile time, so the tests run the program
// given by the build, not one found on PATH.
QString serverProgram() { return QStringLiteral(KV_SYNC_SERVER_PATH); }

// --- ServerProcess ---------------------------------------------------------------------------

ServerProcess::~ServerProcess() { stop(); }

// Any earlier process of this object is stopped first, and its log is cleared below, so one object
// can be started again without leaving a child running.
bool ServerProcess::start(const QStringList &arguments, QString *error) {
    stop();
    QStringList args = arguments;
    // Only the presence of the flag is checked, not its value. The default asks for port 0, so the
    // system picks a free port and the server reports it in its "listening on" line.
    if (!args.contains(QLatin1String("--listen"))) args << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0");
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(serverProgram());
    m_process->setArguments(args);
    // The server ends with the test process, also when that one is killed or aborts.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_log.clear();
    m_process->start();
    QByteArray out;
    // The capture takes the run of non-space characters after the phrase and becomes m_url. The
    // pattern is static, so it is compiled once per process.
    static const QRegularExpression listening(QStringLiteral("listening on (\\S+)"));
    const QDeadlineTimer deadline(60000);
    // The loop polls in 50 ms slices until the 60 s deadline. Stdout gathers in `out` because the
    // line may arrive split over several reads, so the whole buffer is matched again on each pass.
    while (!deadline.hasExpired()) {
        m_process->waitForReadyRead(50);
        out += m_process->readAllStandardOutput();
        // Stderr is drained on every pass, so a server that fails early still leaves its messages
        // in m_log for the error text.
        m_log += m_process->readAllStandardError();
        const auto match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_url = QUrl(match.captured(1));
            return true;
        }
        // A process that has exited will never print the line, so the loop ends at once instead of
        // waiting out the minute.
        if (m_process->state() == QProcess::NotRunning) break;
    }
    m_log += m_process->readAllStandardError();
    // The reason separates a server that exited (with its exit code) from one still running but
    // silent past the deadline. Everything it wrote to stderr follows.
    if (error)
        *error = QStringLiteral("the server did not start (%1): %2")
                     .arg(m_process->state() == QProcess::NotRunning ? QStringLiteral("exit %1").arg(m_process->exitCode())
                                                                     : QStringLiteral("no answer"),
                          QString::fromUtf8(m_log));
    // A server that never reported its address is stopped, and killed if needed, so a failed start
    // leaves no child behind.
    stop();
    return false;
}

// Gives -1 when there is no process, and whenever the exit status is not NormalExit.
int ServerProcess::stop() {
    if (!m_process) return -1;
    int rc = -1;
    // SIGTERM comes first so the server can shut down cleanly and return its own exit code.
    // SIGKILL is sent only after 30 s without an end.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(30000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // A process ended by kill() has a crash exit status, so rc stays -1 for it.
    if (m_process->exitStatus() == QProcess::NormalExit) rc = m_process->exitCode();
    // Stderr is read before the QProcess is destroyed, because its buffered output goes with the
    // object.
    m_log += m_process->readAllStandardError();
    m_process.reset();
    return rc;
}

// The method is not const because it appends to m_log any stderr that arrived since the last read.
// After stop, the log still holds what the process left.
QString ServerProcess::log() {
    if (m_process) m_log += m_process->readAllStandardError();
    return QString::fromUtf8(m_log);
}

// Unlike ServerProcess, this waits for the program to exit on its own and adds no --listen, so the
// caller's arguments go through unchanged.
int runServerToEnd(const QStringList &arguments, QString *stderrText) {
    QProcess p;
    p.start(serverProgram(), arguments);
    // A program still running after 60 s is killed and reported as -1 with a placeholder text,
    // since it was expected to refuse its arguments and exit.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        if (stderrText) *stderrText = QStringLiteral("(still running)");
        return -1;
    }
    if (stderrText) *stderrText = QString::fromUtf8(p.readAllStandardError());
    // A crash maps to -1, as it does in ServerProcess::stop.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// --- PgCluster -------------------------------------------------------------------------------

namespace {

// Prefers initdb and pg_ctl found on PATH, and resolves symlinks so the folder returned is the one
// where the real initdb lives. Otherwise it looks in /usr/lib/postgresql/<version>/bin.
QString postgresBin() {
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    const QString pgctl = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    if (!initdb.isEmpty() && !pgctl.isEmpty()) return QFileInfo(QFileInfo(initdb).canonicalFilePath()).absolutePath();
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version folders are sorted numerically with the highest first, so the newest version that
    // has both programs wins; "16" comes before "15". Names that are not numbers convert to 0 and
    // sort last.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions) {
        const QString bin = lib.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    // Empty means no usable programs were found, which missingReason reports.
    return {};
}

QString clusterOwner() {
    // Only root needs another owner. For any other user the empty result means the cluster runs as
    // the current user.
    if (::geteuid() != 0) return {};
    for (const char *name : {"postgres", "nobody"})
        if (::getpwnam(name)) return QString::fromLatin1(name);
    return {};
}

// start, exec and createDatabase all use this value, and they must agree on it to find the same
// socket file in the folder.
constexpr int kPgPort = 5432; // only the socket's name: the cluster listens on no TCP port

} // namespace

// The checks run in order (programs, then the Qt driver, then the root conditions), and the first
// one that fails gives the reason. An empty result means all of them hold.
QString PgCluster::missingReason() {
    if (postgresBin().isEmpty())
        return QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl) are not installed; "
                              "scripts/install-deps installs them");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is not installed; scripts/install-deps installs it");
    // As root the cluster has to run as another user through runuser, so both that user and the
    // runuser program must exist.
    if (::geteuid() == 0 && (clusterOwner().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()))
        return QStringLiteral("running as root, but there is no `postgres` or `nobody` user and runuser to run PostgreSQL");
    return {};
}

// With an owner set, the program runs as `runuser -u <owner> -- program args`. Success requires
// the program to finish within 180 s with a normal exit and code 0.
bool PgCluster::runAsOwner(const QString &program, const QStringList &arguments, QString *error) {
    QProcess p;
    if (m_owner.isEmpty()) p.start(program, arguments);
    else p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), m_owner, QStringLiteral("--"), program} + arguments);
    const bool finished = p.waitForFinished(180000);
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    // A program that timed out is killed. The error text then holds whatever stderr and stdout it
    // had buffered.
    if (!finished) p.kill();
    if (error)
        *error = QStringLiteral("%1 failed: %2%3").arg(QFileInfo(program).fileName(),
                                                        QString::fromUtf8(p.readAllStandardError()),
                                                        QString::fromUtf8(p.readAllStandardOutput()));
    return false;
}

// Must succeed before createDatabase, exec, restart or stop are used, because it sets m_bin and
// m_owner for them.
bool PgCluster::start(bool durable, QString *error) {
    if (const QString why = missingReason(); !why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    m_bin = postgresBin();
    m_owner = clusterOwner();
    if (!m_dir.isValid()) {
        if (error) *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The test user created the temporary folder, so the cluster owner has to own it before initdb
    // can write the data folder and the server can place its socket there.
    if (!m_owner.isEmpty()) {
        const passwd *pw = ::getpwnam(m_owner.toLocal8Bit().constData());
        if (!pw || ::chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            if (error) *error = QStringLiteral("cannot hand the temporary folder to ") + m_owner;
            return false;
        }
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // initdb creates the superuser "kv" with trust authentication, so connections need no
    // password. UTF8 and the C locale keep the cluster independent of the machine's locale, and
    // --no-sync skips flushing the new files to disk.
    if (!runAsOwner(m_bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("kv"), QStringLiteral("-A"),
                     QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                     QStringLiteral("--no-sync")},
                    error))
        return false;
    // -k puts the Unix socket in the temporary folder, an empty listen_addresses turns TCP off,
    // and -p only names the socket file. The connection limit is set to 300.
    QString settings = QStringLiteral("-k %1 -c listen_addresses='' -p %2 -c max_connections=300")
                           .arg(m_dir.path())
                           .arg(kPgPort);
    // In non-durable mode commits no longer wait for the disk, which gives speed at the cost of
    // crash safety.
    if (!durable) settings += QStringLiteral(" -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
    // -w makes pg_ctl wait, up to 120 s, until the server accepts connections, so start returns
    // only when the cluster is usable.
    if (!runAsOwner(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                     QStringLiteral("-o"), settings, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                     QStringLiteral("start")},
                    error))
        return false;
    // Set only after both steps succeeded, so stop does nothing for a cluster that never came up.
    m_running = true;
    return true;
}

// Immediate mode ends the server without a checkpoint. Its data is not kept: the temporary folder
// goes away with m_dir.
void PgCluster::stop() {
    if (!m_running) return;
    // Cleared before the call, so a second stop, or the destructor after an explicit stop, does
    // not run pg_ctl again.
    m_running = false;
    runAsOwner(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
               nullptr);
}

// Fast mode disconnects the cluster's clients before the restart. The databaseRestart test relies
// on the server's connections breaking this way.
bool PgCluster::restart(QString *error) {
    return runAsOwner(m_bin + QStringLiteral("/pg_ctl"),
                      {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                       QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                       QStringLiteral("restart")},
                      error);
}

PgCluster::~PgCluster() { stop(); }

// Opens a short-lived connection over the Unix socket (the host name is the socket folder), runs
// one statement, and closes the connection again.
bool PgCluster::exec(const QString &databaseUrl, const QString &sql, QString *error) {
    const QString connection = QStringLiteral("kv-test-admin");
    bool ok = false;
    {
        // The handle lives in an inner block so that it is destroyed before removeDatabase. Qt
        // requires this to drop a named connection that is no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(m_dir.path());
        db.setPort(kPgPort);
        db.setUserName(QStringLiteral("kv"));
        db.setDatabaseName(QUrl(databaseUrl).path().mid(1));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error) *error = q.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

QString PgCluster::createDatabase(QString *error) {
    // Names run kv1, kv2, … from a counter in this object, so each call asks for a database no
    // earlier call made.
    const QString name = QStringLiteral("kv%1").arg(++m_databases);
    // CREATE DATABASE is run from the postgres database that initdb creates.
    if (!exec(QStringLiteral("postgres://kv@localhost/postgres"), QStringLiteral("CREATE DATABASE ") + name, error))
        return {};
    // The address carries the socket folder, percent-encoded, in ?host= along with the port; a
    // folder /tmp/x becomes host=%2Ftmp%2Fx.
    return QStringLiteral("postgres://kv@localhost/") + name + QStringLiteral("?host=") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_dir.path())) + QStringLiteral("&port=") + QString::number(kPgPort);
}

// --- HTTP ------------------------------------------------------------------------------------

QJsonObject Answer::json() const { return QJsonDocument::fromJson(body).object(); }

// A linear search by exact match that gives the first match, or empty bytes. takeAnswer stores
// names in lower case, so callers must pass lower-case names.
QByteArray Answer::header(const QByteArray &lowerName) const {
    for (const auto &[name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

// Only whole answers are taken. An incomplete one stays in the buffer untouched, so a later call
// after more bytes arrive starts again from the same header.
std::optional<Answer> takeAnswer(QByteArray &buffer) {
    while (true) {
        // `end` is the position of the blank line that ends the header, so the body starts at end
        // + 4.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return std::nullopt;
        // The header is split on '\n' only. Each line is trimmed below, which also removes the
        // '\r'.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Answer a;
        const QList<QByteArray> status = lines.constFirst().trimmed().split(' ');
        // The status is the second word of the status line, so "HTTP/1.1 409 Conflict" gives 409.
        // A status line with fewer than two words gives 0.
        a.status = status.size() >= 2 ? status[1].toInt() : 0;
        qint64 length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines with no colon, or with the colon first, are skipped.
            if (colon <= 0) continue;
            a.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
            // If the header appears more than once, the last value wins. Without it the length
            // stays 0.
            if (a.headers.constLast().first == "content-length") length = a.headers.constLast().second.toLongLong();
        }
        if (a.status >= 100 && a.status < 200) { // "100 Continue": the real answer follows
            buffer.remove(0, end + 4);
            continue;
        }
        // A 204 has no body, whatever its headers say.
        if (a.status == 204) length = 0;
        // Waits until the header and the whole body are in: with end 100 and length 20, at least
        // 124 bytes are needed.
        if (buffer.size() < end + 4 + length) return std::nullopt;
        a.body = buffer.mid(end + 4, length);
        // Only this answer's bytes are removed. Any bytes after it stay for the next call.
        buffer.remove(0, end + 4 + length);
        return a;
    }
}

// readyRead feeds readAnswer, while both a socket error and a disconnect end the pending request
// through failed.
RawClient::RawClient(const QUrl &server, QObject *parent)
    : QObject(parent), m_host(server.host()), m_port(quint16(server.port())) {
    connect(&m_socket, &QTcpSocket::readyRead, this, &RawClient::readAnswer);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &RawClient::failed);
    connect(&m_socket, &QTcpSocket::disconnected, this, &RawClient::failed);
}

// Builds the request text by hand, with the Host header taken from the URL. Content-Type and
// Content-Length go with any body, and on POST, PUT and DELETE even when the body is empty, so the
// server sees an explicit length of zero. Extra headers are added last.
void RawClient::send(const QByteArray &method, const QByteArray &path, const QByteArray &body, const QString &token,
                     Done done, const QList<std::pair<QByteArray, QByteArray>> &headers) {
    QByteArray r = method + ' ' + path + " HTTP/1.1\r\nHost: " + m_host.toLatin1() + ':' + QByteArray::number(m_port) +
                   "\r\n";
    if (!token.isEmpty()) r += "Authorization: Bearer " + token.toLatin1() + "\r\n";
    if (!body.isEmpty() || method == "POST" || method == "PUT" || method == "DELETE")
        r += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers) r += name + ": " + value + "\r\n";
    r += "\r\n" + body;
    // The request is queued with its callback, and next sends it at once only if nothing is in
    // flight.
    m_queue.enqueue({r, std::move(done)});
    next();
}

// m_busy stays set until readAnswer or failed completes the request at the head of the queue, so
// at most one request is ever on the wire.
void RawClient::next() {
    if (m_busy || m_queue.isEmpty()) return;
    m_busy = true;
    // Connects lazily, only when the socket is closed, for example after the server closed it or
    // after failed aborted it. QTcpSocket buffers what is written while it connects and sends it
    // once connected.
    if (m_socket.state() == QAbstractSocket::UnconnectedState) m_socket.connectToHost(m_host, m_port);
    // Counts request bytes when they are handed to the socket, not when they reach the server.
    m_sent += m_queue.head().request.size();
    m_socket.write(m_queue.head().request);
}

void RawClient::readAnswer() {
    const QByteArray data = m_socket.readAll();
    m_received += data.size();
    m_buffer += data;
    // Bytes that arrive with nothing in flight are kept in the buffer but not parsed.
    if (!m_busy) return;
    std::optional<Answer> a = takeAnswer(m_buffer);
    // The answer is not complete yet, so the request waits for the next readyRead.
    if (!a) return;
    m_busy = false;
    Pending p = m_queue.dequeue();
    // When the server announces that it closes the connection, leftover bytes are dropped and the
    // socket is aborted, so next reconnects for the following request.
    if (a->header("connection").toLower() == "close") {
        m_buffer.clear();
        m_socket.abort();
    }
    // m_busy is already cleared, so a send made from inside the callback goes out at once. The
    // next() that follows then finds the client busy and returns.
    p.done(*a);
    next();
}

void RawClient::failed() {
    // Errors and disconnects with nothing in flight are ignored, such as an idle kept-alive
    // connection that the server closed; the next request reconnects.
    if (!m_busy) return;
    m_busy = false;
    m_buffer.clear();
    m_socket.abort();
    Pending p = m_queue.dequeue();
    // The failed request gets an Answer with status 0 and is not sent again.
    p.done(Answer{});
    next();
}

// Blocks the caller by running a local event loop until the answer arrives or 120 s pass. On
// timeout the Answer returned has status 0.
Answer callRaw(RawClient &client, const QByteArray &method, const QByteArray &path, const QByteArray &body,
               const QString &token, const QList<std::pair<QByteArray, QByteArray>> &headers) {
    Answer answer;
    bool done = false;
    QEventLoop loop;
    client.send(method, path, body, token,
                [&](const Answer &a) {
                    answer = a;
                    done = true;
                    loop.quit();
                },
                headers);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit); // a safety net, not a measure
    // The flag guards the case where the callback already ran. A quit issued before exec does not
    // end a loop that exec then starts.
    if (!done) loop.exec();
    return answer;
}

Answer call(RawClient &client, const QByteArray &method, const QByteArray &path, const QJsonObject &body,
            const QString &token, const QList<std::pair<QByteArray, QByteArray>> &headers) {
    // A GET with an empty object sends no body. Every other call sends compact JSON, so a POST
    // with an empty object sends "{}".
    const QByteArray data = body.isEmpty() && method == "GET" ? QByteArray()
                                                              : QJsonDocument(body).toJson(QJsonDocument::Compact);
    return callRaw(client, method, path, data, token, headers);
}

CounterLoad runCounterLoad(const QList<QUrl> &servers, const QString &token, int clients, const QByteArrayList &keys,
                           const std::function<bool(int accepted, qint64 elapsedMs)> &stop) {
    struct Client {
        std::unique_ptr<RawClient> http;
        QByteArray key;
        qint64 value = 0;
        qint64 rev = 0;
        int accepted = 0;
        QElapsedTimer sent;
    };
    CounterLoad r;
    // Each Client owns its RawClient and connection. The vector is sized once and never grows, so
    // the references captured below stay valid.
    std::vector<Client> all(static_cast<size_t>(clients));
    // Counts the clients that have not stopped yet; the last one to stop quits the loop.
    int running = clients;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // next is a std::function so that the answer callback can call it again. This chains each
    // client's writes one after another on the event loop.
    std::function<void(Client &)> next = [&](Client &c) {
        // stop is asked before every write, with this client's accepted count and the elapsed
        // milliseconds. concurrentWritesLoseNothing, for example, stops each client at 15 accepted
        // writes.
        if (stop(c.accepted, clock.elapsed())) {
            if (--running == 0) loop.quit();
            return;
        }
        // Sends value+1 as text against the revision this client last saw, starting from value 0
        // and base 0. The server accepts it only while that revision is still current.
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("value"), QString::number(c.value + 1)},
                                                          {QStringLiteral("base"), c.rev}})
                                    .toJson(QJsonDocument::Compact);
        c.sent.start();
        // cp pins the client's address. Latency runs from just before the send until the answer
        // arrives.
        c.http->send("PUT", "/api/data/" + c.key, body, token, [&, cp = &c](const Answer &a) {
            r.latencyUs.push_back(cp->sent.nsecsElapsed() / 1000);
            const QJsonObject o = a.json();
            // On a 200 the client's guess was right: the server now holds value+1 at a new
            // revision, so the client takes both over and the key's accepted count grows.
            if (a.status == 200) {
                ++r.accepted;
                ++cp->accepted;
                // perKey uses the decoded key, so "counter%3Aa" is counted as "counter:a", the
                // name the fetch answer uses.
                ++r.perKey[QString::fromLatin1(QByteArray::fromPercentEncoding(cp->key))];
                ++cp->value;
                cp->rev = o.value(QLatin1String("rev")).toInteger();
            } else if (a.status == 409) {
                ++r.refused;
                cp->value = o.value(QLatin1String("value")).toString().toLongLong();
                cp->rev = o.value(QLatin1String("rev")).toInteger();
            } else {
                r.unexpected << a.status;
                if (--running == 0) loop.quit();
                return;
            }
            next(*cp);
        });
    };
    for (int i = 0; i < clients; ++i) {
        Client &c = all[size_t(i)];
        // Client i goes to servers[i % n] and keys[i % k]. With 2 servers and 3 keys, client 4
        // uses server 0 and key 1.
        c.http = std::make_unique<RawClient>(servers[i % servers.size()]);
        c.key = keys[i % keys.size()];
    }
    // Starts one write per client. The event loop then runs all of them interleaved.
    for (Client &c : all) next(c);
    // The loop is skipped when stop ended every client before its first write.
    if (running > 0) loop.exec();
    // Measured before the check below, so the time covers the load only.
    r.seconds = double(clock.elapsed()) / 1000.0;

    // After all writers have stopped, one extra client reads the data back through the first
    // server.
    RawClient check(servers.constFirst());
    const QJsonObject items = call(check, "GET", "/api/data", {}, token).json().value(QLatin1String("items")).toObject();
    // Each accepted write adds exactly one to a key that starts empty, so the value should equal
    // the count. With 45 accepted writes, a stored 44 adds 1 to lost, and a stored 46 adds 1 to
    // doubled.
    for (const auto &[key, accepted] : r.perKey) {
        const qint64 value = items.value(key).toObject().value(QLatin1String("value")).toString().toLongLong();
        r.lost += std::max<qint64>(0, accepted - value);
        r.doubled += std::max<qint64>(0, value - accepted);
    }
    return r;
}

} // namespace kvsync::test
