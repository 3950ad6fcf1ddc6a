/*
 * Turns the Markdown of release notes into plain text through a fixed order of regex passes and a
 * length cut, and formats the downloaded amount in megabytes.
 */
#include "release_notes.h"

#include <QRegularExpression>

namespace kv {

QString plainNotes(const QString &text) {
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]+)\]\([^)]+\))"));
    static const QRegularExpression markers(QStringLiteral("[*_`#]+"));
    static const QRegularExpression blankLines(QStringLiteral("\n{3,}"));
    constexpr qsizetype limit = 900;

    QString s = text;
    s.remove(u'\r');
    // This runs before the markers are removed, so [text](url) becomes text, and the next pass
    // still strips any * _ ` # inside it.
    s.replace(link, QStringLiteral("\\1"));
    s.remove(markers);
    s.replace(blankLines, QStringLiteral("\n\n"));
    s = s.trimmed();
    // Example: 905 code units are cut to 900 (899 if the last one is a high surrogate), trailing
    // spaces are dropped, and the ellipsis brings the length to at most 901.
    if (s.size() <= limit) return s;
    s.truncate(limit);
    // A character of two code units is kept whole or not at all.
    if (s.back().isHighSurrogate()) s.chop(1);
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    s.truncate(end);
    return s + QChar(0x2026);
}

namespace {

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / 1048576.0, 'f', 1); }

} // namespace

QString downloadAmount(qint64 received, qint64 total) {
    if (total < 1) return megabytes(received) + QStringLiteral(" MB");
    return megabytes(received) + QStringLiteral(" of ") + megabytes(total) + QStringLiteral(" MB");
}

} // namespace kv
