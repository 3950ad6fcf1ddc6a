// The search for Cast devices: the multicast DNS reader on a device's answer as it comes over the
// network (compressed names, TXT strings, records of no interest), answers spread over several
// packets, hostile packets (loops, forward pointers, lengths past the end, overlong names), the
// display names, the query's bytes, and the whole search against a responder on loopback.
#include "cast/cast_discovery.h"
#include "cast/mdns.h"
#include "util/wait.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

using namespace kv;

namespace {

// A Chromecast Ultra's answer to a `_googlecast._tcp.local` PTR query: the PTR answer, then TXT,
// SRV and A records (and an AAAA and an NSEC the search has no use for) as additionals, every
// later name compressed against the earlier ones.
const QByteArray kAnswer = QByteArray::fromHex(
    "0000840000000001000000050b5f676f6f676c6563617374045f746370056c6f63616c00000c0001000000780018154368726f6d6563"
    "6173742d556c7472612d34633161c00cc02e0010800100001194007a0f69643d3463316139663065326237640763643d313233340372"
    "6d3d0576653d3035136d643d4368726f6d656361737420556c7472611269633d2f73657475702f69636f6e2e706e670e666e3d4c6976"
    "696e6720526f6f6d0963613d3230313232310473743d300962733d464138464341046e663d310372733dc02e0021800100000078002d"
    "000000001f492434633161396630652d326237642d386531662d616134342d316432623363346435653666c01dc0de00018001000000"
    "780004c0a8012ac0de001c8001000000780010000102030405060708090a0b0c0d0e0fc0de002f8001000000780002c00c");

// One DNS label: a length byte, then the text; the texts used here are short enough for one byte.
QByteArray label(const QByteArray &text) { return char(text.size()) + text; }
// A full name: its labels, then the zero byte that ends it, with no compression.
QByteArray name(const QList<QByteArray> &labels) {
    QByteArray out;
    for (const QByteArray &l : labels)
        out += label(l);
    return out + '\0';
}
// DNS fields are big-endian on the wire.
QByteArray u16(quint16 v) {
    QByteArray out(2, '\0');
    qToBigEndian(v, out.data());
    return out;
}
// The 12-byte header: id, flags, question count 0, answer count, authority count 0, additional
// count. The default flags mark a response; passing 0x0000 makes a query.
QByteArray header(quint16 answers, quint16 additionals = 0, quint16 flags = 0x8400) {
    return u16(0) + u16(flags) + u16(0) + u16(answers) + u16(0) + u16(additionals);
}
// A resource record: owner name, type, class 1, a fixed four-byte TTL, the data length and the
// data.
QByteArray record(const QByteArray &owner, DnsType type, const QByteArray &data) {
    return owner + u16(quint16(type)) + u16(1) + QByteArray("\x00\x00\x00\x78", 4) + u16(quint16(data.size())) + data;
}
const QByteArray kService = name({"_googlecast", "_tcp", "local"});
QByteArray instance(const QByteArray &id) { return name({id, "_googlecast", "_tcp", "local"}); }
// SRV data: priority and weight 0, then the port and the target host name.
QByteArray srv(quint16 port, const QByteArray &host) { return u16(0) + u16(0) + u16(port) + host; }
// TXT data: each string after its length byte, with no terminator.
QByteArray txt(const QList<QByteArray> &strings) {
    QByteArray out;
    for (const QByteArray &s : strings)
        out += label(s);
    return out;
}

} // namespace

class TstMdns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsADeviceAnswer() {
        const DnsPacket packet = parseDnsPacket(kAnswer);
        QVERIFY2(packet.error.isEmpty(), qPrintable(packet.error));
        QVERIFY(packet.response);
        // Six records, the AAAA and NSEC included: the reader keeps them even though the search
        // has no use for them.
        QCOMPARE(packet.records.size(), 6);
        const DnsRecord &ptr = packet.records[0];
        QCOMPARE(ptr.type, quint16(DnsType::PTR));
        QCOMPARE(ptr.name, QStringLiteral("_googlecast._tcp.local"));
        QCOMPARE(ptr.target, QStringLiteral("Chromecast-Ultra-4c1a._googlecast._tcp.local"));
        const DnsRecord &text = packet.records[1];
        QCOMPARE(text.type, quint16(DnsType::TXT));
        // The TXT owner is in lower case while the PTR target is not; the collector below still
        // joins them into one device, so it compares names without regard to case.
        QCOMPARE(text.name, QStringLiteral("chromecast-ultra-4c1a._googlecast._tcp.local"));
        QCOMPARE(text.texts.size(), 12);
        QCOMPARE(text.texts[6], QStringLiteral("fn=Living Room"));
        // An empty value after '=' is kept as the string "rm=".
        QCOMPARE(text.texts[2], QStringLiteral("rm="));
        const DnsRecord &service = packet.records[2];
        QCOMPARE(service.port, quint16(8009));
        QCOMPARE(service.target, QStringLiteral("4c1a9f0e-2b7d-8e1f-aa44-1d2b3c4d5e6f.local"));
        QCOMPARE(packet.records[3].address, QStringLiteral("192.168.1.42"));
        QCOMPARE(packet.records[3].name, QStringLiteral("4c1a9f0e-2b7d-8e1f-aa44-1d2b3c4d5e6f.local"));

