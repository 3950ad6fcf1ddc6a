#pragma once
// Small character tests shared by the name rules of the library services (country, language,
// quality and category detection). The rules treat "word" characters and blanks the way plain
// regular expressions do: word characters are ASCII letters, digits and the underscore, and blanks
// are the Unicode white space of the rules' patterns.
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

namespace kv::textmatch {

// Every alias of a table's rows (each row has `aliases`) to its row; an alias two rows share
// names the later row.
template <typename Row> QHash<QString, const Row *> aliasIndex(const QList<Row> &rows) {
    QHash<QString, const Row *> m;
    for (const Row &r : rows)
        for (const QString &a : r.aliases)
            m.insert(a, &r);
    return m;
}

// A blank as the rules' patterns understand it (tab, line breaks, space, no-break space, the
// Unicode space separators, line and paragraph separators, byte-order mark).
constexpr bool isBlank(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

constexpr bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
constexpr bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
constexpr bool isWordChar(char16_t c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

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

// The UTF-16 code units of a text as a standard view (for hashing and code-unit comparison).
inline std::u16string_view units(QStringView s) {
    return {reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())};
}

// A small, fast hash for short texts (ids, words, keys), for the maps that live within one call.
inline std::uint32_t fnv1a(std::u16string_view s) {
    std::uint32_t h = 2166136261u;
    for (char16_t c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// A few short texts (country or language codes) to test against many times: a plain scan beats
// hashing each text.
class SmallTextSet {
public:
    template <typename Set> explicit SmallTextSet(const Set &set) : m_texts(set.begin(), set.end()) {}
    bool contains(const QString &s) const {
        for (const QString &t : m_texts)
            if (t == s) return true;
        return false;
    }

private:
    QList<QString> m_texts;
};

struct UnitsHash {
    size_t operator()(std::u16string_view s) const { return fnv1a(s); }
};

} // namespace kv::textmatch
