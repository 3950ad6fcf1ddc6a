#include "stream_policy.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace kv {

namespace {

const QString kRefused = QStringLiteral("This stream address cannot be played.");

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

[[noreturn]] void refuse(const QString &scheme, const char *why) {
    // The address itself is not logged: it may carry the account's name and password.
    if (scheme.isEmpty())
        qCWarning(lcPlayer, "stream address refused %s", why);
    else
        qCWarning(lcPlayer, "stream address refused, %s %s", qPrintable(scheme), why);
    throw PlayerError(kRefused);
}

// The host and port as FFmpeg's URL splitter reads them (the socket is opened by it, so its
// reading is the one that counts): after "scheme:" and up to two slashes, up to the first "/",
// "?" or "#"; user information up to the last "@" is dropped; a host in brackets is an IPv6
// address; the port is the number after the host's ":" (-1 when there is none or it is no port).
struct Authority {
    QString host;
    int port = -1;
};

int portNumber(QStringView text) {
    int port = 0;
    qsizetype i = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
        port = port * 10 + (text[i].unicode() - '0');
        if (port > 65535) return -1;
    }
    return i == 0 ? -1 : port;
}

Authority ffmpegAuthority(const QString &url) {
    Authority a;
    qsizetype p = url.indexOf(u':');
    if (p < 0) return a;
    ++p;
    for (int slash = 0; slash < 2 && p < url.size() && url[p] == u'/'; ++slash)
        ++p;
    qsizetype end = p;
    while (end < url.size() && url[end] != u'/' && url[end] != u'?' && url[end] != u'#')
        ++end;
    QStringView rest = QStringView(url).mid(p, end - p);
    if (const qsizetype at = rest.lastIndexOf(u'@'); at >= 0) rest = rest.mid(at + 1);
    if (rest.startsWith(u'[')) {
        if (const qsizetype close = rest.indexOf(u']'); close > 0) {
            a.host = rest.mid(1, close - 1).toString();
            if (rest.mid(close + 1).startsWith(u':')) a.port = portNumber(rest.mid(close + 2));
            return a;
        }
    }
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
        a.host = rest.left(colon).toString();
        a.port = portNumber(rest.mid(colon + 1));
    } else {
        a.host = rest.toString();
    }
    return a;
}

enum class HostKind { none, name, unspecified, multicast, unicast };

// What a host names, read as the system's resolver reads a numeric address (so "0", "0x0" and
// "0.0" are 0.0.0.0, as they are to getaddrinfo).
HostKind hostKind(const QString &host) {
    if (host.isEmpty()) return HostKind::none;
    QByteArray h = host.toUtf8();
    in_addr v4{};
    if (::inet_aton(h.constData(), &v4) != 0) {
        const quint32 a = ntohl(v4.s_addr);
        if ((a >> 24) == 0) return HostKind::unspecified; // 0.0.0.0/8: "this host"
        if ((a >> 28) == 0xe) return HostKind::multicast; // 224.0.0.0/4
        return HostKind::unicast;
    }
    if (const qsizetype zone = h.indexOf('%'); zone >= 0) h.truncate(zone);
    in6_addr v6{};
    if (::inet_pton(AF_INET6, h.constData(), &v6) == 1) {
        if (IN6_IS_ADDR_UNSPECIFIED(&v6)) return HostKind::unspecified;
        if (IN6_IS_ADDR_MULTICAST(&v6)) return HostKind::multicast;
        if (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 0) return HostKind::unspecified;
        return HostKind::unicast;
    }
    return HostKind::name;
}

