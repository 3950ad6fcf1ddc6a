/*
 * Turns user input and failure texts into what the screens show. parseProviderLink takes a server
 * and login from a pasted link, decoding the query form-style. The two friendlyError overloads map
 * the error texts and HttpError kinds of the shared client onto three plain sentences, otherwise
 * giving the redacted text. friendlyPlayerError does the same for player messages and returns
 * false with its text only when a DNS or network pattern matched.
 */
#include "net/provider_url.h"
#include "net/http_client.h"
#include "util/error.h"

#include <QRegularExpression>
#include <QUrl>

namespace kv {

namespace {
// The public resolvers suggested when the viewer's network cannot look up a stream host.
const QString kPublicResolvers = QStringLiteral("dns.google or one.one.one.one");

// Form decoding: a plus sign is a blank, then percent escapes. The last occurrence of a name wins.
QString formComponent(QStringView raw) {
    QByteArray bytes = raw.toUtf8();
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QString queryParameter(const QString &query, const QString &name) {
    QString found;
    for (QStringView pair : QStringView(query).split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        const QStringView key = eq < 0 ? pair : pair.first(eq);
        // Keys are decoded before comparing, and a name without "=" sets an empty value; for
        // "username=a&username=b+c%21" the result is "b c!".
        if (formComponent(key) == name) found = eq < 0 ? QString() : formComponent(pair.sliced(eq + 1));
    }
    return found;
}
const QString kNoAnswer =
    QStringLiteral("The server didn't answer. Check the address, port and your connection.");

QString unreachableSentence(const QString &where) {
    return u"This device can't reach " + where +
           u". Check that you are online and that a VPN, firewall or content filter isn't blocking "
           u"Kestrovane, then try again.";
}
} // namespace

std::optional<ProviderLogin> parseProviderLink(const QString &text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (!t.contains(u"://")) t.prepend(u"http://");
    const QUrl url(t, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString query = url.query(QUrl::FullyEncoded);
    const QString user = queryParameter(query, QStringLiteral("username"));
    const QString pass = queryParameter(query, QStringLiteral("password"));
    // Both username and password must be present and non-empty.
    if (user.isEmpty() || pass.isEmpty()) return std::nullopt;
    QString server = url.scheme().toLower() + u"://" + url.host(QUrl::FullyEncoded).toLower();
    if (url.port() >= 0) server += u':' + QString::number(url.port());
    return ProviderLogin{server, user, pass};
}

QString friendlyError(const QString &errorText) {
    QString text = errorText;
    // Removes only the first "Exception: " (11 characters), so "SocketException: Connection
    // refused" becomes "SocketConnection refused"; the substring checks below still match it.
    if (int at = text.indexOf(u"Exception: "); at >= 0) text.remove(at, 11);

    static const QRegularExpression lookup(QStringLiteral("host lookup: '([^']+)'"));
    if (auto m = lookup.match(text); m.hasMatch())
        return u"Couldn't look up '" + m.captured(1) + u"'. Check the address and your internet connection.";

    // These errno values and the two phrases all count as an unreachable network; \b keeps a
    // longer number such as errno = 1010 from matching.
    static const QRegularExpression unreachable(QStringLiteral("errno = (51|50|65|101|113)\\b"));
    if (unreachable.match(text).hasMatch() || text.contains(u"Network is unreachable") ||
        text.contains(u"No route to host")) {
        static const QRegularExpression address(QStringLiteral("address = ([^,)]+)"));
        const auto m = address.match(text);
        return unreachableSentence(m.hasMatch() ? u'\'' + m.captured(1) + u'\''
                                                : QStringLiteral("the server"));
    }

    // Checked after the look-up and unreachable cases, so a text that holds one of those errno
    // values and also a timeout gets the unreachable sentence.
    if (text.contains(u"Connection refused") || text.contains(u"Connection timed out") ||
        text.contains(u"TimeoutException"))
        return kNoAnswer;

    return redactSecrets(text);
}

QString friendlyError(const std::exception &error) {
    // Texts that do not come from HttpError go through the string overload; an HttpError is sorted
    // by its kind, and its text is only searched for the host or address.
    const auto *http = dynamic_cast<const HttpError *>(&error);
    if (!http) return friendlyError(errorText(error));
    // Our own client says what went wrong; its text only names the host or address.
    const QString text = http->text();
    using K = HttpError::Kind;
    // Tls, TooLarge, Cancelled and Other fall through to their own text, redacted.
    switch (http->kind()) {
    case K::Lookup: {
        static const QRegularExpression host(QStringLiteral("'([^']+)'"));
        const auto m = host.match(text);
        return u"Couldn't look up " +
               (m.hasMatch() ? u'\'' + m.captured(1) + u'\'' : QStringLiteral("the server")) +
               u". Check the address and your internet connection.";
    }
    case K::Unreachable: {
        static const QRegularExpression address(QStringLiteral("address = ([^,)]+)"));
        const auto m = address.match(text);
        return unreachableSentence(m.hasMatch() ? u'\'' + m.captured(1) + u'\''
                                                : QStringLiteral("the server"));
    }
    case K::Refused:
    case K::Timeout:
        return kNoAnswer;
    case K::Tls:
    case K::TooLarge:
    case K::Cancelled:
    case K::Other:
        break;
    }
    return redactSecrets(text);
}

PlayerErrorText friendlyPlayerError(const QString &playerError) {
    static const QRegularExpression dns(QStringLiteral(
        "Failed to resolve hostname ([^\\s:]+)|No address associated with hostname|Name or service not known|"
        "nodename nor servname"));
    // Any of the resolver phrases selects the DNS advice; the host is named only when the "Failed
    // to resolve hostname" form supplies it.
    if (dns.match(playerError).hasMatch()) {
        static const QRegularExpression hostForm(QStringLiteral("Failed to resolve hostname ([^\\s:]+)"));
        const auto m = hostForm.match(playerError);
        const QString host = m.hasMatch() ? u'\'' + m.captured(1) + u'\'' : QStringLiteral("the video server");
        return {false,
                u"This network can't look up " + host +
                    u". The catalog loaded, but the video itself is served from that other address, and the DNS "
                    u"your connection uses (mobile carrier, router, Private DNS or an ad-blocking DNS) is not "
                    u"resolving it. Try Wi-Fi instead of mobile data (or the other way round), turn off any "
                    u"ad-blocking or filtering DNS or VPN, or set Private DNS to " +
                    kPublicResolvers + u'.'};
    }
    static const QRegularExpression network(QStringLiteral(
        "Connection (refused|timed out)|Network is unreachable|No route to host|Failed to open|HTTP error 4\\d\\d|"
        "HTTP error 5\\d\\d"));
    // Known network failures keep the player's text with false; a message that matches nothing is
    // returned as given with true.
    if (network.match(playerError).hasMatch()) return {false, playerError};
    return {true, playerError};
}

} // namespace kv
