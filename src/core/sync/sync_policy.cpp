#include "sync/sync_policy.h"
#include "util/text.h"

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
    for (const AddressLine &l : addressLines(address))
        if (emptyParam.match(l.address).hasMatch() || emptyUserPass.match(l.address).hasMatch()) return true;
    return false;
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

QList<SyncPolicy::AddressLine> SyncPolicy::addressLines(const QString &field) {
    QList<AddressLine> out;
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < field.size() && field[end] != u'\r' && field[end] != u'\n')
            ++end;
        AddressLine line;
        const QStringView text = QStringView(field).sliced(start, end - start);
        const QStringView core = trimmedView(text);
        const qsizetype lead = core.isEmpty() ? text.size() : core.data() - text.data();
        line.before = text.first(lead).toString();
        line.address = core.toString();
        line.after = text.sliced(lead + core.size()).toString();
        if (end >= field.size()) {
            out.append(std::move(line));
            return out;
        }
        const qsizetype breakSize =
            field[end] == u'\r' && end + 1 < field.size() && field[end + 1] == u'\n' ? 2 : 1;
        line.lineBreak = field.sliced(end, breakSize);
        out.append(std::move(line));
        start = end + breakSize;
    }
}

QString SyncPolicy::joinAddressLines(const QList<AddressLine> &lines) {
    QString out;
    for (const AddressLine &l : lines)
        out += l.before + l.address + l.after + l.lineBreak;
    return out;
}

QString SyncPolicy::mapAddressLines(const QString &field, const std::function<QString(const QString &)> &f) {
    QList<AddressLine> lines = addressLines(field);
    for (AddressLine &l : lines)
        if (!l.address.isEmpty()) l.address = f(l.address);
    return joinAddressLines(lines);
}

QString SyncPolicy::stripUrlPassword(const QString &address) {
    static const QRegularExpression param(QStringLiteral("((?:password|passwd|pass|pwd)=)[^&\\s]*"),
                                          kCaseless);
    static const QRegularExpression userPass(QStringLiteral("^([a-z][a-z0-9+.-]*://[^/@:\\s]*):[^/@\\s]*@"),
                                             kCaseless);
    return mapAddressLines(address, [](const QString &line) {
        QString out = line;
        out.replace(param, QStringLiteral("\\1"));
        if (const auto m = userPass.match(out); m.hasMatch())
            out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + u'@');
        return out;
    });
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
