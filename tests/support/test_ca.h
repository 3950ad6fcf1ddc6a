#pragma once
// A certificate authority made at test time with the `openssl` command, and server certificates
// signed by it. Tests trust the authority with HttpClient::addTrustedCaFile(ca.caFile()).
//
//   auto &ca = kv::test::TestCa::shared();            // one per test process, made on first use
//   auto cert = ca.issue({"localhost", "api.test"});  // names; "127.0.0.1" and "::1" always included
//   server.enableTls(cert);
//   client.addTrustedCaFile(ca.caFile());
//
// A certificate for names the client does not fetch (or from another authority, see `foreign`)
// makes the TLS check fail, as a real mismatch would.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kv::test {

struct TestCertificate {
    QString certFile; // PEM
    QString keyFile;  // PEM, unencrypted
    QStringList names;
};

class TestCa {
public:
    // The process-wide authority (made once; aborts the test run with a message if openssl fails).
    static TestCa &shared();
    // A separate authority that nobody trusts.
    static TestCa &foreign();

    TestCa();
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    // A server certificate for the given DNS names plus localhost, 127.0.0.1 and ::1.
    TestCertificate issue(const QStringList &dnsNames = {});
    // The certificate every HTTPS LoopbackServer uses unless told otherwise: localhost and the
    // test host names "v4.test", "v6.test", "dual.test", "multi.test", "api.test", "cdn.test".
    const TestCertificate &standard();

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    std::unique_ptr<TestCertificate> m_standard;
};

} // namespace kv::test
