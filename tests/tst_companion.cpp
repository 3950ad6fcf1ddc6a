// Companion address rules and the time-of-day format.
#include "picks/companion.h"
#include "util/time_format.h"

#include <QtTest>

using namespace kv;

class TestCompanion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected results show the rules: a blank setting (including tabs and no-break spaces)
    // gives the default, surrounding blanks are trimmed, and an address without a scheme gets
    // https. https is kept as written with its port and path. http is accepted only for localhost
    // and 127.0.0.1. Any other scheme, a missing host or an unparseable host is refused, shown
    // here as an empty expected address.
    void address_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::newRow("empty gives the default") << "" << QString::fromLatin1(kPellixDefaultUrl);
        QTest::newRow("blank gives the default") << " \t\u00A0" << QString::fromLatin1(kPellixDefaultUrl);
        QTest::newRow("host without scheme") << "  pellix.example.org/app "
                                             << "https://pellix.example.org/app";
        QTest::newRow("https kept") << "https://a.example:8443/x"
                                    << "https://a.example:8443/x";
        QTest::newRow("http elsewhere refused") << "http://pellix.example.org"
                                                << "";
        QTest::newRow("http localhost with port") << "http://localhost:8080/"
                                                  << "http://localhost:8080/";
        QTest::newRow("http loopback address") << "http://127.0.0.1:3000"
                                               << "http://127.0.0.1:3000";
        QTest::newRow("other scheme refused") << "ftp://files.example.org"
                                              << "";
        QTest::newRow("javascript refused") << "javascript://alert(1)"
                                            << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("not an address") << "https://exa mple.org"
                                        << "";
    }
    void address() {
        QFETCH(QString, setting);
        QFETCH(QString, address);
        const auto url = pellixAddress(setting);
        // A refused setting gives no URL, compared as an empty string.
        QCOMPARE(url ? url->toString() : QString(), address);
        // With these two flags (true, false) the tab's visibility follows exactly whether the
        // address is accepted.
        QCOMPARE(pellixTabVisible(setting, true, false), !address.isEmpty());
    }

    // An empty setting resolves to the default address, so the outcome depends only on the flags:
    // visible with (true, false), hidden when the first flag is false or the second is true.
    void tabVisibility() {
        QVERIFY(pellixTabVisible(QString(), true, false));
        QVERIFY(!pellixTabVisible(QString(), false, false));
        QVERIFY(!pellixTabVisible(QString(), true, true));
    }

    // A link counts as the companion's own page when scheme, host and effective port match:
    // explicit :443 equals https's default, but bare http localhost means port 80, not 8080. Host
    // letters are compared without case. data:, about:blank and blob: links count as own, while
    // file: links and other schemes on the same host and port do not.
    void ownPage_data() {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("own");
        QTest::newRow("same host, default port") << "https://pellix.example.org"
                                                 << "https://pellix.example.org:443/a" << true;
        QTest::newRow("same host, other port") << "https://pellix.example.org"
                                               << "https://pellix.example.org:8443/" << false;
        QTest::newRow("other host") << "https://pellix.example.org"
                                    << "https://www.example.org/" << false;
        QTest::newRow("data link") << "https://pellix.example.org"
                                   << "data:text/html,hi" << true;
        QTest::newRow("about blank") << "https://pellix.example.org"
                                     << "about:blank" << true;
        QTest::newRow("blob") << "https://pellix.example.org"
                              << "blob:https://x/1" << true;
        QTest::newRow("localhost with port") << "http://localhost:8080"
                                             << "http://localhost:8080/p" << true;
        QTest::newRow("localhost default port") << "http://localhost:8080"
                                                << "http://localhost/p" << false;
        QTest::newRow("file link") << "https://pellix.example.org"
                                   << "file:///etc/passwd" << false;
        QTest::newRow("other scheme on the same host and port") << "https://pellix.example.org"
                                                                << "ftp://pellix.example.org:443/" << false;
        QTest::newRow("host letters in another case") << "https://pellix.example.org"
                                                      << "https://PELLIX.Example.org/a" << true;
    }
    void ownPage() {
        QFETCH(QString, companion);
        QFETCH(QString, link);
        QFETCH(bool, own);
        QCOMPARE(pellixOwnPage(QUrl(companion), QUrl(link)), own);
    }

    // The 24-hour form pads hours to two digits. The 12-hour form does not pad, shows hour 0 as 12
    // AM and hour 12 as PM.
    void timeFormat_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("h24");
        QTest::addColumn<QString>("h12");
        QTest::newRow("00:05") << QTime(0, 5) << "00:05"
                               << "12:05 AM";
        QTest::newRow("09:07") << QTime(9, 7) << "09:07"
                               << "9:07 AM";
        QTest::newRow("11:59") << QTime(11, 59) << "11:59"
                               << "11:59 AM";
        QTest::newRow("12:30") << QTime(12, 30) << "12:30"
                               << "12:30 PM";
        QTest::newRow("23:00") << QTime(23, 0) << "23:00"
                               << "11:00 PM";
    }
    void timeFormat() {
        QFETCH(QTime, time);
        QFETCH(QString, h24);
        QFETCH(QString, h12);
        // The date is fixed so the instant is the same on every run. The last check feeds the same
        // instant as milliseconds since the epoch and expects the same text.
        const QDateTime t(QDate(2024, 5, 4), time); // local time
        QCOMPARE(fmtTime(t, true), h24);
        QCOMPARE(fmtTime(t, false), h12);
        QCOMPARE(fmtTime(t.toMSecsSinceEpoch(), true), h24);
    }

    void timeFormatIsLocal() {
        // Tests run in UTC; an instant given in another zone is shown in local time.
        const QDateTime t(QDate(2024, 5, 4), QTime(20, 15), Qt::OffsetFromUTC, 2 * 3600);
        // 20:15 at a +2 hour offset is 18:15 UTC.
        QCOMPARE(fmtTime(t, true), QStringLiteral("18:15"));
    }
};

QTEST_GUILESS_MAIN(TestCompanion)
#include "tst_companion.moc"
