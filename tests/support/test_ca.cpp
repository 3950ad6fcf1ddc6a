/*
 * Builds throw-away certificate authorities with the openssl command line in a temporary folder.
 * The constructor makes a self-signed CA key and certificate; issue makes a server key and
 * request, then signs it with that CA using an extensions file; standard issues one certificate on
 * first use and keeps it. shared and foreign are two separate CAs, each with its own key. Any
 * openssl failure stops the test process.
 */
#include "support/test_ca.h"

#include <QFile>
#include <QProcess>
#include <QtGlobal>

namespace kv::test {

namespace {

// Runs in `dir` so relative file names land in the CA's folder; merged output puts both streams in
// the failure message; each call is allowed 60 s.
void run(const QString &dir, const QStringList &args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("openssl %s failed: %s", qPrintable(args.join(u' ')), p.readAll().constData());
}

} // namespace

TestCa &TestCa::shared() {
    // Created on first use and kept until the process exits.
    static TestCa ca;
    return ca;
}

TestCa &TestCa::foreign() {
    // A second instance of the same type, so its key and certificate differ from those of
    // shared().
    static TestCa ca;
    return ca;
}

TestCa::TestCa() {
    if (!m_dir.isValid()) qFatal("no temporary folder for the test CA");
    const QString d = m_dir.path();
    // A P-256 key with no passphrase (-nodes), so the later openssl calls run without prompting;
    // valid for 3 days and marked as a CA.
    run(d, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
            QStringLiteral("-days"), QStringLiteral("3"), QStringLiteral("-subj"), QStringLiteral("/CN=Kestrovane Test CA"),
            QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

TestCertificate TestCa::issue(const QStringList &dnsNames) {
    const QString d = m_dir.path();
    // m_serial keeps each issued certificate's files apart within this CA: the second call writes
    // server2.* with serial 1002.
    const QString base = QStringLiteral("server%1").arg(++m_serial);
    // localhost always comes first and so becomes the CN; repeated names are dropped: {"api.test",
    // "localhost"} gives localhost, api.test.
    QStringList names{QStringLiteral("localhost")};
    for (const QString &n : dnsNames)
        if (!names.contains(n)) names << n;
    QStringList san;
    for (const QString &n : names) san << QStringLiteral("DNS:") + n;
    san << QStringLiteral("IP:127.0.0.1") << QStringLiteral("IP:::1");
    {
        // The enclosing scope closes the file, so its text is written before openssl reads it.
        QFile ext(m_dir.filePath(base + QStringLiteral(".ext")));
        if (!ext.open(QIODevice::WriteOnly)) qFatal("cannot write the certificate extensions");
        ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\nsubjectAltName=" +
                  san.join(u',').toUtf8() + "\n");
    }
    run(d, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            base + QStringLiteral(".key"), QStringLiteral("-out"), base + QStringLiteral(".csr"), QStringLiteral("-subj"),
            QStringLiteral("/CN=") + names.first()});
    // The CA signs the request and adds the extensions from the .ext file, including the subject
    // names.
    run(d, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), base + QStringLiteral(".csr"),
            QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
            QStringLiteral("-set_serial"), QString::number(1000 + m_serial), QStringLiteral("-days"), QStringLiteral("3"),
            QStringLiteral("-out"), base + QStringLiteral(".pem"), QStringLiteral("-extfile"), base + QStringLiteral(".ext")});
    // Paths point into the CA's temporary folder, so the files exist only as long as this TestCa
    // does.
    return TestCertificate{m_dir.filePath(base + QStringLiteral(".pem")), m_dir.filePath(base + QStringLiteral(".key")), names};
}

const TestCertificate &TestCa::standard() {
    // Issued once on the first call, then the same certificate is returned; it covers six test
    // names plus localhost.
    if (!m_standard)
        m_standard = std::make_unique<TestCertificate>(
            issue({QStringLiteral("v4.test"), QStringLiteral("v6.test"), QStringLiteral("dual.test"), QStringLiteral("multi.test"),
                   QStringLiteral("api.test"), QStringLiteral("cdn.test")}));
    return *m_standard;
}

} // namespace kv::test