        CastServiceCollector collector;
        collector.addPacket(kAnswer);
        const QList<CastDevice> devices = collector.devices();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices[0].serviceName, QStringLiteral("Chromecast-Ultra-4c1a"));
        // With both a model (md) and a friendly name (fn), the shown name is model, a dash, then
        // name.
        QCOMPARE(devices[0].name, QStringLiteral("Chromecast Ultra - Living Room"));
        QCOMPARE(devices[0].address, QStringLiteral("192.168.1.42"));
        QCOMPARE(devices[0].port, quint16(8009));
        // Nothing is missing because this one answer already holds every record the device needs.
        QVERIFY(collector.missing().isEmpty());
        // The same answer again (devices answer every query) gives the device once.
        collector.addPacket(kAnswer);
        QCOMPARE(collector.devices().size(), 1);
    }

    void answersSpreadOverPackets() {
        CastServiceCollector collector;
        // Two devices announced; the second's records come later, the first has no text record.
        collector.addPacket(header(2) + record(kService, DnsType::PTR, instance("TV-a")) +
                            record(kService, DnsType::PTR, instance("TV-b")));
        // PTR records alone give no device yet: each instance still lacks its SRV and TXT.
        QCOMPARE(collector.devices().size(), 0);
        const auto missing = collector.missing();
        QCOMPARE(missing.size(), 4); // SRV and TXT of each
        QCOMPARE(missing[0].first, QStringLiteral("TV-a._googlecast._tcp.local"));
        QCOMPARE(missing[0].second, DnsType::SRV);
        collector.addPacket(header(0, 3) + record(instance("TV-b"), DnsType::SRV, srv(8009, name({"host-b", "local"}))) +
                            record(instance("TV-b"), DnsType::TXT, txt({"fn=Bedroom", "md=Chromecast"})) +
                            record(name({"host-b", "local"}), DnsType::A, QByteArray("\x0a\x00\x00\x07", 4)));
        // TV-a's SRV names HOST-A while its A record is owned by host-a; the device still gets the
        // address, so host names also match in any case.
        collector.addPacket(header(0, 2) + record(instance("TV-a"), DnsType::SRV, srv(8010, name({"HOST-A", "local"}))) +
                            record(name({"host-a", "local"}), DnsType::A, QByteArray("\x0a\x00\x00\x05", 4)));
        // TV-a never gets a TXT record yet is listed, so a device does not need one.
        const QList<CastDevice> devices = collector.devices();
        QCOMPARE(devices.size(), 2);
        // In the order first seen; without a text record the service name is shown.
        QCOMPARE(devices[0].name, QStringLiteral("TV-a"));
        QCOMPARE(devices[0].address, QStringLiteral("10.0.0.5"));
        QCOMPARE(devices[0].port, quint16(8010));
        QCOMPARE(devices[1].name, QStringLiteral("Chromecast - Bedroom"));
        // A query (not a response) and other services count for nothing.
        CastServiceCollector other;
        other.addPacket(header(1, 0, 0x0000) + record(kService, DnsType::PTR, instance("Q")));
        other.addPacket(header(1) + record(name({"_airplay", "_tcp", "local"}), DnsType::PTR,
                                           name({"Mac", "_airplay", "_tcp", "local"})));
        // Neither the query nor the other service's answer starts tracking an instance, so nothing
        // is asked for later.
        QVERIFY(other.missing().isEmpty());
    }

    void displayNames_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("model and name") << QStringList{"md=Chromecast", "fn=Den"} << "Chromecast - Den";
        QTest::newRow("name only") << QStringList{"fn=Den"} << "Den";
        QTest::newRow("model only") << QStringList{"md=Google Nest Hub"} << "Google Nest Hub";
        // Without fn or md the service name Chromecast-1 is shown.
        QTest::newRow("neither") << QStringList{"id=1"} << "Chromecast-1";
        // Values that are empty or only blanks count as absent.
        QTest::newRow("blank values") << QStringList{"md= ", "fn="} << "Chromecast-1";
        // Keys match in any case, and only the first '=' separates key from value.
        QTest::newRow("keys in capitals, = in the value") << QStringList{"FN=A=B"} << "A=B";
    }
    void displayNames() {
        QFETCH(QStringList, texts);
        QFETCH(QString, shown);
        QList<QByteArray> strings;
        for (const QString &t : texts)
            strings << t.toUtf8();
        CastServiceCollector collector;
        // Every row gets a complete device (PTR, SRV, TXT and A), so only the TXT strings change
        // what is shown.
        collector.addPacket(header(1, 3) + record(kService, DnsType::PTR, instance("Chromecast-1")) +
                            record(instance("Chromecast-1"), DnsType::SRV, srv(8009, name({"h", "local"}))) +
                            record(instance("Chromecast-1"), DnsType::TXT, txt(strings)) +
                            record(name({"h", "local"}), DnsType::A, QByteArray("\x01\x02\x03\x04", 4)));
        // value(0) gives a default device if none was built, so a missing device fails the
        // comparison instead of indexing past the end.
        QCOMPARE(collector.devices().value(0).name, shown);
    }

    // Packets a hostile or broken host may send: the reader stops at the fault, keeps the records
    // before it, and never loops or reads outside the packet.
    void hostilePackets_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("records");
        const QByteArray ptr = record(kService, DnsType::PTR, instance("TV"));
        // Three bytes, less than the 12-byte header.
        QTest::newRow("header cut off") << QByteArray("\x00\x00\x84", 3) << 0;
        // 40 answers announced, one present: the reader keeps that record and still reports an
        // error.
        QTest::newRow("more records announced than sent") << header(40) + ptr << 1;
        // The header is 12 bytes, so the pointer at offset 12 (0x0c) points at itself.
        QTest::newRow("pointer to itself") << header(1) + QByteArray("\xc0\x0c", 2) + u16(12) + u16(1) << 0;
        // A pointer to offset 32 (0x20), after the pointer's own position.
        QTest::newRow("forward pointer") << header(1) + QByteArray("\xc0\x20", 2) + QByteArray(40, '\0') << 0;
        // The label abc at offset 12 is followed by a pointer back to offset 12, a loop that
        // passes through a label.
        QTest::newRow("label and pointer in a ring") << header(1) + QByteArray("\x03" "abc\xc0\x0c", 6) << 0;
        QTest::newRow("pointer cut off") << header(1) + QByteArray("\xc0", 1) << 0;
        // Length 63 with only three bytes after it.
        QTest::newRow("label past the end") << header(1) + QByteArray("\x3f" "abc", 4) << 0;
        // The top two bits, 10, mark neither a plain label nor a pointer.
        QTest::newRow("reserved label kind") << header(1) + QByteArray("\x80\x01", 2) << 0;
        QByteArray longName;
        for (int i = 0; i < 5; ++i)
            longName += label(QByteArray(60, 'a'));
        // Five labels of 60 letters take 5 × 61 = 305 bytes, more than the 255 a name may have.
        QTest::newRow("name over 255 bytes") << header(1) + longName + '\0' + u16(1) + u16(1) << 0;
        // Type 12, class 1, a TTL, then a data length of 200 with no data behind it.
        QTest::newRow("record data past the end") << header(1) + kService + u16(12) + u16(1) + QByteArray(4, '\0') + u16(200) << 0;
        // The length byte claims 9 bytes while the record holds only 5 after it; the trailing z
        // bytes lie outside the record.
        QTest::newRow("TXT string past its record")
            << header(1) + record(instance("TV"), DnsType::TXT, QByteArray("\x09" "fn=ab", 6)) + QByteArray(8, 'z') << 0;
        // An A record must hold exactly four bytes.
        QTest::newRow("address of five bytes") << header(1) + record(name({"h", "local"}), DnsType::A, QByteArray(5, '\1')) << 0;
        // Four bytes of SRV data hold priority and weight only, with no port or target; the zero
        // bytes after them lie outside the record.
        QTest::newRow("SRV cut inside its record")
            << header(1) + record(instance("TV"), DnsType::SRV, u16(0) + u16(0)) + QByteArray(20, '\0') << 0;
        // Data length 2, while the PTR target written after it is much longer.
        QTest::newRow("PTR name longer than its record")
            << header(1) + kService + u16(12) + u16(1) + QByteArray(4, '\0') + u16(2) + instance("TV") << 0;
    }
    void hostilePackets() {
        QFETCH(QByteArray, packet);
        QFETCH(int, records);
        const DnsPacket parsed = parseDnsPacket(packet);
        // Every row must report an error, and the collector must build no device from it.
        QVERIFY(!parsed.error.isEmpty());
        QCOMPARE(parsed.records.size(), records);
        CastServiceCollector collector;
        collector.addPacket(packet);
        QCOMPARE(collector.devices().size(), 0);
    }

    void cutAnywhereTheAnswerNeverBreaks() {
        // Every prefix of the real answer: no crash, never more than the whole gives.
        for (int n = 0; n < kAnswer.size(); ++n) {
            // Each prefix from empty up to one byte short of the whole answer.
            const DnsPacket parsed = parseDnsPacket(kAnswer.left(n));
            QVERIFY(!parsed.error.isEmpty());
            QVERIFY(parsed.records.size() < 6);
        }
    }

    void queryBytes() {
        const QByteArray query = buildDnsQuery({{QStringLiteral("_googlecast._tcp.local"), DnsType::PTR}});
        // Id and flags 0, one question and no records, then the service name, type 12 (PTR) and
        // class 0x8001.
        QCOMPARE(query, header(0, 0, 0).left(4) + u16(1) + u16(0) + u16(0) + u16(0) + kService + u16(12) + u16(0x8001));
        const DnsPacket parsed = parseDnsPacket(query);
        QVERIFY(parsed.error.isEmpty());
        // Flags 0 mark the packet as a query.
        QVERIFY(!parsed.response);
    }

    // The whole search against a responder on loopback: the first answer names the service and its
    // text only, the search asks again for what is missing, the second answer completes it.
    void searchOnLoopback() {
        QUdpSocket responder;
        QVERIFY(responder.bind(QHostAddress::LocalHost, 0));
        QList<QByteArray> queries;
        // Each datagram is logged and answered to its sender's address and port.
        connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
            while (responder.hasPendingDatagrams()) {
                const QNetworkDatagram d = responder.receiveDatagram();
                queries << d.data();
                QByteArray reply;
                // Matches a question whose type word 0x21 is followed by the class word 0x8001
                // seen in queryBytes, which only the follow-up for the SRV left missing by the
                // first reply contains; any other query gets the PTR and TXT answer.
                if (d.data().contains(QByteArray("\x00\x21\x80\x01", 4)))
                    reply = header(0, 2) + record(instance("TV-x"), DnsType::SRV, srv(8009, name({"tv-x", "local"}))) +
                            record(name({"tv-x", "local"}), DnsType::A, QByteArray("\x7f\x00\x00\x01", 4));
                else
                    reply = header(1, 1) + record(kService, DnsType::PTR, instance("TV-x")) +
                            record(instance("TV-x"), DnsType::TXT, txt({"fn=Loopback TV"}));
                responder.writeDatagram(reply, d.senderAddress(), d.senderPort());
            }
        });
        MdnsBrowseOptions options;
        options.target = QHostAddress::LocalHost;
        // Queries go to the responder's own loopback port.
        options.port = responder.localPort();
        // The search runs 900 ms and repeats every 200 ms, which leaves room for the follow-up
        // query and its reply.
        options.durationMs = 900;
        options.repeatMs = 200;
        const QList<CastDevice> devices = waitTask(browseCastDevices(options));
        QCOMPARE(devices.size(), 1);
        // Only fn is present, so it is shown alone.
        QCOMPARE(devices[0].name, QStringLiteral("Loopback TV"));
        QCOMPARE(devices[0].address, QStringLiteral("127.0.0.1"));
        QCOMPARE(devices[0].port, quint16(8009));
        // At least the first query and one follow-up.
        QVERIFY(queries.size() >= 2);
        // The first query is exactly the bytes buildDnsQuery gives for the PTR question.
        QCOMPARE(queries[0], buildDnsQuery({{QStringLiteral("_googlecast._tcp.local"), DnsType::PTR}}));
    }
};

QTEST_GUILESS_MAIN(TstMdns)
#include "tst_mdns.moc"
