// The framing of the Cast channel: messages written and read back, hand-made bytes in the
// protocol buffer form, and frames a hostile device might send (cut off, oversized, malformed),
// which must fail without allocating what they announce.
#include "cast/cast_frame.h"

#include <QTest>
#include <QtEndian>

using namespace kv;

namespace {

// Big-endian 32-bit value, the form of the length header in front of every frame: encodeCastFrame
// returns be32(body size) followed by the body.
QByteArray be32(quint32 v) {
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// Tag byte for field `number` with wire type 2, which carries a length: field 2 gives 0x12 and
// field 6 gives 0x32. The length is written as a single byte, which works only for fewer than 128
// bytes, since longer lengths need more varint bytes.
QByteArray field(int number, const QByteArray &bytes) {
    QByteArray out;
    out.append(char(number << 3 | 2));
    out.append(char(bytes.size())); // short test strings only
    return out + bytes;
}

// A well-formed body as a real device writes it.
QByteArray deviceBody(const QByteArray &payload) {
    // Source receiver-0 goes in field 2, destination sender-0 in field 3, the namespace in field 4
    // and the payload in field 6, as readsDeviceBytes reads them back.
    return QByteArray("\x08\x00", 2) + field(2, "receiver-0") + field(3, "sender-0") +
           field(4, "urn:x-cast:com.google.cast.receiver") + QByteArray("\x28\x00", 2) + field(6, payload);
}

} // namespace

class TstCastFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The encoder's output must match these hand-built bytes exactly, with source "sender-0"
    // written before destination "receiver-0".
    void encodesTheKnownBytes() {
        const CastMessage m{QStringLiteral("sender-0"), QStringLiteral("receiver-0"),
                            QStringLiteral("urn:x-cast:com.google.cast.tp.connection"), R"({"type":"CONNECT"})", false, 0};
        const QByteArray body = QByteArray("\x08\x00", 2) + field(2, "sender-0") + field(3, "receiver-0") +
                                field(4, "urn:x-cast:com.google.cast.tp.connection") + QByteArray("\x28\x00", 2) +
                                field(6, R"({"type":"CONNECT"})");
        QCOMPARE(encodeCastMessage(m), body);
        QCOMPARE(encodeCastFrame(m), be32(quint32(body.size())) + body);
    }

