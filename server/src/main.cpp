// kestrovane-sync: the sync server of Kestrovane players. See `kestrovane-sync --help` and the
// README's section on the sync server.
#include "http_server.h"
#include "options.h"
#include "secrets.h"
#include "store.h"
#include "sync_api.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMain, "kv.sync.server", QtInfoMsg)

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop (the handler only writes to a pipe).
void quitOnSignals(QCoreApplication &app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        qCInfo(lcMain) << "stopping";
        app.quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

std::optional<QSslConfiguration> loadTls(const QString &certFile, const QString &keyFile, QString &error) {
    QFile cf(certFile);
    if (!cf.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the certificate %1: %2").arg(certFile, cf.errorString());
        return std::nullopt;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(cf.readAll(), QSsl::Pem);
    if (chain.isEmpty()) {
        error = QStringLiteral("%1 holds no PEM certificate").arg(certFile);
        return std::nullopt;
    }
    QFile kf(keyFile);
    if (!kf.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the key %1: %2").arg(keyFile, kf.errorString());
        return std::nullopt;
    }
    const QByteArray pem = kf.readAll();
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull()) key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull()) {
        error = QStringLiteral("%1 holds no unencrypted PEM RSA or EC key").arg(keyFile);
        return std::nullopt;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients are not asked for certificates
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    return tls;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrovane-sync"));
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-ddTHH:mm:ss.zzz} %{if-warning}warning: %{endif}"
                                      "%{if-critical}error: %{endif}%{message}"));

    kvsync::Options options;
    QString error;
    bool help = false;
    if (!kvsync::parseOptions(QCoreApplication::arguments(), options, error, help)) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    if (options.verbose) QLoggingCategory::setFilterRules(QStringLiteral("kv.sync.*.debug=true"));
    if (!kvsync::secrets::init()) {
        qCCritical(lcMain) << "libsodium could not start";
        return 1;
    }

    std::optional<QSslConfiguration> tls;
    if (!options.certFile.isEmpty()) {
        tls = loadTls(options.certFile, options.keyFile, error);
        if (!tls) {
            qCCritical(lcMain).noquote() << error;
            return 1;
        }
    }

    try {
        kvsync::Store(options.storage).migrate();
    } catch (const kvsync::StoreError &e) {
        qCCritical(lcMain).noquote() << options.storage.describe() + QStringLiteral(": ") + QString::fromStdString(e.what());
        return 1;
    }

    kvsync::SyncApi api(options);
    kvsync::HttpLimits limits;
    limits.maxBody = options.maxBody;
    limits.trustedProxies = options.trustedProxies;
    kvsync::HttpServer http(limits, [&api](kvsync::HttpRequest r) { return api.handle(std::move(r)); });
    if (!http.listen(options.address, options.port, tls, error)) {
        qCCritical(lcMain).noquote() << "Cannot listen on" << options.address.toString() + QLatin1Char(':') +
                                                                  QString::number(options.port) + QStringLiteral(": ") + error;
        return 1;
    }
    quitOnSignals(app);

    const QString host = options.address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + options.address.toString() + QLatin1Char(']')
                             : options.address.toString();
    const QString url = QStringLiteral("%1://%2:%3").arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host)
                            .arg(http.port());
    // Read by scripts and tests that start the server on port 0.
    std::printf("kestrovane-sync listening on %s\n", qPrintable(url));
    std::fflush(stdout);
    qCInfo(lcMain).noquote() << "storage:" << options.storage.describe() << "- registration:"
                             << kvsync::registrationName(options.registration);

    const int rc = QCoreApplication::exec();
    http.stop();
    api.shutdown();
    return rc;
}
