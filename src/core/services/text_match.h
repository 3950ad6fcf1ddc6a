#pragma once
// Small character tests shared by the name rules of the library services (country, language,
// quality and category detection). The rules treat "word" characters and blanks the way plain
// regular expressions do: word characters are ASCII letters, digits and the underscore, and blanks
// are the Unicode white space of the rules' patterns.
#include <QChar>
#include <QString>
#include <QStringView>

namespace kv::textmatch {

// A blank as the rules' patterns understand it (tab, line breaks, space, no-break space, the
// Unicode space separators, line and paragraph separators, byte-order mark).
constexpr bool isBlank(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

constexpr bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool isWordChar(char16_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; }

// True when position i of s lies on a word boundary (a word character on one side only).
inline bool atBoundary(QStringView s, qsizetype i) {
    const bool before = i > 0 && isWordChar(s[i - 1].unicode());
    const bool after = i < s.size() && isWordChar(s[i].unicode());
    return before != after;
}

// Case-insensitive form for matching ASCII patterns: ASCII capitals lowered, other characters
// lowered unless that would turn them into ASCII (the Kelvin sign stays, as does a dotted I).
inline QString foldForMatch(QStringView s) {
    QString out(s.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            o[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        } else if (QChar::isSurrogate(c)) {
            o[i] = c;
        } else {
            const char16_t l = char16_t(QChar::toLower(c));
            o[i] = l < 0x80 ? c : l;
        }
    }
    return out;
}

} // namespace kv::textmatch
