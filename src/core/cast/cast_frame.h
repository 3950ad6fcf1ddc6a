#pragma once
// The wire form of the Cast v2 channel: every message is a `CastMessage` (a protocol buffer with
// seven fields) sent as a 4-byte big-endian length followed by that many bytes. Only the few
// fields of that one message are needed, so they are written and read by hand here.
//
//   1 protocol_version  varint (0: CASTV2_1_0)      5 payload_type    varint (0: text, 1: binary)
//   2 source_id         string                      6 payload_utf8    string
//   3 destination_id    string                      7 payload_binary  bytes
//   4 namespace         string
//
// A device is outside input: a frame longer than kMaxCastFrame is refused from its length alone
// (nothing is allocated for it), and a body that does not parse is an error, never a crash.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kv {

// The largest message body a Cast device may send or take (the protocol's own limit).
inline constexpr qsizetype kMaxCastFrame = 64 * 1024;

struct CastMessage {
    QString sourceId;
    QString destinationId;
    QString nameSpace;
    QByteArray payload;  // the UTF-8 text (a JSON object) or the binary payload
    bool binary = false; // payload_type BINARY
    int protocolVersion = 0;

    bool operator==(const CastMessage &) const = default;
};

// The protocol buffer's bytes of `message` (without the length).
QByteArray encodeCastMessage(const CastMessage &message);
// The length-prefixed frame of `message`.
QByteArray encodeCastFrame(const CastMessage &message);

// Reads a body; nullopt with `error` set when it is not a well-formed message with a namespace.
std::optional<CastMessage> decodeCastMessage(const QByteArray &body, QString *error = nullptr);

// Cuts a byte stream into messages. Feed what arrives; take messages while next() gives one. Once
// failed (a frame over the limit, or a body that does not parse) it stays failed: the connection
// must end, as nothing after a bad frame can be trusted.
class CastFrameReader {
public:
    void feed(const QByteArray &bytes);
    std::optional<CastMessage> next();
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Bytes kept for the frame under way (never more than one frame and one read).
    qsizetype buffered() const { return m_buffer.size() - m_pos; }

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace kv