// FFmpeg reads the socket protocols' options from the text after the first "?" of the whole
// address ("name=value" pairs joined by "&", names compared exactly). These names only tune a
// socket that receives from where the address says; every other one (listen, listen_timeout,
// localaddr, localport, local_addr, local_port, localrtpport, localrtcpport, rtcpport, connect,
// broadcast, fec, ...) is refused.
const QStringList &harmlessOptions(const QString &scheme) {
    static const QStringList tcp{QStringLiteral("timeout"), QStringLiteral("tcp_nodelay")};
    // (reuse is what FFmpeg does for a multicast group anyway.)
    static const QStringList udp{QStringLiteral("pkt_size"),     QStringLiteral("buffer_size"),
                                 QStringLiteral("fifo_size"),    QStringLiteral("overrun_nonfatal"),
                                 QStringLiteral("timeout"),      QStringLiteral("sources"),
                                 QStringLiteral("block"),        QStringLiteral("reuse"),
                                 QStringLiteral("reuse_socket"), QStringLiteral("ttl")};
    static const QStringList rtp{QStringLiteral("pkt_size"), QStringLiteral("buffer_size"),
                                 QStringLiteral("timeout"),  QStringLiteral("sources"),
                                 QStringLiteral("block"),    QStringLiteral("ttl")};
    if (scheme == QLatin1String("udp")) return udp;
    if (scheme == QLatin1String("rtp")) return rtp;
    return tcp;
}

bool isSocketScheme(const QString &scheme) {
    return scheme == QLatin1String("tcp") || scheme == QLatin1String("tls") ||
           scheme == QLatin1String("udp") || scheme == QLatin1String("rtp");
}

void checkNetworkAddress(const QString &url, const QString &scheme) {
    const Authority a = ffmpegAuthority(url);
    const HostKind kind = hostKind(a.host);
    if (kind == HostKind::none) refuse(scheme, "(no host)");
    if (kind == HostKind::unspecified) refuse(scheme, "(unspecified host: it would listen or bind)");
    if (!isSocketScheme(scheme)) return; // HTTP reads no socket option from the address
    if (a.port <= 0) refuse(scheme, "(no port)");
    const bool datagram = scheme == QLatin1String("udp") || scheme == QLatin1String("rtp");
    if (datagram && kind != HostKind::multicast)
        refuse(scheme, "(not a multicast group: it would bind a port open to anyone)");
    if (const qsizetype q = url.indexOf(u'?'); q >= 0) {
        const QStringList &harmless = harmlessOptions(scheme);
        for (QStringView pair : QStringView(url).mid(q + 1).split(u'&')) {
            const QStringView name = pair.left(pair.indexOf(u'='));
            if (!name.isEmpty() && !harmless.contains(name))
                refuse(scheme, "(a socket option that could make it listen or bind)");
        }
    }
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

QString protocolWhitelist(StreamOrigin origin, const QString &checkedUrl) {
    // Nothing an HTTP stream (or a file) leads to may open a UDP or RTP socket: a session
    // description served as the stream would otherwise bind ports on every interface.
    const QString web = QStringLiteral("http,https,tcp,tls,crypto,hls,httpproxy");
    if (origin == StreamOrigin::userFile) return web + QStringLiteral(",file,data");
    const QString scheme = checkedUrl.left(checkedUrl.indexOf(u':'));
    if (scheme == QLatin1String("udp")) return QStringLiteral("udp");
    if (scheme == QLatin1String("rtp")) return QStringLiteral("rtp,udp");
    if (scheme == QLatin1String("tcp")) return QStringLiteral("tcp");
    if (scheme == QLatin1String("tls")) return QStringLiteral("tls,tcp");
    return web;
}

QString checkStreamAddress(const QString &url, StreamOrigin origin) {
    for (QChar c : url)
        if (isControl(c)) refuse({}, "(a control character)");
    const QUrl u(url, QUrl::StrictMode);
    const qsizetype colon = url.indexOf(u':');
    const QString scheme = colon > 0 ? url.left(colon).toLower() : QString();
    if (!u.isValid() || scheme.isEmpty() || u.scheme().toLower() != scheme)
        refuse({}, "(not an address)");
    if (!allowedSchemes(origin).contains(scheme)) refuse({}, "(a scheme this stream may not use)");
    const QString normalised = scheme + url.mid(colon);
    if (origin == StreamOrigin::network) checkNetworkAddress(normalised, scheme);
    return normalised;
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
