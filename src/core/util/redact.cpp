/*
 * Masks credentials and addresses in free text with two static, case-insensitive expressions.
 */
#include "util/redact.h"

#include <QRegularExpression>

namespace kv {

QString redactSecrets(const QString &text) {
    static const QRegularExpression secret(QStringLiteral("(username|password)=[^&\\s)'\"]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // \1 keeps the name as written: ?Password=abc&x=1 becomes ?Password=***&x=1.
    out.replace(secret, QStringLiteral("\\1=***"));
    return out;
}

QString redactUrls(const QString &text) {
    static const QRegularExpression address(
        QStringLiteral("\\b(https?|rtmps?|rtsp|udp|rtp|mms)://([^/\\s\"')<>]*)[^\\s\"')<>]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        QString authority = m.captured(2);
        // Only the part after the last @ is kept, dropping user information.
        if (int at = authority.lastIndexOf(u'@'); at >= 0) authority = authority.mid(at + 1);
        out += m.captured(1) + u"://" + authority + u"/\u2026";
        last = m.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

} // namespace kv
