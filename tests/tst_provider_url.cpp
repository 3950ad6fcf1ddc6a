// Provider links, friendly errors and redaction.
#include "net/http_client.h"
#include "../fuzz/provider_target.h"
#include "net/provider_url.h"
#include "support/fuzz_corpus.h"

#include <QtTest>

using namespace kv;

class TestProviderUrl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void providerLinks_data() {
        QTest::addColumn<QString>("link");
        // Each expected value joins server, user and password with '|'. An empty value means
        // parseProviderLink must return nothing.
        QTest::addColumn<QString>("expected"); // server|user|pass, or empty for none
        // With no scheme, http is assumed and the port is kept.
        QTest::newRow("no scheme, port") << "tv.example.com:8080/get.php?username=ann&password=s3cret&type=m3u_plus"
                                         << "http://tv.example.com:8080|ann|s3cret";
        QTest::newRow("no port") << "tv.example.com/get.php?username=ann&password=s3cret" << "http://tv.example.com|ann|s3cret";
        // Surrounding spaces are trimmed and the scheme and host are lower-cased. Query order does
        // not matter, '+' decodes to a space and %2F decodes to '/'.
        QTest::newRow("https upper-case host") << "  HTTPS://TV.Example.COM/get.php?password=p%2Fq&username=a+b  "
                                               << "https://tv.example.com|a b|p/q";
        QTest::newRow("empty password") << "http://h/get.php?username=ann&password=" << "";
        QTest::newRow("no user") << "http://h/get.php?password=x" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("no host") << "http:///get.php?username=a&password=b" << "";
    }
    void providerLinks() {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        const auto login = parseProviderLink(link);
        // An absent result maps to an empty QString, so the rows that must be rejected compare
        // equal to their empty expected value.
        QCOMPARE(login ? login->server + u'|' + login->username + u'|' + login->password : QString(), expected);
    }

    void friendlyErrors_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sentence");
        // Quoted hosts are carried into the look-up sentence.
        QTest::newRow("look-up") << "Exception: Failed host lookup: 'tv.example.com'"
                                 << "Couldn't look up 'tv.example.com'. Check the address and your internet connection.";
        QTest::newRow("unreachable with address")
            << "SocketException: No route to host (OS Error: No route to host, errno = 65), address = 10.0.0.9, port = 80"
            << "This device can't reach '10.0.0.9'. Check that you are online and that a VPN, firewall or content "
               "filter isn't blocking Kestrovane, then try again.";
        // errno 101 alone still counts as unreachable. With no address in the text, the sentence
        // says "the server".
        QTest::newRow("unreachable linux errno without address")
            << "SocketException: (OS Error: errno = 101)"
            << "This device can't reach the server. Check that you are online and that a VPN, firewall or content "
               "filter isn't blocking Kestrovane, then try again.";
        // "errno = 1010" is not taken as a match because the number must end at a boundary, so the
        // text comes back unchanged.
        QTest::newRow("errno needs a boundary") << "errno = 1010 somewhere" << "errno = 1010 somewhere";
        QTest::newRow("refused") << "Connection refused (address = 127.0.0.1, port = 9)"
                                 << "The server didn't answer. Check the address, port and your connection.";
        QTest::newRow("timeout") << "TimeoutException after 0:00:30.000000: Future not completed"
                                 << "The server didn't answer. Check the address, port and your connection.";
        // Unknown errors lose their "Exception: " prefix, keep the rest of the text, and have user
        // name and password values masked.
        QTest::newRow("other keeps text, masks secrets")
            << "Exception: HTTP 401 for http://h/player_api.php?username=ann&password=s3cret"
            << "HTTP 401 for http://h/player_api.php?username=***&password=***";
    }
    void friendlyErrors() {
        QFETCH(QString, error);
        QFETCH(QString, sentence);
        QCOMPARE(friendlyError(error), sentence);
    }

    // Our client's failures are told by their kind, whatever their text says.
    void friendlyHttpErrors_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        const QString noAnswer =
            QStringLiteral("The server didn't answer. Check the address, port and your connection.");
        QTest::newRow("look-up")
            << int(HttpError::Kind::Lookup) << "Failed host lookup: 'tv.example.com'"
            << "Couldn't look up 'tv.example.com'. Check the address and your internet connection.";
        QTest::newRow("unreachable")
            << int(HttpError::Kind::Unreachable)
            << "No route to host (OS Error: x, errno = 113), address = 10.0.0.9, port = 80"
            << "This device can't reach '10.0.0.9'. Check that you are online and that a VPN, "
               "firewall or content filter isn't blocking Kestrovane, then try again.";
        QTest::newRow("refused") << int(HttpError::Kind::Refused)
                                 << "Connection refused (address = 1.2.3.4, port = 9)" << noAnswer;
        QTest::newRow("no data in time")
            << int(HttpError::Kind::Timeout) << "no data from tv.example.com" << noAnswer;
        // Texts that would match a pattern do not decide for another kind.
        QTest::newRow("closed, not timed out")
            << int(HttpError::Kind::Other) << "Network error talking to h: Connection timed out after TLS"
            << "Network error talking to h: Connection timed out after TLS";
        // TooLarge has no sentence of its own; it keeps its text, with secrets masked.
        QTest::newRow("too large keeps its text, masks secrets")
            << int(HttpError::Kind::TooLarge) << "The download is larger than 5 MB. username=ann"
            << "The download is larger than 5 MB. username=***";
    }
    void friendlyHttpErrors() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        QCOMPARE(friendlyError(HttpError(HttpError::Kind(kind), text)), sentence);
    }

    void playerErrors_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("suggest");
        // Only the start of the sentence is compared, since player sentences run on past it.
        QTest::addColumn<QString>("start");
        QTest::newRow("dns with host") << "Failed to resolve hostname cdn.example.net: whatever" << false
                                       << "This network can't look up 'cdn.example.net'. The catalog loaded";
        QTest::newRow("dns without host") << "Name or service not known" << false
                                          << "This network can't look up the video server. The catalog loaded";
        QTest::newRow("failed to open") << "Failed to open http://x/" << false << "Failed to open http://x/";
        QTest::newRow("http 503") << "HTTP error 503 Service Unavailable" << false << "HTTP error 503";
        QTest::newRow("decoder") << "Could not initialize video chain" << true << "Could not initialize video chain";
    }
    void playerErrors() {
        QFETCH(QString, error);
        QFETCH(bool, suggest);
        QFETCH(QString, start);
        const auto r = friendlyPlayerError(error);
        QCOMPARE(r.suggestDecoder, suggest);
        QVERIFY2(r.text.startsWith(start), qPrintable(r.text));
        // Sentences for DNS failures must end with "one.one.one.one.". This is checked only for
        // rows that start with "This network".
        if (!suggest && start.startsWith(u"This network")) QVERIFY(r.text.endsWith(u"one.one.one.one."));
    }

    // redactUrls keeps the scheme (in its own case), the host and the port, and replaces user
    // info, path and query with "/…". A scheme must start at a word boundary. A URL with no path
    // still gets "/…", and the closing parenthesis or quote after it is kept.
    void redaction_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("urls");
        QTest::newRow("user info, path, query") << "open http://ann:pw@tv.example.com:8080/live/ann/pw/1.ts?token=x done"
                                                << "open http://tv.example.com:8080/\u2026 done";
        QTest::newRow("several schemes") << "a RTMP://h/app b (https://x.test/p?q) c"
                                         << "a RTMP://h/\u2026 b (https://x.test/\u2026) c";
        QTest::newRow("not at a word boundary") << "xhttp://h/p" << "xhttp://h/p";
        QTest::newRow("no path") << "\"udp://239.0.0.1:1234\"" << "\"udp://239.0.0.1:1234/\u2026\"";
    }
    void redaction() {
        QFETCH(QString, text);
        QFETCH(QString, urls);
        QCOMPARE(redactUrls(text), urls);
    }

    // Key names match regardless of case and keep their case. Each value is masked up to the
    // apostrophe, so "'w x" survives.
    void secrets() {
        QCOMPARE(redactSecrets(QStringLiteral("a?Username=ann&PASSWORD=p'w x")), QStringLiteral("a?Username=***&PASSWORD=***'w x"));
    }

    // Every seed of the fuzz target (deep nesting, huge numbers, CR-only lines...) and every input
    // that once broke it goes through the same entry point again.
    void fuzzCorpus() { QVERIFY(kv::test::replayFuzzCorpus(QStringLiteral("provider"), kvFuzzProvider) > 0); }
};

QTEST_GUILESS_MAIN(TestProviderUrl)
#include "tst_provider_url.moc"