    // 300 is over 127, so that payload's length takes two varint bytes. kMaxCastFrame - 200 leaves
    // room for the other fields inside the limit.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("binary");
        QTest::newRow("short text") << QByteArray(R"({"type":"PING"})") << false;
        QTest::newRow("empty text") << QByteArray() << false;
        QTest::newRow("length needing two varint bytes") << QByteArray(300, 'a') << false;
        QTest::newRow("near the limit") << QByteArray(kMaxCastFrame - 200, 'b') << false;
        QTest::newRow("binary payload") << QByteArray("\x00\x01\xff", 3) << true;
        QTest::newRow("UTF-8 text") << QByteArray(R"({"title":"Ñandú – 東京"})") << false;
    }
    void roundTrip() {
        QFETCH(QByteArray, payload);
        QFETCH(bool, binary);
        const CastMessage m{QStringLiteral("sender-0"), QStringLiteral("transport-1"),
                            QStringLiteral("urn:x-cast:com.google.cast.media"), payload, binary, 0};
        const QByteArray frame = encodeCastFrame(m);
        // Fed at once, and byte by byte: the same message, once.
        CastFrameReader whole;
        whole.feed(frame);
        const auto read = whole.next();
        QVERIFY(read);
        QCOMPARE(*read, m);
        QVERIFY(!whole.next());
        QCOMPARE(whole.buffered(), 0);
        CastFrameReader bytes;
        int got = 0;
        for (char c : frame) {
            bytes.feed(QByteArray(1, c));
            while (auto next = bytes.next()) {
                QCOMPARE(*next, m);
                ++got;
            }
        }
        QCOMPARE(got, 1);
        QVERIFY(!bytes.failed());
    }

    void severalFramesInOneRead() {
        CastFrameReader reader;
        QByteArray stream;
        for (int i = 0; i < 5; ++i)
            stream += encodeCastFrame({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("urn:x"),
                                       QByteArray::number(i), false, 0});
        // Five whole frames plus the first 7 bytes of a sixth. The five come out in order, and the
        // 7 bytes stay buffered without failing.
        reader.feed(stream + stream.left(7)); // and the start of a sixth
        for (int i = 0; i < 5; ++i) {
            const auto m = reader.next();
            QVERIFY(m);
            QCOMPARE(m->payload, QByteArray::number(i));
        }
        QVERIFY(!reader.next());
        QVERIFY(!reader.failed());
        QCOMPARE(reader.buffered(), 7);
    }

    void readsDeviceBytes() {
        const QByteArray body = deviceBody(R"({"type":"RECEIVER_STATUS"})");
        CastFrameReader reader;
        reader.feed(be32(quint32(body.size())) + body);
        const auto m = reader.next();
        QVERIFY(m);
        QCOMPARE(m->sourceId, QStringLiteral("receiver-0"));
        QCOMPARE(m->destinationId, QStringLiteral("sender-0"));
        QCOMPARE(m->nameSpace, QStringLiteral("urn:x-cast:com.google.cast.receiver"));
        QCOMPARE(m->payload, QByteArray(R"({"type":"RECEIVER_STATUS"})"));
        QVERIFY(!m->binary);
    }

    // Frames as a device may send them: `complete` false means the reader waits for more without
    // failing; `fails` means the connection must end.
    void hostileFrames_data() {
        // Cut-off input only waits. Oversized or empty frames fail on the header alone, before any
        // body arrives. Bad field encodings fail, and unknown fields are skipped.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fails");
        const QByteArray good = deviceBody("{}");
        QTest::newRow("header cut off") << QByteArray("\x00\x00", 2) << false;
        QTest::newRow("body cut off") << (be32(quint32(good.size())) + good.left(10)) << false;
        QTest::newRow("a gigabyte announced") << be32(0x40000000) << true;
        QTest::newRow("4 GiB announced") << (be32(0xffffffff) + QByteArray(16, 'x')) << true;
        QTest::newRow("one byte over the limit") << be32(quint32(kMaxCastFrame + 1)) << true;
        QTest::newRow("empty frame") << be32(0) << true;
        QTest::newRow("no namespace") << (be32(4) + QByteArray("\x08\x00\x28\x00", 4)) << true;
        QTest::newRow("text longer than the body")
            << (be32(4) + QByteArray("\x22\x7f\x61\x62", 4)) << true;
        QTest::newRow("varint of eleven bytes")
            << (be32(12) + QByteArray("\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 12)) << true;
        QTest::newRow("text length of ten bytes")
            << (be32(12) + QByteArray("\x22\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01\x00", 12)) << true;
        QTest::newRow("group wire type") << (be32(2) + QByteArray("\x0b\x00", 2)) << true;
        QTest::newRow("field number 0") << (be32(2) + QByteArray("\x00\x00", 2)) << true;
        QTest::newRow("fixed64 cut off") << (be32(3) + QByteArray("\x41\x00\x00", 3)) << true;
        const QByteArray withUnknown = good + QByteArray("\x45\x01\x02\x03\x04", 5) + field(15, "zz");
        QTest::newRow("unknown fields are skipped") << (be32(quint32(withUnknown.size())) + withUnknown) << false;
    }
    // A failed reader keeps nothing buffered and ignores a valid frame fed afterwards. An
    // incomplete frame keeps all of its bytes.
    void hostileFrames() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fails);
        CastFrameReader reader;
        reader.feed(bytes);
        const auto m = reader.next();
        QCOMPARE(reader.failed(), fails);
        if (fails) {
            QVERIFY(!m);
            QVERIFY(!reader.error().isEmpty());
            // Nothing kept for what was announced, and nothing read after the failure.
            QCOMPARE(reader.buffered(), 0);
            reader.feed(encodeCastFrame({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("urn:x"), "{}", false, 0}));
            QVERIFY(!reader.next());
            QCOMPARE(reader.buffered(), 0);
        } else if (m) {
            QCOMPARE(m->payload, QByteArray("{}"));
        } else {
            QCOMPARE(reader.buffered(), bytes.size());
        }
    }
};

// Runs the frame tests with a non-GUI application; these tests need no network.
QTEST_GUILESS_MAIN(TstCastFrame)
#include "tst_cast_frame.moc"
