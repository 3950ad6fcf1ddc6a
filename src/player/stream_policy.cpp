#include "stream_policy.h"

#include <QUrl>

namespace kv {

namespace {

bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029;
}

// RFC 9110 token characters.
bool isTokenChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x80) return false;
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(char(u));
}

} // namespace

QStringList allowedSchemes(StreamOrigin origin) {
    if (origin == StreamOrigin::userFile) return {QStringLiteral("file")};
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("udp"),
            QStringLiteral("rtp"),  QStringLiteral("tcp"),   QStringLiteral("tls")};
}

QString protocolWhitelist(StreamOrigin origin) {
    QString p = QStringLiteral("http,https,tcp,tls,udp,rtp,crypto,hls,httpproxy");
    if (origin == StreamOrigin::userFile) p += QStringLiteral(",file,data");
    return p;
}

void checkStreamAddress(const QString &url, StreamOrigin origin) {
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || scheme.isEmpty() || !allowedSchemes(origin).contains(scheme))
        throw PlayerError(QStringLiteral("This stream address cannot be played."));
    for (QChar c : url)
        if (isControl(c)) throw PlayerError(QStringLiteral("This stream address cannot be played."));
}

bool isHeaderValueSafe(const QString &value) {
    for (QChar c : value)
        if (isControl(c)) return false;
    return true;
}

QStringList headerFields(const Headers &headers) {
    QStringList fields;
    for (const auto &[name, value] : headers) {
        bool ok = !name.isEmpty();
        for (QChar c : name)
            ok = ok && isTokenChar(c);
        for (QChar c : value)
            ok = ok && !isControl(c) && c != u'\t';
        if (!ok)
            throw PlayerError(
                QStringLiteral("The stream's HTTP header \"%1\" is malformed.").arg(name.left(40)));
        fields << name + QStringLiteral(": ") + value;
    }
    return fields;
}

} // namespace kv
