#include "sync/sync_policy.h"

#include <QRegularExpression>
#include <cstring>

namespace kv {

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

QString percentEncode(const QString &text, const char *keep, bool spaceToPlus) {
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || (c < 0x80 && c != 0 && std::strchr(keep, char(c)))) {
            out += QChar(c);
        } else if (c == ' ' && spaceToPlus) {
            out += u'+';
        } else {
            out += u'%';
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

QString SyncPolicy::baseOf(const QString &key) {
    const qsizetype colon = key.indexOf(u':');
    return colon < 0 ? key : key.left(colon);
}

QString SyncPolicy::encodeQueryComponent(const QString &text) {
    return percentEncode(text, "-._~", true);
}

QString SyncPolicy::encodeUriComponent(const QString &text) {
    return percentEncode(text, "-_.!~*'()", false);
}

bool SyncPolicy::urlPasswordBlank(const QString &address) {
    static const QRegularExpression emptyParam(QStringLiteral("(?:password|passwd|pass|pwd)=(?:&|$)"),
                                               kCaseless);
    static const QRegularExpression emptyUserPass(QStringLiteral("^[a-z][a-z0-9+.-]*://[^/@:\\s]*:?@"),
                                                  kCaseless);
    return emptyParam.match(address).hasMatch() || emptyUserPass.match(address).hasMatch();
}

QString SyncPolicy::fillUrlPassword(const QString &address, const QString &password) {
    static const QRegularExpression emptyParam(QStringLiteral("((?:password|passwd|pass|pwd)=)(?=&|$)"),
                                               kCaseless);
    static const QRegularExpression emptyUserPass(QStringLiteral("^([a-z][a-z0-9+.-]*://[^/@:\\s]*):?@"),
                                                  kCaseless);
    if (const auto m = emptyParam.match(address); m.hasMatch()) {
        QString out = address;
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + encodeQueryComponent(password));
        if (out != address) return out;
    }
    if (const auto m = emptyUserPass.match(address); m.hasMatch()) {
        QString out = address;
        out.replace(m.capturedStart(), m.capturedLength(),
                    m.captured(1) + u':' + encodeUriComponent(password) + u'@');
        return out;
    }
    return address;
}

QString SyncPolicy::stripUrlPassword(const QString &address) {
    static const QRegularExpression param(QStringLiteral("((?:password|passwd|pass|pwd)=)[^&\\s]*"),
                                          kCaseless);
    static const QRegularExpression userPass(QStringLiteral("^([a-z][a-z0-9+.-]*://[^/@:\\s]*):[^/@\\s]*@"),
                                             kCaseless);
    QString out = address;
    out.replace(param, QStringLiteral("\\1"));
    if (const auto m = userPass.match(out); m.hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + u'@');
    return out;
}

Json SyncPolicy::sanitizeSource(const Json &source) {
    if (!source.is_object()) return source;
    Json out = source;
    const auto url = source.find("url");
    const QString oldUrl =
        url != source.end() && url->is_string() ? fromStd(url->get<std::string>()) : QString();
    out["pass"] = "";
    out["url"] = toStd(stripUrlPassword(oldUrl));
    return out;
}

} // namespace kv
