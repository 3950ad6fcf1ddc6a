/*
 * Encodes and decodes Cast messages as protobuf fields (version, source, destination, namespace,
 * payload kind, text or binary payload), each framed by a 4-byte big-endian length of the body.
 * CastFrameReader collects bytes from the stream with feed() and returns one message per complete
 * frame from next(). A bad length or a body that does not parse sets m_error and drops the buffer;
 * feed() and next() return early while failed() holds.
 */
#include "cast/cast_frame.h"

#include <QtEndian>

namespace kv {

namespace {

enum WireType : quint8 { kVarint = 0, kFixed64 = 1, kLength = 2, kFixed32 = 5 };

// Seven bits per byte, lowest first, high bit set on every byte but the last: 300 is written as
// 0xAC 0x02.
void putVarint(QByteArray &out, quint64 value) {
    while (value >= 0x80) {
        out.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// Field number shifted left three bits, wire type in the low bits: field 2 as length-delimited is
// 0x12.
void putTag(QByteArray &out, int field, WireType type) { putVarint(out, quint64(field) << 3 | type); }

void putBytes(QByteArray &out, int field, const QByteArray &bytes) {
    putTag(out, field, kLength);
    putVarint(out, quint64(bytes.size()));
    out.append(bytes);
}

// A cursor over a body that never reads past its end.
struct Cursor {
    const QByteArray &data;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= data.size(); }

    bool varint(quint64 &value) {
        value = 0;
        // At most ten bytes (shifts 0 to 63) are read; a longer varint fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (atEnd()) return false;
            const auto byte = quint8(data[pos++]);
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false; // more than ten bytes
    }

    bool skip(quint64 count) {
        // Compared as unsigned against what remains, so a huge count fails rather than overflowing
        // pos.
        if (count > quint64(data.size() - pos)) return false;
        pos += qsizetype(count);
        return true;
    }

    bool bytes(QByteArray &out) {
        quint64 length = 0;
        if (!varint(length) || length > quint64(data.size() - pos)) return false;
        out = data.mid(pos, qsizetype(length));
        pos += qsizetype(length);
        return true;
    }
};

} // namespace

QByteArray encodeCastMessage(const CastMessage &message) {
    QByteArray out;
    out.reserve(message.payload.size() + message.nameSpace.size() + 64);
    putTag(out, 1, kVarint);
    putVarint(out, quint64(message.protocolVersion));
    putBytes(out, 2, message.sourceId.toUtf8());
    putBytes(out, 3, message.destinationId.toUtf8());
    putBytes(out, 4, message.nameSpace.toUtf8());
    putTag(out, 5, kVarint);
    putVarint(out, message.binary ? 1 : 0);
    // The payload goes in field 7 when binary, 6 when text; the decoder takes either into payload.
    putBytes(out, message.binary ? 7 : 6, message.payload);
    return out;
}

QByteArray encodeCastFrame(const CastMessage &message) {
    const QByteArray body = encodeCastMessage(message);
    QByteArray frame(4, Qt::Uninitialized);
    // The prefix counts the body only: a 300-byte body gets 00 00 01 2C.
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

std::optional<CastMessage> decodeCastMessage(const QByteArray &body, QString *error) {
    auto fail = [error](const char *why) -> std::optional<CastMessage> {
        if (error) *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    CastMessage message;
    bool haveNamespace = false;
    Cursor in{body};
    while (!in.atEnd()) {
        quint64 tag = 0;
        if (!in.varint(tag)) return fail("a field tag is cut off");
        const int field = int(tag >> 3);
        // The wire type is the low three bits of the tag, the field number the rest.
        const auto type = quint8(tag & 7);
        if (field == 0) return fail("a field numbered 0");
        switch (type) {
        case kVarint: {
            quint64 value = 0;
            if (!in.varint(value)) return fail("a number is cut off");
            // Masked to 31 bits so the version is never negative.
            if (field == 1) message.protocolVersion = int(value & 0x7fffffff);
            // Binary only when field 5 is exactly 1.
            if (field == 5) message.binary = value == 1;
            break;
        }
        case kLength: {
            QByteArray bytes;
            if (!in.bytes(bytes)) return fail("a text runs past the end of the message");
            switch (field) {
            case 2: message.sourceId = QString::fromUtf8(bytes); break;
            case 3: message.destinationId = QString::fromUtf8(bytes); break;
            case 4:
                message.nameSpace = QString::fromUtf8(bytes);
                haveNamespace = true;
                break;
            case 6:
            case 7: message.payload = bytes; break;
            // Unknown length-delimited fields are read past and ignored.
            default: break; // a field this version does not know
            }
            break;
        }
        case kFixed64:
            if (!in.skip(8)) return fail("a number is cut off");
            break;
        case kFixed32:
            if (!in.skip(4)) return fail("a number is cut off");
            break;
        // Any other wire type (3, 4, 6, 7) ends the parse.
        default: return fail("a field of an unknown wire type");
        }
    }
    // A message needs a non-empty namespace; the other fields may be missing.
    if (!haveNamespace || message.nameSpace.isEmpty()) return fail("a message without a namespace");
    return message;
}

void CastFrameReader::feed(const QByteArray &bytes) {
    if (failed()) return;
    // Everything fed earlier was consumed, so the buffer starts over instead of growing.
    if (m_pos > 0 && m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

std::optional<CastMessage> CastFrameReader::next() {
    // Fewer than 4 bytes: the length is not known yet.
    if (failed() || m_buffer.size() - m_pos < 4) return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_pos);
    // A zero or oversized length is fatal; the stream cannot be resynchronised.
    if (length == 0 || length > quint32(kMaxCastFrame)) {
        m_error = QStringLiteral("a frame of %1 bytes (the limit is %2)").arg(length).arg(kMaxCastFrame);
        m_buffer.clear();
        m_pos = 0;
        return std::nullopt;
    }
    // An incomplete frame consumes nothing; the header is read again on the next call.
    if (m_buffer.size() - m_pos < 4 + qsizetype(length)) return std::nullopt;
    const QByteArray body = m_buffer.mid(m_pos + 4, qsizetype(length));
    m_pos += 4 + qsizetype(length);
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > kMaxCastFrame) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    QString why;
    std::optional<CastMessage> message = decodeCastMessage(body, &why);
    // A body that does not parse is fatal, like a bad length.
    if (!message) {
        m_error = QStringLiteral("a message that does not parse: ") + why;
        m_buffer.clear();
        m_pos = 0;
    }
    return message;
}

} // namespace kv
